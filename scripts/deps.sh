# Sourced by the build scripts: installs the Debian packages a step needs when they are missing.
# Usage: vg_require_packages pkg...

vg_require_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || {
            echo "vellumgard: missing packages (${missing[*]}); install them as root" >&2
            return 1
        }
        sudo=(sudo)
    fi
    echo "vellumgard: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q &&
        "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

# Packages of the native build: compiler, CMake, GoogleTest/GoogleMock and Google Benchmark, and
# Python for the check of the documentation's links.
VG_NATIVE_PACKAGES=(g++ make cmake libgtest-dev libgmock-dev libbenchmark-dev python3)

# Packages of the checks: valgrind, and clang with its sanitizer and libFuzzer runtimes.
VG_CHECK_PACKAGES=(valgrind clang libclang-rt-14-dev)

# Packages of the Windows build, its tests and the run command: the mingw-w64 cross compiler
# (posix threads variant), the GoogleTest sources it compiles, Wine with its fonts to run the
# executables on Linux, and Xvfb as the display of the tests where there is none.
VG_WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine xvfb)

# Packages of the README's screenshot: xdotool waits for the window, ImageMagick's import takes it.
VG_SCREENSHOT_PACKAGES=(xdotool imagemagick)

# Packages of the benchmark table: jq reads Google Benchmark's JSON.
VG_BENCH_PACKAGES=(jq)

# Packages of the release command: unzip unpacks each package as a player would; Python makes
# each package's bytes depend on its files alone (cmake/reproducible-zip.py); the locales' sources
# give --check-reproducible a German locale of its own.
VG_RELEASE_PACKAGES=(unzip python3 locales)

# Packages of the run command: xprop tells whether a window manager runs on the display.
VG_PLAY_PACKAGES=(x11-utils)

# Packages of the browser edition's build and the play command: Debian's Emscripten, the acorn
# module its JavaScript optimiser loads (from Debian's own folder of Node modules, which the web
# preset puts on NODE_PATH), and Python's http.server to serve the site.
VG_WEB_PACKAGES=(cmake make emscripten node-acorn python3)

# Packages of the browser tests: the two browsers they run in, Chromium and Firefox. The Node
# modules that drive them (puppeteer-core) come from the npm registry through `npm ci`.
VG_WEB_TEST_PACKAGES=(chromium firefox-esr)

# Packages of the screen reader's test of the page (web/tests/orca.test.mjs): Orca with
# pyatspi, speech-dispatcher with a voice, dbus-launch for a D-Bus session, Xvfb as its display
# and xdotool to press keys there. The AT-SPI bus comes with Orca (at-spi2-core).
VG_SCREEN_READER_PACKAGES=(orca speech-dispatcher speech-dispatcher-espeak-ng python3-pyatspi
                           dbus-x11 xvfb xdotool)

# The browser of the web benchmarks, the page's screenshot and the release's check of the site.
VG_WEB_BROWSER_PACKAGES=(chromium)

# Node and npm, from Debian where the machine has none of its own (a Node installed otherwise is
# kept: Debian's npm package would not go with it).
vg_require_node() {
    command -v node >/dev/null 2>&1 || vg_require_packages nodejs || return 1
    command -v npm >/dev/null 2>&1 || vg_require_packages npm
}

# Installs the pinned Node modules of web/ (package-lock.json) unless they are there already.
vg_require_web_modules() {
    vg_require_node || return 1
    if ! (cd web && npm ls --depth=0 >/dev/null 2>&1); then
        (cd web && npm ci --no-audit --no-fund)
    fi
}
