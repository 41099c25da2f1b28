#!/usr/bin/env bash
# Makes the pictures of the browser edition in docs/, in headless Chromium: web.png, the page as
# the battle begins at 1280 x 800; web-forecast.png, an attack's forecast at 1280 x 800; and
# web-phone.png, the same on a phone's 390 x 844; web-replay.png, a shared link of twenty
# presses opened as a replay, at 1280 x 800; web-reply.png, the computer's reply to a move shown,
# at 1280 x 800; and web-hint.png, Can I still win? answered twenty presses in, its next press
# shown, at 1280 x 800. (node web/tools/screenshot.mjs OUT.png menu|notice|end|reply-phone takes
# the others.)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_WEB_PACKAGES[@]}" "${VG_WEB_BROWSER_PACKAGES[@]}"
vg_require_web_modules

cmake --preset web >/dev/null
cmake --build --preset web >/dev/null

mkdir -p docs
node web/tools/screenshot.mjs docs/web.png start
node web/tools/screenshot.mjs docs/web-forecast.png forecast
node web/tools/screenshot.mjs docs/web-phone.png phone
node web/tools/screenshot.mjs docs/web-replay.png replay
node web/tools/screenshot.mjs docs/web-reply.png reply
node web/tools/screenshot.mjs docs/web-hint.png hint
