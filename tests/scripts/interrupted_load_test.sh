#!/usr/bin/env bash
# An interrupt ends a run stuck in a load. Found with a load that never ended, which ignored
# SIGTERM until killed: the flag was read only between frames. Here the stuck load is an --input
# script on a FIFO nobody writes to, whose open blocks for good.
set -euo pipefail
volley="$1"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/script.json"
failures=0
for signal in TERM INT; do
    rm -f "$work/said"
    "$volley" --headless --verbose --seconds 5 --data-dir "$work/data-$signal" --input "$work/script.json" 2>"$work/said" &
    pid=$!
    # The script is opened right after the first scene's load.
    for _ in $(seq 600); do
        grep -q "scene loaded: Logo" "$work/said" 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.3
    kill -"$signal" "$pid"
    sent=$(date +%s%N)
    # The watchdog gives the run half a second; the rest is room for a busy machine.
    while kill -0 "$pid" 2>/dev/null && [ $(( $(date +%s%N) - sent )) -lt 2000000000 ]; do sleep 0.02; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "SIG$signal: still running 2 s after the signal" >&2
        kill -KILL "$pid"
        failures=$((failures + 1))
    fi
    code=0
    wait "$pid" || code=$?
    pid=""
    echo "SIG$signal: exit code $code after $(( ($(date +%s%N) - sent) / 1000000 )) ms"
    if [ "$code" -ne 0 ]; then
        echo "SIG$signal: exit code $code, wanted 0 as for any interrupted run" >&2
        failures=$((failures + 1))
    fi
done
exit "$failures"
