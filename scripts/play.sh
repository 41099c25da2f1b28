#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on your display: vellumgard.exe, run
# through Wine on Linux. The Windows executable is build/windows/vellumgard.exe.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
    echo "vellumgard: no display to show the game on (DISPLAY is not set); run this from a desktop session" >&2
    exit 1
fi

source scripts/deps.sh
source scripts/wine.sh

vg_require_packages "${VG_WINDOWS_PACKAGES[@]}"

cmake --preset windows >/dev/null
cmake --build --preset windows --target vellumgard

# A prefix of the game's own, apart from the tests' (which runs in a virtual desktop).
vg_wine_env "$PWD/build/windows/wine-play"
vg_wine_make_prefix
exec wine build/windows/vellumgard.exe
