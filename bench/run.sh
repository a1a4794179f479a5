#!/usr/bin/env bash
# Generates 24 camera-sized JPEGs (6000 x 4000, noise over a small fixture) and runs the
# milfolio benchmark beside ImageMagick's montage on the same files, printing the ratios.
#   bash bench/run.sh [workdir] [rounds] [jpeg|heic|dng|adobe]
# The heic and dng sets are 24 pictures of 4000 x 3000 made from such JPEGs: HEIC files
# encoded with heif-enc, and DNGs as cameras write them, with the JPEG as full-size preview.
# The adobe set is the JPEG set with an Adobe RGB profile embedded (pixels unchanged); each
# round also loads the untagged JPEGs, and the cost of the colour conversion is reported.
# Each round runs montage and then milfolio on the same files; the medians are compared.
# Then the page of the 24 (the layout `--index --layouts` writes for them) is exported from the
# command line to PDF and to PNG, timed beside the same montage.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/milfolio-bench}
rounds=${2:-3}
set=${3:-jpeg}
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
untagged=("${files[@]}")
if [ "$set" = adobe ]; then
  cmake --build "$build" --target milfolio_tag_adobe_rgb | grep -E "error|FAILED" && exit 1 || true
  mkdir -p "$work/adobe"
  for f in "${untagged[@]}"; do
    [ -f "$work/adobe/$(basename "$f")" ] || "$build/bench/milfolio_tag_adobe_rgb" "$f" "$work/adobe/$(basename "$f")"
  done
  files=("$work"/adobe/*.jpg)
elif [ "$set" != jpeg ]; then
  cmake --build "$build" --target milfolio_make_dng | grep -E "error|FAILED" && exit 1 || true
  mkdir -p "$work/pictures4000" "$work/$set"
  for f in "${files[@]}"; do
    name=$(basename "$f" .jpg)
    small="$work/pictures4000/$name.jpg"
    [ -f "$small" ] || convert "$f" -resize 4000x3000! -quality 92 "$small"
    case "$set" in
      heic) [ -f "$work/heic/$name.heic" ] || heif-enc -q 80 -p preset=ultrafast "$small" -o "$work/heic/$name.heic" >/dev/null ;;
      dng) [ -f "$work/dng/$name.dng" ] || "$build/bench/milfolio_make_dng" "$small" "$work/dng/$name.dng" ;;
      *) echo "unknown set $set" >&2; exit 2 ;;
    esac
  done
  files=("$work/$set"/*."$set")
fi
# ImageMagick has no raw processing here (its DNG reader calls ufraw, which Debian 12 lacks);
# read as TIFF it shows the full-size JPEG preview of IFD0, as milfolio does. JPEG inside TIFF
# cannot use jpeg:size, so each picture is shrunk as it is read ("[320x320]") or the 24 full
# pictures overrun ImageMagick's cache limits.
# The HEIC set is shrunk as it is read for the same reason.
montage_files=("${files[@]}")
if [ "$set" != jpeg ]; then
  prefix=""
  [ "$set" = dng ] && prefix="tiff:"
  montage_files=()
  for f in "${files[@]}"; do montage_files+=("$prefix$f[320x320]"); done
fi
ls -la "${files[0]}"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
value() { awk -v k="$1" '$1 == k {print $2}'; }

: >"$work/montage.txt"
: >"$work/milfolio.txt"
: >"$work/montage_cpu.txt"
: >"$work/untagged.txt"
for round in $(seq 1 "$rounds"); do
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/montage.cpu" \
    montage -define jpeg:size=320x320 "${montage_files[@]}" -tile 4x6 -geometry 160x120+4+4 "$work/sheet.png"
  end=$(date +%s.%N)
  echo "($end - $start) * 1000" | bc -l >>"$work/montage.txt"
  QT_QPA_PLATFORM=offscreen "$build/bench/milfolio_bench" --pdf "$work/sheet.pdf" "${files[@]}" \
    2>/dev/null >"$work/round$round.txt"
  # CPU seconds tell what the machine's load hides: montage's whole run, milfolio's load.
  awk '{printf "%.0f\n", ($1 + $2) * 1000}' "$work/montage.cpu" >>"$work/montage_cpu.txt"
  cat "$work/round$round.txt" >>"$work/milfolio.txt"
  if [ "$set" = adobe ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/milfolio_bench" --pdf "$work/plain.pdf" "${untagged[@]}" \
      2>/dev/null >>"$work/untagged.txt"
  fi
  printf 'round %d: montage %.1f ms, milfolio load_and_show %s ms, pdf %s ms\n' "$round" \
    "$(tail -1 "$work/montage.txt")" "$(value load_and_show <"$work/round$round.txt")" \
    "$(value pdf_time <"$work/round$round.txt")"
done

# The same benchmark on a screen at 200 %: a device pixel ratio of 2 paints the page and every
# frame for four times the pixels and decodes the pictures for them.
: >"$work/ratio2.txt"
for round in $(seq 1 "$rounds"); do
  QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$build/bench/milfolio_bench" "${files[@]}" \
    2>/dev/null >>"$work/ratio2.txt"
  printf 'round %d at ratio 2: load_and_show %s ms, redraw %s ms\n' "$round" \
    "$(value load_and_show <"$work/ratio2.txt" | tail -1)" "$(value redraw_median <"$work/ratio2.txt" | tail -1)"
done

# The page exported from the command line, as a user runs `milfolio --export`.
program="$build/src/ui/milfolio"
cmake --build "$build" --target milfolio | grep -E "error|FAILED" && exit 1 || true
mkdir -p "$work/export"
rm -f "$work"/export/*
QT_QPA_PLATFORM=offscreen "$program" --index "$work/export/page.png" --layouts "${files[@]}" 2>/dev/null
: >"$work/export_pdf.txt"
: >"$work/export_png.txt"
# export KIND: wall and CPU milliseconds of one export, appended to export_KIND.txt
export_page() {
  local start end
  start=$(date +%s.%N)
  QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%U %S" -o "$work/export.cpu" \
    "$program" --export "$work/export/out.$1" "$work/export/page-01.ini" 2>/dev/null
  end=$(date +%s.%N)
  printf '%.0f %.0f\n' "$(echo "($end - $start) * 1000" | bc -l)" \
    "$(awk '{print ($1 + $2) * 1000}' "$work/export.cpu")" >>"$work/export_$1.txt"
}
for round in $(seq 1 "$rounds"); do
  export_page pdf
  export_page png
  printf 'round %d: --export to PDF %s ms, to PNG %s ms\n' "$round" \
    "$(tail -1 "$work/export_pdf.txt" | cut -d' ' -f1)" "$(tail -1 "$work/export_png.txt" | cut -d' ' -f1)"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

montage_ms=$(median <"$work/montage.txt")
echo "== medians of $rounds rounds"
printf 'montage %.1f ms\n' "$montage_ms"
printf 'montage_cpu %s ms\n' "$(median <"$work/montage_cpu.txt")"
for key in load_and_show load_cpu peak_rss redraw_median redraw_and_paint_median drag_step_median drag_frame_renders drag_page_redraws pdf_time pdf_size undo_memory undo_commit_median peak_rss_end; do
  printf '%s %s\n' "$key" "$(value "$key" <"$work/milfolio.txt" | median)"
done
load=$(value load_and_show <"$work/milfolio.txt" | median)
rss=$(value peak_rss <"$work/milfolio.txt" | median)
redraw=$(value redraw_median <"$work/milfolio.txt" | median)
renders=$(value drag_frame_renders <"$work/milfolio.txt" | sort -n | tail -1)
redraws=$(value drag_page_redraws <"$work/milfolio.txt" | sort -n | tail -1)
pdf=$(value pdf_time <"$work/milfolio.txt" | median)
pdfkb=$(value pdf_size <"$work/milfolio.txt" | median)
cpu=$(value load_cpu <"$work/milfolio.txt" | median)
echo "== targets"
printf '1. load_and_show / montage = %.2f (target <= 0.5)\n' "$(echo "$load / $montage_ms" | bc -l)"
printf '   CPU time (user + system, all threads): load %s ms / montage %s ms = %.2f\n' "$cpu" "$(median <"$work/montage_cpu.txt")" \
  "$(echo "$cpu / $(median <"$work/montage_cpu.txt")" | bc -l)"
printf '2. peak RSS after load = %.1f MB (target < 150)\n' "$(echo "$rss / 1024" | bc -l)"
printf '3. redraw median = %s ms (target < 16); during the drag: %s frame renders, %s page redraws (target 0, 0)\n' \
  "$redraw" "$renders" "$redraws"
printf '4. pdf / montage = %.2f (target <= 1), pdf size = %.1f MB (target < 15)\n' \
  "$(echo "$pdf / $montage_ms" | bc -l)" "$(echo "$pdfkb / 1024" | bc -l)"
printf '5. undo history after 200 steps = %s MB (target <= 20)\n' "$(value undo_memory <"$work/milfolio.txt" | median)"
for kind in pdf png; do
  wall=$(cut -d' ' -f1 <"$work/export_$kind.txt" | median)
  cpu=$(cut -d' ' -f2 <"$work/export_$kind.txt" | median)
  printf '6. --export of the page to %s: %s ms = %.2f x montage (%s ms CPU = %.2f x montage CPU)%s\n' \
    "$kind" "$wall" "$(echo "$wall / $montage_ms" | bc -l)" "$cpu" \
    "$(echo "$cpu / $(median <"$work/montage_cpu.txt")" | bc -l)" "$([ $kind = pdf ] && echo ' (target <= 0.5)')"
done
printf '8. at ratio 2: redraw median = %s ms (%s ms painted; target < 16); during the drag: %s frame renders, %s page redraws (target 0, 0); peak RSS = %.1f MB (target <= 200); load_and_show %s ms\n' \
  "$(value redraw_median <"$work/ratio2.txt" | median)" "$(value redraw_and_paint_median <"$work/ratio2.txt" | median)" \
  "$(value drag_frame_renders <"$work/ratio2.txt" | sort -n | tail -1)" "$(value drag_page_redraws <"$work/ratio2.txt" | sort -n | tail -1)" \
  "$(echo "$(value peak_rss <"$work/ratio2.txt" | median) / 1024" | bc -l)" "$(value load_and_show <"$work/ratio2.txt" | median)"
if [ "$set" = adobe ]; then
  plain=$(value load_and_show <"$work/untagged.txt" | median)
  plainrss=$(value peak_rss <"$work/untagged.txt" | median)
  printf '7. colour: load_and_show tagged / untagged = %s / %s = %.2f (target <= 1.10), peak RSS %+.1f MB (target within 10)\n' \
    "$load" "$plain" "$(echo "$load / $plain" | bc -l)" "$(echo "($rss - $plainrss) / 1024" | bc -l)"
fi
