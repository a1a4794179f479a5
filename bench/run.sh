#!/usr/bin/env bash
# Generates 24 camera-sized JPEGs (6000 x 4000, noise over a small fixture) and runs the
# milfolio benchmark beside ImageMagick's montage on the same files, printing the ratios.
#   bash bench/run.sh [workdir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench}
build=${MILFOLIO_BUILD_DIR:-$top/build}
mkdir -p "$work/pictures"
cmake --build "$build" --target milfolio_bench | grep -E "error|FAILED" && exit 1 || true

if [ "$(ls "$work/pictures" | wc -l)" -lt 24 ]; then
  echo "generating 24 pictures of 6000 x 4000 in $work/pictures ..."
  convert "$top/tests/fixtures/landscape600x400.jpg" -resize 6000x4000! \
    -attenuate 0.6 +noise Gaussian -quality 92 "$work/base.jpg"
  for i in $(seq -w 1 24); do
    convert "$work/base.jpg" -modulate 100,100,$((70 + 10#$i * 5)) -quality 92 "$work/pictures/IMG_00$i.jpg"
  done
fi
files=("$work"/pictures/*.jpg)
ls -la "${files[0]}"

echo "== montage"
start=$(date +%s.%N)
montage -define jpeg:size=320x320 "${files[@]}" -tile 4x6 -geometry 160x120+4+4 "$work/sheet.png"
end=$(date +%s.%N)
montage_ms=$(echo "($end - $start) * 1000" | bc -l)
printf 'montage %.1f ms\n' "$montage_ms"

echo "== milfolio"
out=$(QT_QPA_PLATFORM=offscreen "$build/bench/milfolio_bench" "${files[@]}" 2>/dev/null)
echo "$out"
load=$(echo "$out" | awk '/^load_and_show/ {print $2}')
printf 'ratio load_and_show / montage = %.2f (target <= 0.5)\n' "$(echo "$load / $montage_ms" | bc -l)"
