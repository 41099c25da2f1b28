#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_NATIVE_PACKAGES[@]}"

cmake --preset native
cmake --build --preset native
ctest --preset native
