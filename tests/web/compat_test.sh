#!/usr/bin/env bash
# Builds compat_check.cpp for the desktop and, with web/compat, for the page, runs both and
# compares what they print. Exit 77 (skipped) without emscripten or node.
#   compat_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1; work=$2
command -v em++ >/dev/null || { echo "web compat test skipped: no em++ (make web installs emscripten)"; exit 77; }
command -v node >/dev/null || { echo "web compat test skipped: no node"; exit 77; }
mkdir -p "$work"
NODE_PATH=$(dpkg -L node-acorn 2>/dev/null | grep -m1 -E '/node_modules$' || true)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
c++ -std=c++20 -O1 "$src/tests/web/compat_check.cpp" -o "$work/compat_desktop"
em++ -std=c++20 -O1 -mtail-call -Wno-deprecated-experimental-coroutine -isystem "$src/web/compat" \
  "$src/tests/web/compat_check.cpp" -o "$work/compat_web.js"
"$work/compat_desktop" > "$work/desktop.txt"
# The module loads its .wasm beside it from the disk, which this node's own fetch would refuse.
(cd "$work" && node --no-experimental-fetch compat_web.js > web.txt)
if ! diff -u "$work/desktop.txt" "$work/web.txt"; then
  echo "web compat test FAILED: the page's standard names differ from the desktop's (above)"
  exit 1
fi
echo "web compat test: $(wc -l < "$work/web.txt") lines the same on the desktop and in the page"
