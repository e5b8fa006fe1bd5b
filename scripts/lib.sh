# Shared by scripts/play and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash

VOLLEY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the game need.
VOLLEY_PACKAGES=(cmake ninja-build g++ pkg-config libssl-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
                 nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core python3)

volley_missing_packages() {
    local missing=() package
    for package in "${VOLLEY_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    echo "${missing[@]}"
}

volley_install_packages() {
    local missing
    missing="$(volley_missing_packages)"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ] && ! { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
        echo "volley: cannot install packages without root; run:" >&2
        echo "  sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "volley: installing missing packages: $missing" >&2
    # shellcheck disable=SC2086
    volley_apt_get update -qq && volley_apt_get install -y -qq $missing >&2
}

volley_as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
    else
        echo "volley: needs root for: $*" >&2
        exit 1
    fi
}

# How long to wait for another package install to let go of the package lock, in seconds.
VOLLEY_LOCK_WAIT="${VOLLEY_LOCK_WAIT:-900}"

# volley_apt_get ARGS...: apt-get as root. While another install (unattended-upgrades, a second
# terminal) holds the package lock, apt-get fails at once; this waits for it instead.
volley_apt_get() {
    local said rc waited=0
    said="$(mktemp)"
    while :; do
        rc=0
        volley_as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$said" || rc=$?
        if [ "$rc" = 100 ] && grep -q "Could not get lock" "$said" && [ "$waited" -lt "$VOLLEY_LOCK_WAIT" ]; then
            if [ $((waited % 30)) = 0 ]; then
                local lock holder
                lock="$(grep -o 'Could not get lock [^ ]*' "$said" | head -1 | sed 's/^Could not get lock //; s/\.$//')"
                holder="$(grep -o 'held by process [0-9]* ([^)]*)' "$said" | head -1 || true)"
                echo "volley: another package install holds $lock${holder:+ ($holder)}; waiting" \
                    "(${waited} s so far, at most ${VOLLEY_LOCK_WAIT} s)" >&2
            fi
            sleep 1
            waited=$((waited + 1))
            continue
        fi
        cat "$said" >&2
        rm -f "$said"
        return "$rc"
    done
}

# volley_build PRESET [TARGET...]: configure once, then an incremental build.
volley_build() {
    local preset="$1"
    shift
    cd "$VOLLEY_ROOT" || exit 1
    if [ ! -f "build/$preset/build.ninja" ]; then
        cmake --preset "$preset" >&2 || exit 1
    fi
    if [ "$#" -gt 0 ]; then
        cmake --build --preset "$preset" --target "$@" >&2 || exit 1
    else
        cmake --build --preset "$preset" >&2 || exit 1
    fi
}

# volley_play_arguments ARGS...: the game's arguments for scripts/play in VOLLEY_PLAY_ARGS. With
# no display it runs headless, and with the autoplayer unless the arguments bring their own input
# (nobody is there to touch the screen).
volley_play_arguments() {
    VOLLEY_PLAY_ARGS=("$@")
    [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || return 0
    local arg headless=0 driven=0
    for arg in "$@"; do
        case "$arg" in
        --help | -h) return 0 ;; # only the help, as given: nothing is played
        --headless) headless=1 ;;
        --autoplay | --input) driven=1 ;;
        esac
    done
    [ "$headless" = 0 ] || return 0
    if [ "$driven" = 0 ]; then
        echo "volley: no display found; running headless with the autoplayer" >&2
        VOLLEY_PLAY_ARGS=(--headless --autoplay "$@")
    else
        echo "volley: no display found; running headless" >&2
        VOLLEY_PLAY_ARGS=(--headless "$@")
    fi
}
