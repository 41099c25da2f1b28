#!/usr/bin/env bash
# The Wine session of one build: a Wine prefix of its own and, where no X display is set, one
# Xvfb that every Windows process of the session shares.
#
#   wine-session.sh run SESSION EXE [ARGS...]   runs EXE through Wine (starting the session)
#   wine-session.sh start SESSION               makes the prefix (once) and starts the session
#   wine-session.sh stop SESSION                ends the session's wineserver and its Xvfb
#
# The prefix uses a Wine virtual desktop of 1280 x 1024: every test then sees the same screen,
# whatever display it runs on, and no window manager is needed (without one, Wine waits two
# seconds for each window it hides, such as every message box that closes).
set -euo pipefail

usage() {
    echo "usage: wine-session.sh run SESSION EXE [ARGS...] | start SESSION | stop SESSION" >&2
    exit 2
}
[ $# -ge 2 ] || usage
command=$1
session=$(realpath -m "$2")  # Wine takes only absolute prefix paths
shift 2

prefix=$session/prefix
source "$(dirname "$0")/wine.sh"
vg_wine_env "$prefix"

xvfb_alive() {
    [ -f "$session/xvfb.pid" ] && kill -0 "$(cat "$session/xvfb.pid")" 2>/dev/null
}

session_live() {
    [ -f "$prefix/.vellumgard-ready" ] && [ -f "$session/display" ] &&
        { [ ! -f "$session/xvfb.pid" ] || xvfb_alive; }
}

start_xvfb() {
    rm -f "$session/display-number"
    # Detached and with no descriptor of ours, so that neither ctest nor the caller waits for it.
    setsid Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp \
        8>"$session/display-number" </dev/null >"$session/xvfb.log" 2>&1 9>&- &
    echo $! >"$session/xvfb.pid"
    local waited=0
    until [ -s "$session/display-number" ]; do
        if ! xvfb_alive || [ $waited -ge 100 ]; then
            echo "wine-session: Xvfb did not start (see $session/xvfb.log)" >&2
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    echo ":$(tr -d '[:space:]' <"$session/display-number")" >"$session/display"
}

start_session() {
    mkdir -p "$session"
    exec 9>"$session/lock"
    flock 9
    if ! session_live; then
        rm -f "$session/display"
        if [ -n "${DISPLAY:-}" ]; then
            echo "$DISPLAY" >"$session/display"
        else
            start_xvfb
        fi
    fi
    DISPLAY=$(cat "$session/display")
    export DISPLAY
    vg_wine_make_prefix 1280x1024 9>&-
    # One wineserver for the whole session rather than one per test, and its service processes
    # started now: they keep the standard error of the process that starts them for as long as
    # the server runs, and a test's would keep ctest waiting for its end.
    wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    exec 9>&-
}

stop_session() {
    [ -d "$session" ] || return 0
    if [ -d "$prefix" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if xvfb_alive; then
        kill "$(cat "$session/xvfb.pid")"
    fi
    rm -f "$session/xvfb.pid" "$session/display" "$session/display-number"
}

case $command in
run)
    [ $# -ge 1 ] || usage
    if session_live; then
        DISPLAY=$(cat "$session/display")
        export DISPLAY
    else
        start_session
    fi
    status=0
    wine "$@" || status=$?
    if [ $status -ne 0 ]; then
        # Says which program failed how, also when it printed nothing (a crash before main).
        echo "wine-session: $1 ended with status $status" >&2
    fi
    exit $status
    ;;
start) start_session ;;
stop) stop_session ;;
*) usage ;;
esac
