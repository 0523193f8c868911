#!/usr/bin/env bash
# Builds the libFuzzer targets (the serializer, the date texts, the text tables) with clang,
# outside the CMake build, and their seed corpora:
#   tests/fuzz/build.sh OUT  ->  OUT/fuzz_{nrbf,base64,dates,tables}, OUT/corpus/{nrbf,base64,dates,tables}
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: build.sh OUTPUT_DIR}"
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -O1 -g -I"$root" -DSIEGEWORKS_LIBRARY_NAME='"Siegeworks"')
log=("$root"/engine/core/Log.cpp "$root"/engine/core/StackTrace.cpp)
sources=("$root"/data/serialize/*.cpp "$root"/numbers/*.cpp "$root"/core/util/Utf8.cpp "${log[@]}")
dates=("$root"/platform/DateFormat.cpp "$root"/platform/DateUtil.cpp "$root"/platform/DateTime.cpp
       "$root"/engine/platform/LocalClock.cpp "$root"/core/log/Log.cpp "$root"/core/log/Text.cpp "${log[@]}")
tables=("$root"/platform/CsvUtil.cpp "$root"/data/config/ConfigCsv.cpp "$root"/core/log/Log.cpp
        "$root"/core/log/Text.cpp "${log[@]}")
san=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
# The programs, built side by side.
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_nrbf" "$root/tests/fuzz/FuzzNrbf.cpp" "${sources[@]}" &
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_base64" "$root/tests/fuzz/FuzzBase64.cpp" "$root"/data/serialize/Base64.cpp &
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_dates" "$root/tests/fuzz/FuzzDates.cpp" "${dates[@]}" &
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_tables" "$root/tests/fuzz/FuzzTables.cpp" "${tables[@]}" &
"$cxx" "${flags[@]}" -o "$out/make_seeds" "$root/tests/fuzz/MakeSeeds.cpp" "${sources[@]}" &
for job in $(jobs -p); do wait "$job"; done
rm -rf "$out/corpus"
"$out/make_seeds" "$out/corpus/nrbf" "$out/corpus/base64"
# Hand-written seeds for the texts.
mkdir -p "$out/corpus/dates" "$out/corpus/tables"
printf '%s' 'Tue, 05 Mar 2019 06:00:00 GMT' >"$out/corpus/dates/rfc1123"
printf '%s' 'Tue, 05 Mar 2019 14:00:00 +0800' >"$out/corpus/dates/offset"
printf '%s' '2019/3/15 14:05' >"$out/corpus/dates/loose"
printf '%s' '20190315140509123' >"$out/corpus/dates/compact"
printf 'dddd, MMMM d yy h:mm:ss.fff tt zzz\nTuesday, March 5 19 2:00:00.123 PM +08:00' >"$out/corpus/dates/custom"
# Inputs the fuzzers once found faults with stay in the corpora as regression cases.
for found in "$root"/tests/fuzz/cases/*/; do
  target="$(basename "$found")"
  mkdir -p "$out/corpus/$target"
  cp "$found"* "$out/corpus/$target/"
done
printf 'a,"b, c",d\n"say ""hi""",x\r\n' >"$out/corpus/tables/csv"
printf 'a\t\tb\n\tc\n' >"$out/corpus/tables/tsv"
printf 'ID,Price,SpdIntervalTime\n0,60,2.50\n1,0,0.5\n' >"$out/corpus/tables/designer"
echo "fuzz targets in $out"
