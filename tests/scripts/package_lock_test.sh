#!/usr/bin/env bash
# The installer waits while another install holds the package lock, instead of giving up at once.
# A stand-in apt-get fails as Debian's does while a stand-in lock file is held.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
volley_as_root() { "$@"; }
work="$(mktemp -d)"
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<FAKE
#!/usr/bin/env bash
if [ "\${FAKE_FAILS:-}" = other ]; then echo "E: Unable to locate package nosuch" >&2; exit 100; fi
if ! flock -n "$work/lock-frontend" true; then
    echo "E: Could not get lock $work/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock ($work/lock-frontend), is another process using it?" >&2
    exit 100
fi
echo "ran: \$*" >&2
FAKE
chmod +x "$work/bin/apt-get"
export PATH="$work/bin:$PATH"
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }
# hold SECONDS: another install holding the lock; the sleep itself keeps it, so one kill frees it.
hold() {
    (exec 9>"$work/lock-frontend" && flock 9 && exec sleep "$1") &
    holder=$!
    sleep 0.2
}

# Another install holds the lock for 2 s: it waits, says so, then runs.
hold 2
started=$SECONDS
if volley_apt_get install -y cmake 2>"$work/said"; then
    grep -q "another package install holds $work/lock-frontend (held by process 4242 (apt-get)); waiting" \
        "$work/said" || fail "no waiting message: $(cat "$work/said")"
    grep -q "ran: install -y cmake" "$work/said" || fail "apt-get did not run after the wait: $(cat "$work/said")"
    grep -q "Could not get lock" "$work/said" && fail "the lock error was shown though the install went on"
    [ $((SECONDS - started)) -ge 1 ] || fail "did not wait for the lock"
else
    fail "gave up while the lock was held for 2 s: $(cat "$work/said")"
fi
wait "$holder" || true
holder=""

# The lock held past the limit: apt-get's own error and its exit status.
hold 30
rc=0
VOLLEY_LOCK_WAIT=1 volley_apt_get update 2>"$work/said" || rc=$?
[ "$rc" = 100 ] || fail "a lock held past the limit: status $rc, wanted 100"
grep -q "Could not get lock" "$work/said" || fail "a lock held past the limit: apt-get's error not shown"
kill "$holder"
holder=""

# Any other failure is reported at once, not waited on.
started=$SECONDS
rc=0
FAKE_FAILS=other volley_apt_get install nosuch 2>"$work/said" || rc=$?
[ "$rc" = 100 ] || fail "another failure: status $rc, wanted 100"
grep -q "Unable to locate package nosuch" "$work/said" || fail "another failure: its error not shown"
grep -q "waiting" "$work/said" && fail "waited on a failure that is not the lock"
[ $((SECONDS - started)) -lt 2 ] || fail "another failure took $((SECONDS - started)) s"
[ "$failures" = 0 ]
