#!/usr/bin/env bash
# The date order over a whole shoot: the time to read when 1,000 camera JPEGs were taken
# (24 generated pictures of 6000 x 4000, each given a camera's EXIF block, under 1,000 names by
# hard links) before the first sheet is painted, and the whole planning of the index in date
# order beside name order. With `heic`, the same over 1,000 phone HEICs (4032 x 3024 with a
# 320-pixel thumbnail, 6 pictures encoded with heif-enc from the dated JPEGs, EXIF and all).
#   bash bench/dates.sh [workdir] [rounds] [jpeg|heic]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench-dates}
rounds=${2:-5}
part=${3:-jpeg}
build=${MILFOLIO_BUILD_DIR:-$top/build}
tool="$build/bench/milfolio_bench_dates"
cmake --build "$build" --target milfolio_bench_dates | grep -E "error|FAILED" && exit 1 || true
mkdir -p "$work/base" "$work/dated"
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
source=dated
ext=jpg
if [ "$part" = heic ]; then
  mkdir -p "$work/phone"
  for f in $(ls "$work"/dated/*.jpg | head -6); do
    name=$(basename "$f" .jpg)
    if [ ! -f "$work/phone/$name.heic" ]; then
      convert "$f" -resize 4032x3024! -quality 92 "$work/phone/$name.jpg"
      heif-enc -q 80 -p preset=ultrafast -t 320 "$work/phone/$name.jpg" -o "$work/phone/$name.heic" >/dev/null
      rm "$work/phone/$name.jpg"
    fi
  done
  source=phone
  ext=heic
fi
big="$work/big-$ext"
mkdir -p "$big"
if [ "$(ls "$big" | wc -l)" -ne 1000 ]; then
  rm -f "$big"/*
  n=0
  while [ $n -lt 1000 ]; do
    for f in "$work/$source"/*.$ext; do
      [ $n -lt 1000 ] || break
      ln "$f" "$big/$(printf "DSC_%04d.$ext" $n)"
      n=$((n + 1))
    done
  done
fi
ls -la "$(ls "$work/$source"/*.$ext | head -1)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"
"$tool" time "$big" "$rounds"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(medians of $rounds rounds; target for read_dates_ms: <= 2000)"
