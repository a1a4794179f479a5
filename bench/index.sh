#!/usr/bin/env bash
# Index sheets of a whole shoot: 240 camera-sized JPEGs (6000 x 4000; 24 generated pictures,
# each under ten names by hard links) to PNG sheets with `milfolio --index` beside ImageMagick's
# montage in the same run, then the PDF of the 240, then 1,000 pictures for memory; then 24
# phone HEICs (4032 x 3024 with a 320-pixel thumbnail, made with heif-enc) to a PDF for memory.
#   bash bench/index.sh [workdir] [rounds] [all|heic]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench-index}
rounds=${2:-3}
part=${3:-all}
build=${MILFOLIO_BUILD_DIR:-$top/build}
program="$build/src/ui/milfolio"
cmake --build "$build" --target milfolio | grep -E "error|FAILED" && exit 1 || true
mkdir -p "$work/base" "$work/shoot" "$work/big"

if [ "$(ls "$work/base" | wc -l)" -lt 24 ]; then
  echo "generating 24 pictures of 6000 x 4000 in $work/base ..."
  convert "$top/tests/fixtures/landscape600x400.jpg" -resize 6000x4000! \
    -attenuate 0.6 +noise Gaussian -quality 92 "$work/noise.jpg"
  for i in $(seq -w 1 24); do
    convert "$work/noise.jpg" -modulate 100,100,$((70 + 10#$i * 5)) -quality 92 "$work/base/IMG_$i.jpg"
  done
fi
# The phone set: HEIC as phones write it, the picture at 4032 x 3024 with a 320-pixel
# thumbnail; 6 encoded pictures (x265 is slow) under 24 names by hard links.
phone_heics() {
  mkdir -p "$work/phone" "$work/phone6"
  local n=0
  for f in $(ls "$work"/base/*.jpg | head -6); do
    name=$(basename "$f" .jpg)
    if [ ! -f "$work/phone6/$name.heic" ]; then
      convert "$f" -resize 4032x3024! -quality 92 "$work/phone6/$name.jpg"
      heif-enc -q 80 -p preset=ultrafast -t 320 "$work/phone6/$name.jpg" -o "$work/phone6/$name.heic" >/dev/null
      rm "$work/phone6/$name.jpg"
    fi
  done
  [ "$(ls "$work/phone" | wc -l)" -eq 24 ] && return 0
  rm -f "$work"/phone/*
  while [ $n -lt 24 ]; do
    for f in "$work"/phone6/*.heic; do
      [ $n -lt 24 ] || break
      ln "$f" "$work/phone/$(printf 'IMG_%04d.heic' $n)"
      n=$((n + 1))
    done
  done
}
run_heic() {
  phone_heics
  ls -la "$work/phone" | head -3
  : >"$work/heic.txt"
  for round in $(seq 1 "$rounds"); do
    rm -f "$work/heic-index.pdf"
    run heic "$program" --index "$work/heic-index.pdf" "$work/phone"
    echo "round $round: 24 HEICs to PDF $(tail -1 "$work/heic.txt" | cut -d' ' -f1) ms, peak RSS $(tail -1 "$work/heic.txt" | cut -d' ' -f2) kB"
  done
  printf '4. milfolio 24 phone HEICs (4032 x 3024) to PDF: %s ms, peak RSS %.1f MB (target <= 150)\n' \
    "$(cut -d' ' -f1 <"$work/heic.txt" | median)" "$(echo "$(cut -d' ' -f2 <"$work/heic.txt" | sort -n | tail -1) / 1024" | bc -l)"
}
link() { # link COUNT FOLDER
  local n=0
  rm -f "$2"/*.jpg
  while [ $n -lt "$1" ]; do
    for f in "$work"/base/*.jpg; do
      [ $n -lt "$1" ] || break
      ln "$f" "$2/$(printf 'DSC_%04d.jpg' $n)"
      n=$((n + 1))
    done
  done
}
[ "$(ls "$work/shoot" | wc -l)" -eq 240 ] || link 240 "$work/shoot"
[ "$(ls "$work/big" | wc -l)" -eq 1000 ] || link 1000 "$work/big"
ls -la "$work/base/IMG_01.jpg"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# run NAME COMMAND...: wall milliseconds and peak RSS (kB) of one run, appended to NAME.txt
run() {
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$work/$name.rss" "$@" >/dev/null 2>"$work/$name.err" || { cat "$work/$name.err"; exit 1; }
  end=$(date +%s.%N)
  printf '%.0f %s\n' "$(echo "($end - $start) * 1000" | bc -l)" "$(tail -1 "$work/$name.rss")" >>"$work/$name.txt"
}
if [ "$part" = heic ]; then
  run_heic
  exit 0
fi
for name in montage png pdf big; do : >"$work/$name.txt"; done
shoot=("$work"/shoot/*.jpg)
for round in $(seq 1 "$rounds"); do
  rm -rf "$work/out" && mkdir -p "$work/out"
  run montage montage -define jpeg:size=320x320 "${shoot[@]}" -tile 4x6 -geometry 160x120+4+4 "$work/out/index-%02d.png"
  run png "$program" --index "$work/out/sheets.png" "$work/shoot"
  run pdf "$program" --index "$work/out/sheets.pdf" "$work/shoot"
  run big "$program" --index "$work/out/big.png" "$work/big"
  echo "round $round: montage $(tail -1 "$work/montage.txt" | cut -d' ' -f1) ms, png $(tail -1 "$work/png.txt" | cut -d' ' -f1) ms," \
    "pdf $(tail -1 "$work/pdf.txt" | cut -d' ' -f1) ms, 1000 to png $(tail -1 "$work/big.txt" | cut -d' ' -f1) ms"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
ls "$work/out" | grep -c '^sheets-.*png$' | xargs echo "png sheets:"
ms() { cut -d' ' -f1 <"$work/$1.txt" | median; }
rss() { cut -d' ' -f2 <"$work/$1.txt" | sort -n | tail -1; }
m=$(ms montage)
pdf_bytes=$(stat -c %s "$work/out/sheets.pdf")
echo "== medians of $rounds rounds"
printf 'montage 240 to 10 PNG sheets: %s ms\n' "$m"
printf '1. milfolio 240 to PNG: %s ms = %.2f x montage (target <= 0.5), peak RSS %.1f MB (target <= 150)\n' \
  "$(ms png)" "$(echo "$(ms png) / $m" | bc -l)" "$(echo "$(rss png) / 1024" | bc -l)"
printf '2. milfolio 1000 to PNG: %s ms, peak RSS %.1f MB (target <= 150)\n' "$(ms big)" "$(echo "$(rss big) / 1024" | bc -l)"
printf '3. milfolio 240 to PDF: %s ms = %.2f x montage (target <= 1), %.2f MB per sheet (target <= 1.5), peak RSS %.1f MB\n' \
  "$(ms pdf)" "$(echo "$(ms pdf) / $m" | bc -l)" "$(echo "$pdf_bytes / 10 / 1048576" | bc -l)" "$(echo "$(rss pdf) / 1024" | bc -l)"
run_heic
