#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on your display: vellumgard.exe, run
# through Wine on Linux. The Windows executable is build/windows/vellumgard.exe.
#
# Where no window manager runs (a bare X server, Xvfb), the game's window would have no title bar
# and Wine would wait about 2 s after every box closes and 4 s at the end; there the game runs in
# a Wine virtual desktop instead, as the tests do.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
    echo "vellumgard: no display to show the game on (DISPLAY is not set); run this from a desktop session" >&2
    exit 1
fi

source scripts/deps.sh
source scripts/wine.sh

vg_require_packages "${VG_WINDOWS_PACKAGES[@]}" "${VG_PLAY_PACKAGES[@]}"

# The window that property _NET_SUPPORTING_WM_CHECK of a window (-root, or -id ID) names, in hex;
# nothing when the window or the property does not exist.
check_window() {
    xprop "$@" -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        sed -n 's/^_NET_SUPPORTING_WM_CHECK \(0x[0-9a-fA-F]*\)$/\1/p'
}

# A running window manager names, on the root window, a window of its own that names itself; one
# that has ended may leave the root's property behind, naming a window that is gone.
window_manager_runs() {
    local id
    id=$(check_window -root)
    [ -n "$id" ] && [ "$(check_window -id "$id")" = "$id" ]
}

cmake --preset windows >/dev/null
cmake --build --preset windows --target vellumgard

# A prefix of the game's own, apart from the tests' (which runs in a virtual desktop).
vg_wine_env "$PWD/build/windows/wine-play"
vg_wine_make_prefix
if window_manager_runs; then
    exec wine build/windows/vellumgard.exe
fi
echo "vellumgard: no window manager runs on $DISPLAY, so the game plays in a Wine virtual desktop of 1024 x 768" >&2
exec wine explorer /desktop=Vellumgard,1024x768 build/windows/vellumgard.exe
