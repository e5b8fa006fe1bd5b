#!/usr/bin/env bash
# The addresses scripts/web prints for a server on every interface: the machine's own, which a
# phone on the network can open, never 0.0.0.0 or loopback, and a QR code of the first. A
# stand-in `ip` gives the machine's addresses, so no network is needed.
set -euo pipefail
web="$(dirname "$0")/../../scripts/web"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/ip" <<'FAKE'
#!/usr/bin/env bash
case "$*" in
"-o -4 route get"*) echo "192.0.2.1 via 10.1.2.1 dev wlan0 src 10.1.2.34 uid 0" ;;
"-o -6 route get"*) exit 2 ;; # no IPv6 route
"-o -4 addr show scope global")
    echo '3: docker0    inet 172.17.0.1/16 brd 172.17.255.255 scope global docker0\       valid_lft forever'
    echo '4: wlan0    inet 10.1.2.34/24 brd 10.1.2.255 scope global dynamic wlan0\       valid_lft 3600sec' ;;
"-o -6 addr show scope global")
    echo '4: wlan0    inet6 fd00::22/64 scope global dynamic \       valid_lft forever'
    echo '4: wlan0    inet6 fd00::99/64 scope global tentative \       valid_lft forever' ;;
*) echo "unexpected: ip $*" >&2; exit 1 ;;
esac
FAKE
chmod +x "$work/bin/ip"
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }
shown() { PATH="$work/bin:$PATH" bash "$web" --host "$1" --port 8123 --print-address; }

# host, the addresses wanted in order
while read -r host wanted; do
    said="$(shown "$host")" || { fail "--host $host: failed"; continue; }
    got="$(grep -o 'http://[^ ]*' <<<"$said" | awk '!seen[$0]++' | tr '\n' ' ')"
    [ "$got" = "$wanted " ] || fail "--host $host: addresses '$got', wanted '$wanted'"
    grep -q -e '0\.0\.0\.0' -e '127\.0\.0\.1' -e '\[::1\]' -e '\[::\]' <<<"$said" &&
        fail "--host $host: an address no phone opens: $said"
done <<'CASES'
0.0.0.0 http://10.1.2.34:8123/ http://172.17.0.1:8123/
10.1.2.34 http://10.1.2.34:8123/
CASES

# A QR code of the first address, as qrencode draws it, when qrencode is there.
if command -v qrencode >/dev/null 2>&1; then
    said="$(shown 0.0.0.0)"
    code="$(qrencode -t UTF8 -m 2 "http://10.1.2.34:8123/")"
    [[ "$said" == *"$code"* ]] || fail "no QR code of http://10.1.2.34:8123/ in: $said"
    [ "$(grep -c '█' <<<"$said")" -ge 10 ] || fail "the QR block is missing: $said"
else
    grep -q "install qrencode" <<<"$(shown 0.0.0.0)" || fail "no word that qrencode is missing"
fi

# Loopback is for this machine alone: its address, and no QR code.
said="$(shown 127.0.0.1)"
[ "$said" = "volley: serving http://127.0.0.1:8123/ (Ctrl-C stops)" ] || fail "--host 127.0.0.1 said: $said"

# With no network address there is nothing for a phone; said so, and this machine's address.
cat >"$work/bin/ip" <<'FAKE'
#!/usr/bin/env bash
case "$*" in *route*) exit 2 ;; *) echo '1: lo    inet 127.0.0.1/8 scope host lo' ;; esac
FAKE
said="$(shown 0.0.0.0)"
grep -q "no network address a phone can reach" <<<"$said" || fail "no network address, said: $said"
[ "$failures" = 0 ]
