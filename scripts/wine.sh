# Sourced by the scripts that run the game's Windows executables through Wine.

# Wine for one prefix of the project's own: quiet, no Mono or Gecko installer dialog when the
# prefix is made, and no debugger for a program that crashes (it ends with its exit code at once
# instead of waiting in winedbg).
vg_wine_env() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
}

# Makes the prefix of vg_wine_env once (about 15 s). With a size such as 1280x1024, everything in
# it runs in a Wine virtual desktop of that size. Call with the descriptor of any lock closed for
# the programs it starts: Wine's service processes keep what they inherit.
vg_wine_make_prefix() {
    local desktop=${1:-}
    [ -f "$WINEPREFIX/.vellumgard-ready" ] && return 0
    echo "vellumgard: making the Wine prefix $WINEPREFIX (once, about 15 s)" >&2
    wineboot -i >/dev/null 2>&1
    # Debian's Wine finds its own fonts (Marlett for the caption buttons, Tahoma for the boxes)
    # only in the prefix.
    local fonts=/usr/share/wine/fonts
    if [ -d "$fonts" ]; then
        cp -n "$fonts"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
    if [ -n "$desktop" ]; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f \
            >/dev/null 2>&1
    fi
    # What runs now was started before these settings; the next start reads them.
    wineserver -w
    touch "$WINEPREFIX/.vellumgard-ready"
}
