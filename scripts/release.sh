#!/usr/bin/env bash
# Makes the release files from a clean build and checks them as a player gets them:
#
#   build/release/Vellumgard-VERSION-win64.zip   vellumgard.exe, README.txt, LICENSE.txt
#   build/release/Vellumgard-VERSION-web.zip     the browser edition's static site, README.txt,
#                                                LICENSE.txt
#   build/release/SHA256SUMS                     the SHA-256 of every package
#
# VERSION is the one of project() in CMakeLists.txt. Each edition is built from nothing by its
# workflow preset release-EDITION (configure, build, package into build/release) and then checked
# by check_EDITION below, from its package unpacked into a temporary folder. The Windows edition's
# check runs the unpacked game under Wine, in a prefix and on an Xvfb of its own whatever display
# is set, and ends it with a close request; the browser edition's check serves the unpacked site on
# 127.0.0.1 and opens it in headless Chromium. Installs what is missing first.
#
# The packages are reproducible: every build of the same source makes the same bytes, dated
# SOURCE_DATE_EPOCH, which is the time of the last commit unless it is set. With
# --check-reproducible, both editions are then built once more, from a copy of the source in
# another folder, at another time, in another time zone, locale and umask, and every package
# must come out byte for byte the same.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

check_reproducible=no
case "${1:-}" in
"") ;;
--check-reproducible) check_reproducible=yes ;;
*)
    echo "usage: scripts/release.sh [--check-reproducible]" >&2
    exit 2
    ;;
esac

vg_require_packages "${VG_WINDOWS_PACKAGES[@]}" "${VG_RELEASE_PACKAGES[@]}" \
    "${VG_WEB_PACKAGES[@]}" "${VG_WEB_BROWSER_PACKAGES[@]}"
vg_require_web_modules

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --pretty=%ct 2>/dev/null) || {
        echo "release: no git history to date the packages by: set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH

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

# Builds and packages every edition from nothing into build/release of the current folder, with
# the environment's variables NAME=VALUE... added; the builds' output goes to
# $work/LOG-EDITION.log, and is shown when a build fails.
build_editions() {
    local log=$1 edition
    shift
    for edition in "${editions[@]}"; do
        echo "release: building and packaging the $edition edition" >&2
        env "$@" cmake --workflow --preset "release-$edition" >"$work/$log-$edition.log" 2>&1 || {
            cat "$work/$log-$edition.log" >&2
            fail "the $edition edition did not build"
        }
    done
    rm -rf "$out/_CPack_Packages"
}

build_editions build
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/windows/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $out/windows/CMakeCache.txt"
packages=()
while IFS= read -r zip; do
    packages+=("$zip")
done < <(cd "$out" && ls Vellumgard-*.zip | LC_ALL=C sort)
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
    # Every file of web/site as it lies there (the search's worker among them), the module's two,
    # the search's two and the service worker, as the build copies and makes them.
    local files
    mapfile -t files < <({
        (cd web/site && find . -type f | sed 's|^\./||')
        printf '%s\n' LICENSE.txt README.txt service-worker.js solve.js solve.wasm vellumgard.js \
            vellumgard.wasm
    } | LC_ALL=C sort)
    unpack web "${files[@]}"
    grep -q 'python3 -m http.server' "$dir/README.txt" ||
        fail "the web package's README.txt does not say how to serve the site"
    echo "release: $zip: the site's $((${#files[@]} - 2)) files, README.txt with how to serve" \
        "them, LICENSE.txt" >&2
    local shown
    shown=$(node web/tools/check-site.mjs "$dir") || fail "the unpacked site does not show the board"
    echo "release: the unpacked site in headless Chromium: $shown" >&2
}

# That the packages are the same wherever they are built: the executable's PE header has no link
# time, and the builds again from a copy of the source as it is in this tree (committed or not,
# without what git ignores) make the same bytes, extracted at another time with a umask of 077
# into a folder of another name and depth, under a time zone 14 hours east of UTC and a German
# locale (its own collation, decimal comma and messages; made with localedef into the work folder,
# nothing installed).
check_reproducible() {
    # This ld writes SOURCE_DATE_EPOCH as the link time where it is set, the time of the link where
    # not: the executable is to have none, whatever the environment.
    local stamp
    stamp=$(TZ=UTC0 LC_ALL=C x86_64-w64-mingw32-objdump -p "$work/win64/vellumgard.exe" |
        awk -F'\t+' '$1 == "Time/Date" { print $2 }')
    [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] ||
        fail "vellumgard.exe's PE header has the link time $stamp"
    echo "release: vellumgard.exe: no link time in its PE header" >&2

    local elsewhere=$work/rebuilt/another/Vellumgard-source
    mkdir -p "$elsewhere" "$work/locale"
    git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null |
        (umask 077 && tar -xf - --touch --no-same-permissions -C "$elsewhere")
    localedef -c -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null ||
        [ -d "$work/locale/de_DE.UTF-8" ] || fail "localedef could not make de_DE.UTF-8"
    local tz=VGT-14 locale=de_DE.UTF-8
    echo "release: building again in $elsewhere, TZ=$tz, LC_ALL=$locale, umask 077" >&2
    (
        cd "$elsewhere"
        umask 077
        build_editions rebuild TZ=$tz LOCPATH="$work/locale" LC_ALL=$locale LANG=$locale
    )
    local package again differs=no
    for package in "${packages[@]}"; do
        again=$elsewhere/$out/$package
        [ -f "$again" ] || fail "the second build made no $package"
        if cmp -s "$out/$package" "$again"; then
            echo "release: $package: the second build's is byte for byte the same" >&2
        else
            differs=yes
            echo "release: $package differs from the second build's:" >&2
            zipinfo -v "$out/$package" >"$work/first.zipinfo"
            zipinfo -v "$again" >"$work/second.zipinfo"
            mkdir -p "$work/first" "$work/second"
            unzip -q -o "$out/$package" -d "$work/first/$package"
            unzip -q -o "$again" -d "$work/second/$package"
            if diff -r "$work/first/$package" "$work/second/$package" >&2; then
                echo "release: the same files, in entries that differ:" >&2
                diff "$work/first.zipinfo" "$work/second.zipinfo" | head -n 40 >&2 || true
            fi
        fi
    done
    [ "$differs" = no ] || fail "the packages are not reproducible"
}

for edition in "${editions[@]}"; do
    "check_$edition"
done
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the packages"
if [ "$check_reproducible" = yes ]; then
    check_reproducible
fi

echo "release: done in ${SECONDS} s; in $out:" >&2
for file in "${packages[@]}" SHA256SUMS; do
    printf '%s  %s bytes  %s\n' "$file" "$(stat -c %s "$out/$file")" \
        "$(sha256sum "$out/$file" | cut -d' ' -f1)"
done
