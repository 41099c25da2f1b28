#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure, its value, its goal and whether it is met.
#
#   rules    build/native/bench/rules-bench, the rules natively (Google Benchmark): medians of 10
#            repetitions
#   window   build/windows/bench/draw-bench, drawBoard of the real main window against one
#            720 x 720 copy, under Wine: medians of 4000 calls each
#   start    build/windows/bench/startup-bench, the game against a bare window under Wine: medians
#            of 20 warm starts each, then 10 s of waiting for input
#
# Installs what is missing and builds what the benchmarks need first. The Windows benchmarks run in
# a Wine session of their own (build/windows/wine-bench) on a private Xvfb, whatever display is
# set, so that every run sees the same screen. Benchmarks are not tests: nothing here fails on a
# figure; the script fails only when a benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

vg_require_packages "${VG_NATIVE_PACKAGES[@]}" "${VG_WINDOWS_PACKAGES[@]}" "${VG_BENCH_PACKAGES[@]}"

out=$(mktemp -d)
session=$PWD/build/windows/wine-bench
trap 'scripts/wine-session.sh stop "$session"; rm -rf "$out"' EXIT

echo "bench: building" >&2
{
    cmake --preset native
    cmake --build --preset native --target rules-bench
    cmake --preset windows
    cmake --build --preset windows --target draw-bench startup-bench
} >"$out/build.log" 2>&1 || {
    cat "$out/build.log" >&2
    exit 1
}

echo "bench: the rules (about 30 s)" >&2
build/native/bench/rules-bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null |
    jq -r '.benchmarks[] | select(.aggregate_name == "median")
           | [.run_name, .real_time, .time_unit, (.items_per_second // 0), (.presses // 0)] | @tsv' \
        >"$out/rules.tsv"

unset DISPLAY
scripts/wine-session.sh start "$session"
windows_path() { echo "Z:$PWD/$1"; }
echo "bench: drawBoard under Wine (about 15 s)" >&2
scripts/wine-session.sh run "$session" build/windows/bench/draw-bench.exe | tr -d '\r' >"$out/draw.tsv"
echo "bench: start-up and idle under Wine (about a minute)" >&2
scripts/wine-session.sh run "$session" build/windows/bench/startup-bench.exe \
    "$(windows_path build/windows/vellumgard.exe)" \
    "$(windows_path build/windows/bench/bare-window.exe)" | tr -d '\r' >"$out/start.tsv"

# The value of figure $2 in file $1 (NAME<TAB>VALUE lines).
figure() {
    awk -F'\t' -v name="$2" '$1 == name { print $2; found = 1 } END { exit !found }' "$out/$1" || {
        echo "bench: no figure $2 in the output of $1" >&2
        return 1
    }
}
# Field $2 of rules benchmark $1; without $2 its median time in microseconds.
rule() {
    awk -F'\t' -v name="$1" -v field="${2:-}" '
        $1 == name && !found {
            found = 1
            scale = $3 == "ns" ? 0.001 : $3 == "ms" ? 1000 : $3 == "s" ? 1e6 : 1
            print field != "" ? $field : $2 * scale
        }
        END { exit !found }' "$out/rules.tsv" || {
        echo "bench: no benchmark $1 in the output of rules-bench" >&2
        return 1
    }
}
# Whether "VALUE OP LIMIT" holds: yes or no.
holds() {
    awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
        ok = op == "<" ? v < l : op == "<=" ? v <= l : op == ">" ? v > l : v == l
        print ok ? "yes" : "no"
    }'
}
fmt() { awk -v v="$1" -v f="$2" 'BEGIN { printf f, v }'; }
row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "${3:-}" "${4:-}"; }

