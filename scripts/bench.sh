#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure, its value, its goal and whether it is met.
# The rows, with their formats and goals, are those of bench/figures.tsv, in its order; each program
# prints NAME<TAB>VALUE lines, and the table takes its figures from them by name:
#
#   rules    build/native/bench/rules-bench, the rules natively (Google Benchmark): medians of 10
#            repetitions
#   solve    build/native/bench/solve-bench, the search natively (Google Benchmark): one pass over
#            the positions of the recorded and of 100 random battles, and the set-up
#   draw     build/windows/bench/draw-bench, drawBoard of the real main window against one
#            720 x 720 copy, under Wine: medians of 4000 calls each
#   start    build/windows/bench/startup-bench, the game against a bare window under Wine: medians
#            of 20 warm starts each, then 10 s of waiting for input
#   web      web/bench/bench.mjs, the browser edition in headless Chromium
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
    cmake --build --preset native --target rules-bench solve-bench
    cmake --preset windows
    cmake --build --preset windows --target draw-bench startup-bench
} >"$out/build.log" 2>&1 || {
    cat "$out/build.log" >&2
    exit 1
}

echo "bench: the rules (about 30 s)" >&2
# As NAME<TAB>VALUE lines like the other programs': each run's median time in µs, and its counters
# as "RUN items/s" and "RUN presses".
build/native/bench/rules-bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null |
    jq -r '.benchmarks[] | select(.aggregate_name == "median")
           | ([.run_name, .real_time * {ns: 0.001, us: 1, ms: 1000, s: 1e6}[.time_unit]] | @tsv),
             (select(.items_per_second) | [.run_name + " items/s", .items_per_second] | @tsv),
             (select(.presses) | [.run_name + " presses", .presses] | @tsv)' \
        >"$out/rules.tsv"

echo "bench: the search (about a minute)" >&2
# Each run's time in µs as NAME<TAB>VALUE, and each of its counters as "RUN COUNTER".
build/native/bench/solve-bench --benchmark_format=json 2>/dev/null |
    jq -r '.benchmarks[] | .run_name as $run
           | ([$run, .real_time * {ns: 0.001, us: 1, ms: 1000, s: 1e6}[.time_unit]] | @tsv),
             (to_entries[] | select(.key | test("^(positions|line|median_ms|slowest_ms|win_pct|lost_pct|unknown_pct|searched_median|searched_per_s)$"))
              | [$run + " " + .key, .value] | @tsv)' \
        >"$out/solve.tsv"

unset DISPLAY
scripts/wine-session.sh start "$session"
windows_path() { echo "Z:$PWD/$1"; }
echo "bench: drawBoard under Wine (about 15 s)" >&2
scripts/wine-session.sh run "$session" build/windows/bench/draw-bench.exe | tr -d '\r' >"$out/draw.tsv"
echo "bench: start-up and idle under Wine (about a minute)" >&2
scripts/wine-session.sh run "$session" build/windows/bench/startup-bench.exe \
    "$(windows_path build/windows/vellumgard.exe)" \
    "$(windows_path build/windows/bench/bare-window.exe)" | tr -d '\r' >"$out/start.tsv"

# --- The browser edition ---------------------------------------------------------------------------
# web/bench/bench.mjs in headless Chromium: the bytes of a first visit (raw, and gzipped file by
# file with Node's zlib at its default level), navigation to the first picture against a page that
# only paints the same canvas (medians of 20 loads each, each a first visit, alternating which goes
# first) and on a later visit, answered by the service worker from the files it keeps, and a press
# to its picture over the won battle.
web_benchmarks() {
    vg_require_packages "${VG_WEB_PACKAGES[@]}" "${VG_WEB_BROWSER_PACKAGES[@]}"
    vg_require_web_modules >"$out/web-build.log" 2>&1 &&
        cmake --preset web >>"$out/web-build.log" 2>&1 &&
        cmake --build --preset web >>"$out/web-build.log" 2>&1 || {
        cat "$out/web-build.log" >&2
        return 1
    }
    echo "bench: the browser edition in headless Chromium (about 20 s)" >&2
    node web/bench/bench.mjs 20 >"$out/web.tsv"
}
web_benchmarks

# The table of bench/figures.tsv in one pass, every program's NAME<TAB>VALUE lines read first
# (FILE.tsv holds those of program FILE). Every figure first, so that a missing one stops the script
# before the table.
figure_table() {
    awk -F'\t' -v table=bench/figures.tsv '
        function missing(program, name) {
            printf "bench: no figure %s in the output of %s\n", name, program >"/dev/stderr"
            failed = 1
            exit 1
        }
        FILENAME != table {
            program = FILENAME
            sub(/.*\//, "", program)
            sub(/\.tsv$/, "", program)
            value[program, $1] = $2
            next
        }
        /^#/ || NF == 0 { next }
        {
            program = $1
            if (!((program, $2) in value)) missing(program, $2)
            shown = value[program, $2] * $3
            text = $7
            while (match(text, /\{[^}]+\}/)) {
                other = substr(text, RSTART + 1, RLENGTH - 2)
                if (!((program, other) in value)) missing(program, other)
                text = substr(text, 1, RSTART - 1) sprintf("%.0f", value[program, other]) \
                    substr(text, RSTART + RLENGTH)
            }
            met = ""
            if ($5 != "") {
                split($5, goal, " ")
                op = goal[1]
                limit = goal[2] + 0
                ok = op == "<" ? shown < limit : op == "<=" ? shown <= limit : \
                    op == ">" ? shown > limit : shown == limit
                met = ok ? "yes" : "no"
            }
            rows = rows sprintf("| %s | %s | %s | %s |\n", text, sprintf($4, shown), $6, met)
        }
        END {
            if (!failed) printf "%s", rows
        }' "$out"/*.tsv bench/figures.tsv
}
table=$(figure_table)

echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores;" \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r); $(wine --version 2>/dev/null)"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| figure | value | goal | met |"
echo "| --- | ---: | --- | --- |"
echo "$table"
