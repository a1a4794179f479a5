#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   bash scripts/milfolio.sh run    install what is missing, build, start milfolio (with no
#                                   display: export the sample layout to a PDF instead)
#   bash scripts/milfolio.sh test   install what is missing, build, run the whole test suite,
#                                   then build the .deb, install it with apt and remove it again
# Both are idempotent and need no standard input; run them as root or with sudo available.
set -euo pipefail
mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MILFOLIO_BUILD_DIR:-$top/build}

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-translations-l10n qt6-image-formats-plugins
  qt6-tools-dev qt6-l10n-tools
  libjpeg62-turbo-dev libexif-dev libgl-dev libheif-dev libraw-dev libde265-dev libtiff-dev liblcms2-dev libgs-common zlib1g-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  xvfb xauth imagemagick poppler-utils desktop-file-utils lintian cups-daemon
  appstream groff-base man-db
  shared-mime-info xdg-utils libglib2.0-bin
  weston qt6-wayland
  clang libclang-rt-14-dev
)

# apt-get "$@", waiting up to five minutes while another package manager (a desktop's updater
# on its first boot, say) holds apt's or dpkg's lock, and saying so once before it waits (on
# standard error, which stays visible where apt's output is silenced). The first try does not
# wait; later ones let apt wait for dpkg's lock itself (DPkg::Lock::Timeout), and since
# "apt-get update" takes the lists lock, which no option waits for, a refusal for a held lock is
# tried again every few seconds until the time is up.
apt_get() {
  local err status deadline=$((SECONDS + 300)) wait=0
  err=$(mktemp)
  while :; do
    $sudo apt-get -o DPkg::Lock::Timeout=$wait "$@" </dev/null 2>"$err" && status=0 || status=$?
    if [ "$status" -eq 0 ] || [ "$SECONDS" -ge "$deadline" ] \
      || ! grep -qiE 'could not get lock|unable to (lock|acquire)' "$err"; then
      break
    fi
    if [ "$wait" -eq 0 ]; then
      echo "milfolio: another package manager is at work; waiting up to 5 minutes for it to finish" >&2
    else
      sleep 5
    fi
    wait=$((deadline - SECONDS > 1 ? deadline - SECONDS : 1))
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}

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
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

# The Debian package: built with CPack, installed with apt, run once from its installed place,
# removed again. Skipped (with a note) where apt cannot be used.
install_package_check() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! command -v apt-get >/dev/null || { [ -n "$sudo" ] && ! sudo -n true 2>/dev/null; }; then
    echo "milfolio: package check skipped (needs apt-get as root)"
    return 0
  fi
  rm -f "$build"/milfolio_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$build"/milfolio_*.deb)
  # Debian's package checker: errors fail the check, warnings are only shown.
  local lint lint_status
  lint=$(lintian --fail-on error "$deb" 2>&1) && lint_status=0 || lint_status=$?
  printf '%s\n' "$lint" | grep -v 'running with root privileges' || true
  [ "$lint_status" -eq 0 ] || { echo "milfolio: lintian found errors in $(basename "$deb")" >&2; return 1; }
  local status
  # Not on the left of || : there errexit would be off inside the subshell.
  set +e
  (
    set -e
    cd "$build"
    DEBIAN_FRONTEND=noninteractive apt_get install -y -qq "./$(basename "$deb")" >/dev/null
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/milfolio --version)
    [ "$version" = "milfolio (ミルフォリオ) Ver.2.13" ] || { echo "milfolio: installed program says '$version'" >&2; exit 1; }
    # The installed sample finds its pictures in the installed documentation folder.
    pdf=$(mktemp --suffix=.pdf)
    env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/milfolio --export "$pdf" /usr/share/doc/milfolio/samples/sample.ini
    rm -f "$pdf"
    desktop-file-validate /usr/share/applications/milfolio.desktop
    # The file type of layouts: shared-mime-info's trigger on the package's mime/packages file
    # has built it into the desktop's database, and the desktop entry opens it.
    [ -f /usr/share/mime/application/x-milfolio-layout.xml ]
    grep -qx 'MimeType=application/x-milfolio-layout;' /usr/share/applications/milfolio.desktop
    type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype /usr/share/doc/milfolio/samples/sample.ini)
    [ "$type" = application/x-milfolio-layout ] || { echo "milfolio: the installed sample layout is '$type'" >&2; exit 1; }
    [ -f /usr/share/icons/hicolor/128x128/apps/milfolio.png ] && [ -f /usr/share/doc/milfolio/readme.txt ]
    # Read from the package itself: a slim system may keep dpkg from unpacking manual pages.
    contents=$(dpkg-deb -c "$(basename "$deb")")
    grep -q ' ./usr/share/man/man1/milfolio.1.gz$' <<<"$contents"
    grep -q ' ./usr/share/metainfo/io.github.milfolio.milfolio.metainfo.xml$' <<<"$contents"
    dpkg-deb -f "$(basename "$deb")" Recommends | grep -qx 'qt6-wayland, xdg-utils'
    [ -f /usr/share/doc/milfolio/copyright ] && [ -f /usr/share/doc/milfolio/changelog.Debian.gz ]
  )
  status=$?
  set -e
  DEBIAN_FRONTEND=noninteractive apt_get remove -y -qq milfolio >/dev/null || true
  [ "$status" -eq 0 ] || { echo "milfolio: the Debian package failed its check" >&2; return "$status"; }
  echo "milfolio: $(basename "$deb") installs with apt and runs"
}

case "$mode" in
  run)
    install_missing
    configure_and_build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      # No window without a display: do the program's main job instead, headless.
      sample_pdf="$build/sample.pdf"
      echo "milfolio: no display found; exporting the sample layout without a window instead."
      "$build/src/ui/milfolio" --export "$sample_pdf" "$top/samples/sample.ini"
      echo "milfolio: wrote $sample_pdf (samples/sample.ini as printed on one A4 sheet)"
      exit 0
    fi
    exec "$build/src/ui/milfolio"
    ;;
  test)
    install_missing
    configure_and_build
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600)
    install_package_check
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
    # Every step above stops the script on a failure, so reaching here means all passed.
    normal=$(cd "$build" && ctest -N | awk '/^Total Tests:/ {print $3}')
    sanitized=$(cd "$asan" && ctest -N | awk '/^Total Tests:/ {print $3}')
    echo "tests: $((normal + sanitized)) passed, 0 failed"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