# Every figure first, so that a missing one stops the script before the table.
enemy=$(rule BM_ClickThroughTheEnemyPhase/manual_time)
sim=$(rule BM_SimLongScript 4)
sim=$(awk -v v="$sim" 'BEGIN { print v / 1e6 }')
endTurn=$(rule BM_EndTurn)
attackLabels=(plain statSap regen counterAttack pushBack "pushBack, blocked")
attacks=()
for i in "${!attackLabels[@]}"; do
    attacks+=("$(rule "BM_ResolveAttack/$i/manual_time")")
done
battle=$(rule BM_WholeBattle/manual_time)
presses=$(rule BM_WholeBattle/manual_time 5)
draw=$(figure draw.tsv drawBoard_us)
copy=$(figure draw.tsv copy720_us)
drawRatio=$(figure draw.tsv ratio)
fill=$(figure draw.tsv fill_us)
tileCopy=$(figure draw.tsv tileCopy_us)
invalidate=$(figure draw.tsv invalidate_us)
startGame=$(figure start.tsv startGame_ms)
startBare=$(figure start.tsv startBare_ms)
startRatio=$(figure start.tsv startRatio)
peakGame=$(figure start.tsv peakGame_MB)
peakBare=$(figure start.tsv peakBare_MB)
peakAbove=$(figure start.tsv peakAbove_MB)
idleSeconds=$(fmt "$(figure start.tsv idle_s)" %.0f)
idleGame=$(figure start.tsv idleCpuGame_ms)
idleBare=$(figure start.tsv idleCpuBare_ms)

echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores;" \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r); $(wine --version 2>/dev/null)"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
row figure value goal met
row --- ---: --- ---
row "rules: enemy phase after a click (eight computer turns)" "$(fmt "$enemy" '%.2f µs')" "< 2 µs" \
    "$(holds "$enemy" '<' 2)"
row "rules: sim commands per second" "$(fmt "$sim" '%.2f M/s')" "> 1 M/s" "$(holds "$sim" '>' 1)"
row "rules: endTurn" "$(fmt "$endTurn" '%.3f µs')"
for i in "${!attackLabels[@]}"; do
    row "rules: resolveAttack, ${attackLabels[$i]}" "$(fmt "${attacks[$i]}" '%.3f µs')"
done
row "rules: whole won battle, $(fmt "$presses" %.0f) presses" "$(fmt "$battle" '%.1f µs')"
row "window: drawBoard, the battle as it starts" "$(fmt "$draw" '%.0f µs')"
row "window: one 720 × 720 copy between memory DCs" "$(fmt "$copy" '%.0f µs')"
row "window: drawBoard / copy" "$(fmt "$drawRatio" %.2f)" "≤ 2.6" "$(holds "$drawRatio" '<=' 2.6)"
row "window, part of drawBoard: the grass fill" "$(fmt "$fill" '%.0f µs')"
row "window, part of drawBoard: one image's copy" "$(fmt "$tileCopy" '%.1f µs')"
row "window, part of drawBoard: the invalidation" "$(fmt "$invalidate" '%.0f µs')"
row "start: Vellumgard, process start to first picture" "$(fmt "$startGame" '%.0f ms')"
row "start: bare window, process start to first picture" "$(fmt "$startBare" '%.0f ms')"
row "start: Vellumgard / bare window" "$(fmt "$startRatio" %.2f)" "≤ 1.25" \
    "$(holds "$startRatio" '<=' 1.25)"
row "memory: peak working set, Vellumgard" "$(fmt "$peakGame" '%.1f MB')"
row "memory: peak working set, bare window" "$(fmt "$peakBare" '%.1f MB')"
row "memory: Vellumgard above the bare window" "$(fmt "$peakAbove" '%.1f MB')" "≤ 8 MB" \
    "$(holds "$peakAbove" '<=' 8)"
row "idle: Vellumgard's CPU time over ${idleSeconds} s without input" "$(fmt "$idleGame" '%.0f ms')" \
    "none measurable" "$(holds "$idleGame" '==' 0)"
row "idle: bare window's CPU time over ${idleSeconds} s without input" "$(fmt "$idleBare" '%.0f ms')"

