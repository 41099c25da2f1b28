#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   native    the rules, tools and their tests, the bounded random-battle soak, valgrind on the sim
#   sanitize  the same tests built with AddressSanitizer and UBSan
#   fuzz      a short libFuzzer run over the sim's script reader (VG_FUZZ_SECONDS, default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_NATIVE_PACKAGES[@]}" "${VG_CHECK_PACKAGES[@]}"

run_preset() {
    echo "=== $1 ==="
    cmake --preset "$1" "${@:2}"
    cmake --build --preset "$1"
    ctest --preset "$1"
}

run_preset native
run_preset sanitize
run_preset fuzz -DVG_FUZZ_SECONDS="${VG_FUZZ_SECONDS:-30}"
