#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 10), starting from the seed corpus in fuzz/seeds. Corpus, logs and failing inputs
# all stay in the build folder (build-fuzz/ unless MILFOLIO_FUZZ_BUILD_DIR says otherwise).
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
# Failing inputs belong under the build folder; one at the top of the checkout or in the folder
# this ran from (a run that bypassed the targets' own default) fails the run.
stray=$(find "$top" "$PWD" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' -o -name 'slow-unit-*' \) 2>/dev/null | sort -u)
if [ -n "$stray" ]; then
  echo "fuzz: failing inputs outside $build:" $stray
  status=1
fi
exit $status
