#!/usr/bin/env bash
# Makes docs/screenshot.png: the game's window as it starts, taken from a Wine desktop on a private
# Xvfb (whatever display is set), so the picture is the same on every machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_WINDOWS_PACKAGES[@]}" "${VG_SCREENSHOT_PACKAGES[@]}"

cmake --preset windows >/dev/null
cmake --build --preset windows --target vellumgard

session=$PWD/build/windows/wine-screenshot
out=docs/screenshot.png
trap 'scripts/wine-session.sh stop "$session"' EXIT

unset DISPLAY  # always the session's own Xvfb
scripts/wine-session.sh start "$session"
scripts/wine-session.sh run "$session" build/windows/vellumgard.exe &
game=$!

DISPLAY=$(cat "$session/display")
export DISPLAY
# The Wine desktop appears with the game's first window; give the first paint a moment.
for _ in $(seq 1 100); do
    xdotool search --name "Wine desktop" >/dev/null 2>&1 && break
    kill -0 "$game" 2>/dev/null || { echo "screenshot: the game ended before its window showed" >&2; exit 1; }
    sleep 0.1
done
sleep 2

mkdir -p docs
# The window's outer rectangle: (200, 0) to (870, 700).
import -window root -crop 670x700+200+0 +repage "$out"
echo "screenshot: wrote $out"
