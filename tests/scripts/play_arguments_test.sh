#!/usr/bin/env bash
# What scripts/play hands the game, with and without a display. Found by running it on a machine
# without one: it ran headless with nobody to start the level, which was then lost by itself.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
failures=0
check() { # DISPLAY WANTED ARGS...
    local display="$1" wanted="$2"
    shift 2
    DISPLAY="$display" WAYLAND_DISPLAY="" volley_play_arguments "$@" 2>/dev/null
    local got="${VOLLEY_PLAY_ARGS[*]}"
    if [ "$got" != "$wanted" ]; then
        echo "display '$display', arguments '$*': got '$got', wanted '$wanted'" >&2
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
[ "$failures" = 0 ]
