#!/usr/bin/env bash
# Builds the sign-in fuzz target with clang and runs it, niced, over a copy of the seed corpus.
#   signin/fuzz/run.sh [seconds] [build-dir]     (default: 600 s, <repo>/build-signin-fuzz)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
seconds="${1:-600}"
build="${2:-$repo/build-signin-fuzz}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

# New inputs go to the build folder; the tree keeps only the small seed set.
mkdir -p "$build/corpus" "$build/findings"
cp -n "$here"/corpus/* "$build/corpus/" 2>/dev/null || true

cd "$build/findings"
exec nice -n 19 "$build/fuzz_callback_request" \
  -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=1024 \
  -dict="$here/callback.dict" -print_final_stats=1 \
  "$build/corpus"
