#!/usr/bin/env bash
# Phone HEICs through the program's own HEIF container reader beside libheif reading the whole
# file (the decode before the reader): 24 photos of 4032 x 3024 as phones write them (an 8 x 6
# grid of 512-pixel tiles, a 320 x 240 thumbnail, Exif; 6 pictures under 24 names), decoded
# reduced to 1000 pixels and at full size, each way in its own process for its peak memory;
# whether both ways give the same pixels; sizes and dates of the 6 under 1,000 names.
#   bash bench/heif.sh [workdir] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench-heif}
rounds=${2:-3}
build=${MILFOLIO_BUILD_DIR:-$top/build}
tool="$build/bench/milfolio_bench_heif"
cmake --build "$build" --target milfolio_bench_heif | grep -E "error|FAILED" && exit 1 || true
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home/run"
mkdir -p "$work/home/run" && chmod 700 "$work/home/run"
echo "writing the phone HEICs in $work (x265 at quality 95: some minutes the first time) ..."
"$tool" make "$work"
for round in $(seq 1 "$rounds"); do
  echo "== round $round"
  for side in 1000 0; do
    "$tool" decode new "$work" "$side"
    "$tool" decode libheif "$work" "$side"
  done
  "$tool" dates "$work"
done
"$tool" equal "$work"