# --- The browser edition ---------------------------------------------------------------------------
# web/bench/bench.mjs in headless Chromium, its rows at the end of the table: the bytes of a first
# visit (raw, and gzipped file by file with Node's zlib at its default level), navigation to the
# first picture against a page that only paints the same canvas (medians of 20 loads each, each a
# first visit, alternating which goes first), a press to its picture and to the end of its command
# with the layer and panels up to date over the won battle, and the forecast as the pointer moves.
web_benchmarks() {
    vg_require_packages "${VG_WEB_PACKAGES[@]}" "${VG_WEB_TEST_PACKAGES[@]}"
    vg_require_web_modules >"$out/web-build.log" 2>&1 &&
        cmake --preset web >>"$out/web-build.log" 2>&1 &&
        cmake --build --preset web >>"$out/web-build.log" 2>&1 || {
        cat "$out/web-build.log" >&2
        return 1
    }
    echo "bench: the browser edition in headless Chromium (about 20 s)" >&2
    node web/bench/bench.mjs 20 >"$out/web.tsv"

    local files raw gzip startGame startPlain startRatio presses pictureFirst press pressPicture
    local startPanels settledPresses settled forecasts forecast hover battles
    files=$(figure web.tsv firstVisitFiles)
    raw=$(figure web.tsv firstVisitRaw_KB)
    gzip=$(figure web.tsv firstVisitGzip_KB)
    startGame=$(figure web.tsv startGame_ms)
    startPlain=$(figure web.tsv startPlain_ms)
    startRatio=$(figure web.tsv startRatio)
    presses=$(figure web.tsv presses)
    pictureFirst=$(figure web.tsv pressesPictureFirst)
    press=$(figure web.tsv pressMedian_ms)
    pressPicture=$(figure web.tsv pressPictureFirstMedian_ms)
    startPanels=$(figure web.tsv startGamePanels_ms)
    battles=$(figure web.tsv battles)
    settledPresses=$(figure web.tsv pressesSettled)
    settled=$(figure web.tsv pressSettledMedian_ms)
    forecasts=$(figure web.tsv forecasts)
    forecast=$(figure web.tsv forecastMedian_ms)
    hover=$(figure web.tsv hoverMedian_ms)

    row "web: first visit, $files files, raw" "$(fmt "$raw" '%.1f KB')"
    row "web: first visit, gzip" "$(fmt "$gzip" '%.1f KB')" "≤ 200 KB" "$(holds "$gzip" '<=' 200)"
    row "web: navigation to the first picture, Vellumgard" "$(fmt "$startGame" '%.1f ms')"
    row "web: navigation to the first picture, a page that paints its canvas once" \
        "$(fmt "$startPlain" '%.1f ms')"
    row "web: Vellumgard / plain page" "$(fmt "$startRatio" %.2f)" "≤ 2" \
        "$(holds "$startRatio" '<=' 2)"
    row "web: navigation to the first picture with its layer and panels" \
        "$(fmt "$startPanels" '%.1f ms')"
    row "web: press to its picture, median over $presses presses ($battles won battles)" \
        "$(fmt "$press" '%.2f ms')" "< 2 ms" "$(holds "$press" '<' 2)"
    row "web: the same over the $pictureFirst presses whose picture comes before any dialog" \
        "$(fmt "$pressPicture" '%.2f ms')"
    local label="web: press to the end of its command, layer and panels up to date"
    row "$label, median over the $settledPresses presses without a dialog" \
        "$(fmt "$settled" '%.2f ms')" "< 2 ms" "$(holds "$settled" '<' 2)"
    row "web: forecast as the pointer moves, median over $forecasts squares" \
        "$(fmt "$forecast" '%.3f ms')" "< 0.2 ms" "$(holds "$forecast" '<' 0.2)"
    row "web: the page's answer to the pointer on a new square (forecast, layer, panel)" \
        "$(fmt "$hover" '%.2f ms')"
}
web_benchmarks
