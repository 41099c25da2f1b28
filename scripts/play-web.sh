#!/usr/bin/env bash
# Installs what is missing, builds the browser edition (the web preset) and serves its site folder,
# build/web/site, on http://127.0.0.1:8000/ (VG_WEB_PORT for another port) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_WEB_PACKAGES[@]}"

cmake --preset web >/dev/null
cmake --build --preset web

port=${VG_WEB_PORT:-8000}
exec python3 scripts/serve-site.py build/web/site "$port"
