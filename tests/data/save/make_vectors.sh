#!/usr/bin/env bash
# Builds save containers and storage names with the openssl command line alone, without any of
# the game's code, so that the tests can hold the game to them in both directions. Run it from
# anywhere; it rewrites the files beside it. Needs openssl (3.x, for `openssl kdf`) and xxd.
set -euo pipefail
cd "$(dirname "$0")"

PASSPHRASE="$(cat passphrase.txt)"
IV=000102030405060708090a0b0c0d0e0f
SALT=f0e1d2c3b4a5968778695a4b3c2d1e0f
TAG_LE=014e5a7e5a1c7afc          # the container tag 0xFC7A1C5A7E5A4E01, little-endian

# AES key: PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations), first 32 bytes.
KEY="$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt "pass:$PASSPHRASE" -kdfopt "hexsalt:$SALT" \
       -kdfopt iter:1000 PBKDF2 | tr -d ':\n' | tr 'A-F' 'a-f')"

# A signed 64-bit number as 16 hex digits, little-endian.
le64() { printf '%016x' "$1" | fold -w2 | tac | tr -d '\n'; }

# container PAYLOAD OUT [STORED_LENGTH]: IV | salt | AES-256-CBC(length | tag | payload | SHA-256(payload)).
container() {
    local payload="$1" out="$2" length="${3:-$(stat -c %s "$1")}"
    {
        printf '%s%s' "$(le64 "$length")" "$TAG_LE" | xxd -r -p
        cat "$payload"
        openssl dgst -sha256 -binary "$payload"
    } > inner.tmp
    { printf '%s%s' "$IV" "$SALT" | xxd -r -p; openssl enc -aes-256-cbc -K "$KEY" -iv "$IV" -in inner.tmp; } > "$out"
    rm -f inner.tmp
}

: > payload_empty.bin
printf '\x87\xd6\x12\x00' > payload_int.bin      # 1234567 as int32 little-endian
# One byte more than the copy buffer, pseudo-random (AES-CTR of zeros).
head -c 131073 /dev/zero | openssl enc -aes-128-ctr -K 00000000000000000000000000000000 \
    -iv 00000000000000000000000000000000 > payload_131073.bin

container payload_empty.bin container_empty.bin
container payload_int.bin container_int.bin
container payload_131073.bin container_131073.bin
# Crafted lengths around a valid 4-byte payload: far too large, past int32, negative.
container payload_int.bin crafted_huge_length.bin 4611686018427387904
container payload_int.bin crafted_length_2pow31.bin 2147483648
container payload_int.bin crafted_negative_length.bin -1

# Storage names: Base64 of two-key Triple DES ECB under MD5(pass phrase), letters and digits kept.
DES_KEY="$(printf '%s' "$PASSPHRASE" | openssl dgst -md5 -binary | xxd -p)"
: > names.tsv
for name in "" "Coins" "LevelProgression" "Gold Coins 7" "Ünïcødé"; do
    full="$(printf '%s' "$name" | openssl enc -des-ede -K "$DES_KEY" | openssl base64 -A)"
    printf '%s\t%s\t%s\n' "$name" "$(printf '%s' "$full" | tr -cd 'A-Za-z0-9_-')" "$full" >> names.tsv
done
