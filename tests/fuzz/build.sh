#!/usr/bin/env bash
# Builds the libFuzzer targets of the serializer with clang, outside the CMake build, and their
# seed corpora:  tests/fuzz/build.sh OUT   ->  OUT/fuzz_nrbf, OUT/fuzz_base64, OUT/corpus/{nrbf,base64}
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: build.sh OUTPUT_DIR}"
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -O1 -g -I"$root" -DSIEGEWORKS_LIBRARY_NAME='"Siegeworks"')
sources=("$root"/data/serialize/*.cpp "$root"/numbers/*.cpp "$root"/engine/core/Log.cpp)
san=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
# Three programs, built side by side.
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_nrbf" "$root/tests/fuzz/FuzzNrbf.cpp" "${sources[@]}" &
"$cxx" "${flags[@]}" "${san[@]}" -o "$out/fuzz_base64" "$root/tests/fuzz/FuzzBase64.cpp" "$root"/data/serialize/Base64.cpp &
"$cxx" "${flags[@]}" -o "$out/make_seeds" "$root/tests/fuzz/MakeSeeds.cpp" "${sources[@]}" &
for job in $(jobs -p); do wait "$job"; done
rm -rf "$out/corpus"
"$out/make_seeds" "$out/corpus/nrbf" "$out/corpus/base64"
echo "fuzz targets in $out"
