#!/usr/bin/env bash
# Makes the release files from a clean build and checks them as a player gets them:
#
#   build/release/Vellumgard-VERSION-win64.zip   vellumgard.exe, README.txt, LICENSE.txt
#   build/release/Vellumgard-VERSION-web.zip     the browser edition's static site, LICENSE.txt
#   build/release/SHA256SUMS                     the SHA-256 of every package
#
# VERSION is the one of project() in CMakeLists.txt. Each edition is built from nothing by its
# workflow preset release-EDITION (configure, build, package into build/release) and then checked
# by check_EDITION below, from its package unpacked into a temporary folder. The Windows edition's
# check runs the unpacked game under Wine, in a prefix and on an Xvfb of its own whatever display
# is set, and ends it with a close request; the browser edition's check serves the unpacked site on
# 127.0.0.1 and opens it in headless Chromium. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_WINDOWS_PACKAGES[@]}" "${VG_RELEASE_PACKAGES[@]}" \
    "${VG_WEB_PACKAGES[@]}" "${VG_WEB_TEST_PACKAGES[@]}"
vg_require_web_modules

editions=(windows web)
out=build/release
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
session=$work/wine
trap 'scripts/wine-session.sh stop "$session"; rm -rf "$work"' EXIT

fail() {
    echo "release: $*" >&2
    exit 1
}

for edition in "${editions[@]}"; do
    echo "release: building and packaging the $edition edition" >&2
    cmake --workflow --preset "release-$edition" >"$work/$edition.log" 2>&1 || {
        cat "$work/$edition.log" >&2
        fail "the $edition edition did not build"
    }
done
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/windows/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $out/windows/CMakeCache.txt"
packages=()
for zip in "$out"/Vellumgard-*.zip; do
    packages+=("$(basename "$zip")")
done
(cd "$out" && sha256sum "${packages[@]}" >SHA256SUMS)

# Runs one of release-check's commands on the unpacked game, in the Wine session of the checks.
release_check() {
    scripts/wine-session.sh run "$session" "$out/windows/release/release-check.exe" "$@"
}

# Unpacks package Vellumgard-VERSION-SUFFIX.zip into $work/SUFFIX, which must then hold exactly
# FILE... (in sorted order), and whose licence must be the MIT License.
unpack() {
    local suffix=$1
    shift
    local zip=$out/Vellumgard-$version-$suffix.zip
    [ -f "$zip" ] || fail "no package $zip"
    local dir=$work/$suffix
    mkdir -p "$dir"
    unzip -q "$zip" -d "$dir"
    local files expected
    files=$(cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    expected="$* "
    [ "$files" = "$expected" ] || fail "$(basename "$zip") holds $files rather than $expected"
    head -n 1 "$dir/LICENSE.txt" | grep -q '^MIT License' || fail "LICENSE.txt is not the MIT License"
}

check_windows() {
    local dir=$work/win64 zip=Vellumgard-$version-win64.zip
    unpack win64 LICENSE.txt README.txt vellumgard.exe
    grep -q '^How to play' "$dir/README.txt" || fail "README.txt has no \"How to play\""
    echo "release: $zip: the three files, README.txt with its How to play" >&2

    (
        unset DISPLAY
        scripts/wine-session.sh start "$session"
    )
    local exe identity
    exe="Z:$(realpath "$dir/vellumgard.exe")"
    identity=$(release_check verify "$exe" "$version") ||
        fail "vellumgard.exe is not the game at version $version (release-check says why above)"
    tr -d '\r' <<<"$identity" | sed 's/^/release: vellumgard.exe: /; s/\t/ /' >&2

    release_check manifest "$exe" >"$work/manifest" || fail "vellumgard.exe has no manifest"
    cmp -s "$work/manifest" "$out/windows/res/vellumgard.exe.manifest" ||
        fail "vellumgard.exe's manifest is not the one the build configured"
    echo "release: vellumgard.exe: the manifest as configured" >&2

    local run
    run=$(release_check run "$exe") || fail "vellumgard.exe did not show its board and end cleanly"
    tr -d '\r' <<<"$run" | sed 's/^/release: vellumgard.exe under Wine: /; s/\t/ /' >&2
}

check_web() {
    local dir=$work/web zip=Vellumgard-$version-web.zip
    unpack web LICENSE.txt index.html page.js style.css vellumgard.js vellumgard.wasm
    echo "release: $zip: the site's five files and LICENSE.txt" >&2
    local shown
    shown=$(node web/tools/check-site.mjs "$dir") || fail "the unpacked site does not show the board"
    echo "release: the unpacked site in headless Chromium: $shown" >&2
}

for edition in "${editions[@]}"; do
    "check_$edition"
done
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the packages"

echo "release: done in ${SECONDS} s; in $out:" >&2
for file in "${packages[@]}" SHA256SUMS; do
    printf '%s  %s bytes  %s\n' "$file" "$(stat -c %s "$out/$file")" \
        "$(sha256sum "$out/$file" | cut -d' ' -f1)"
done
