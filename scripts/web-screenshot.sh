#!/usr/bin/env bash
# Makes docs/web.png: the browser edition's page as the battle begins, in headless Chromium at a
# 760 x 760 viewport. (node web/tools/screenshot.mjs OUT.png menu|notice|end takes the others.)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_WEB_PACKAGES[@]}" "${VG_WEB_BROWSER_PACKAGES[@]}"
vg_require_web_modules

cmake --preset web >/dev/null
cmake --build --preset web >/dev/null

mkdir -p docs
node web/tools/screenshot.mjs docs/web.png start
