#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 10), starting from the seed corpus in fuzz/seeds.
#   bash tools/fuzz.sh [seconds] [target ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
build=${MILFOLIO_FUZZ_BUILD_DIR:-$top/build-fuzz}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFOLIO_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(cd "$build/fuzz" && find . -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort))
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  echo "== $t for ${seconds}s"
  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$top/tools/lsan.supp \
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$top/fuzz/seeds/$name" >"$build/$name.log" 2>&1 || status=1
  grep -E '^(stat::number_of_executed_units|SUMMARY)' "$build/$name.log" || true
  if [ -n "$(ls -A "$artifacts")" ]; then
    echo "$t: failing input saved in $artifacts (log: $build/$name.log)"
    status=1
  fi
done
exit $status
