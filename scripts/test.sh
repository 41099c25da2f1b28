#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   native    the rules, tools and their tests, the bounded random-battle soak, valgrind on the sim
#   sanitize  the same tests built with AddressSanitizer and UBSan
#   fuzz      short libFuzzer runs over the sim's script reader (VG_FUZZ_SECONDS, default 30)
#             and the battle record's reader (20 s)
#   web       the browser edition built with Emscripten and its page tested in headless Chromium
#             and headless Firefox (puppeteer-core from web/package-lock.json, installed with npm ci),
#             and with the Orca screen reader over both, on an Xvfb of its own
#   windows   the game cross-built for Windows, and its framework and shell tests run through
#             Wine (on an Xvfb of their own when no display is set)
#   release   scripts/release.sh --check-reproducible: the players' packages from a clean build,
#             checked as a player gets them, then built again elsewhere and compared byte for byte
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_NATIVE_PACKAGES[@]}" "${VG_CHECK_PACKAGES[@]}" "${VG_WINDOWS_PACKAGES[@]}" \
    "${VG_WEB_PACKAGES[@]}" "${VG_WEB_TEST_PACKAGES[@]}" "${VG_SCREEN_READER_PACKAGES[@]}"
vg_require_node

run_preset() {
    echo "=== $1 ==="
    cmake --preset "$1" "${@:2}"
    cmake --build --preset "$1"
    ctest --preset "$1"
}

run_preset native
run_preset sanitize
run_preset fuzz -DVG_FUZZ_SECONDS="${VG_FUZZ_SECONDS:-30}"

# After native: the browser tests compare the page with build/native/sim/vellumgard-sim.
(cd web && npm ci --no-audit --no-fund)
run_preset web

# The Windows tests share one Wine session (prefix, display, wineserver). Starting it here makes a
# new prefix once, before the tests, and the trap ends the session however ctest ends.
echo "=== windows ==="
cmake --preset windows
cmake --build --preset windows
wine_session=build/windows/wine
trap 'scripts/wine-session.sh stop "$wine_session"' EXIT
scripts/wine-session.sh start "$wine_session"
ctest --preset windows

echo "=== release ==="
bash scripts/release.sh --check-reproducible
