#!/usr/bin/env bash
# What scripts/play hands the game, with and without a display. Found by running it on a machine
# without one: it ran headless with nobody to start the level, which was then lost by itself.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
failures=0
said="$(mktemp)"
trap 'rm -f "$said"' EXIT
check() { # DISPLAY WANTED ARGS...
    local display="$1" wanted="$2"
    shift 2
    DISPLAY="$display" WAYLAND_DISPLAY="" volley_play_arguments "$@" 2>"$said"
    local got="${VOLLEY_PLAY_ARGS[*]}"
    if [ "$got" != "$wanted" ]; then
        echo "display '$display', arguments '$*': got '$got', wanted '$wanted'" >&2
        failures=$((failures + 1))
    fi
}
# The help alone, without a word about the display before it.
quiet() { # ARGS...
    check "" "$*" "$@"
    if [ -s "$said" ]; then
        echo "arguments '$*' without a display: said '$(cat "$said")', wanted nothing" >&2
        failures=$((failures + 1))
    fi
}
check ""   "--headless --autoplay"                         # nothing given: the game plays itself
check ""   "--headless --autoplay --level 2 --seconds 60"  --level 2 --seconds 60
check ""   "--headless --input drag.json"                  --input drag.json
check ""   "--headless --autoplay"                         --autoplay
check ""   "--headless --seconds 3"                        --headless --seconds 3
check ":0" ""                                              # a window, as given
check ":0" "--level 3"                                     --level 3
quiet --help
quiet -h
quiet --scene Pools --help
[ "$failures" = 0 ]
