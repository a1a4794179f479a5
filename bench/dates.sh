#!/usr/bin/env bash
# The date order over a whole shoot: the time to read when 1,000 camera JPEGs were taken
# (24 generated pictures of 6000 x 4000, each given a camera's EXIF block, under 1,000 names by
# hard links) before the first sheet is painted, and the whole planning of the index in date
# order beside name order.
#   bash bench/dates.sh [workdir] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench-dates}
rounds=${2:-5}
build=${MILFOLIO_BUILD_DIR:-$top/build}
tool="$build/bench/milfolio_bench_dates"
cmake --build "$build" --target milfolio_bench_dates | grep -E "error|FAILED" && exit 1 || true
mkdir -p "$work/base" "$work/dated" "$work/big"
if [ "$(ls "$work/base" | wc -l)" -lt 24 ]; then
  echo "generating 24 pictures of 6000 x 4000 in $work/base ..."
  convert "$top/tests/fixtures/landscape600x400.jpg" -resize 6000x4000! \
    -attenuate 0.6 +noise Gaussian -quality 92 "$work/noise.jpg"
  for i in $(seq -w 1 24); do
    convert "$work/noise.jpg" -modulate 100,100,$((70 + 10#$i * 5)) -quality 92 "$work/base/IMG_$i.jpg"
  done
fi
if [ "$(ls "$work/dated" | wc -l)" -lt 24 ]; then
  n=0
  for f in "$work"/base/*.jpg; do
    "$tool" stamp "$f" "$work/dated/$(basename "$f")" $n
    n=$((n + 1))
  done
fi
if [ "$(ls "$work/big" | wc -l)" -ne 1000 ]; then
  rm -f "$work"/big/*.jpg
  n=0
  while [ $n -lt 1000 ]; do
    for f in "$work"/dated/*.jpg; do
      [ $n -lt 1000 ] || break
      ln "$f" "$work/big/$(printf 'DSC_%04d.jpg' $n)"
      n=$((n + 1))
    done
  done
fi
ls -la "$work/dated/IMG_01.jpg"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"
"$tool" time "$work/big" "$rounds"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(medians of $rounds rounds; target for read_dates_ms: <= 2000)"
