#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   bash scripts/milfolio.sh run    install what is missing, build, start milfolio
#   bash scripts/milfolio.sh test   install what is missing, build, run the whole test suite
# Both are idempotent and need no standard input; run them as root or with sudo available.
set -euo pipefail
mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MILFOLIO_BUILD_DIR:-$top/build}

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-translations-l10n qt6-image-formats-plugins
  libjpeg62-turbo-dev libexif-dev libgl-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  xvfb xauth imagemagick poppler-utils desktop-file-utils
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "milfolio: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq </dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

configure_and_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

case "$mode" in
  run)
    install_missing
    configure_and_build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "milfolio: no display found; start it from a desktop session (or under xvfb-run)."
      exit 0
    fi
    exec "$build/src/ui/milfolio"
    ;;
  test)
    install_missing
    configure_and_build
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600)
    # The same suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
    asan=${MILFOLIO_ASAN_BUILD_DIR:-$top/build-asan}
    cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMILFOLIO_SANITIZE=ON >/dev/null
    cmake --build "$asan" --parallel "$(nproc)"
    (cd "$asan" && QT_QPA_PLATFORM=offscreen \
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions=$top/tools/lsan.supp \
      ctest --output-on-failure --timeout 900)
    # A few seconds of each fuzz target (longer runs: bash tools/fuzz.sh SECONDS).
    bash "$top/tools/fuzz.sh" "${MILFOLIO_FUZZ_SECONDS:-5}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
