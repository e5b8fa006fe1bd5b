#!/usr/bin/env python3
"""Writes the seed corpora of the data, play, script, prefs, names, cli and savecli fuzz targets
from the game's assets, the tests' data and a few hand-made edge cases (what each input means:
the *FuzzInput.h headers). Run from anywhere; it replaces only the seed-* files, so inputs the
fuzzer found and someone copied in stay."""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
ASSETS = ROOT / "assets"
TESTS = ROOT / "tests" / "data"


def write(target, seeds):
    out = HERE / "corpus" / target
    out.mkdir(parents=True, exist_ok=True)
    for old in list(out.glob("seed-*")) + list(out.glob("find-*")):
        old.unlink()
    for name, data in seeds.items():
        prefix = "" if name.startswith("find-") else "seed-"
        (out / (prefix + name)).write_bytes(data if isinstance(data, bytes) else data.encode())


def lines(*args):
    return "".join(arg + "\n" for arg in args)


# data: byte 0 picks the kind of file.
data = {}
for scene in ["Logo", "Loading", "Level_01", "demos/Pools", "demos/Events"]:
    data["scene-" + scene.replace("/", "-")] = b"S" + (ASSETS / "scenes" / (scene + ".json")).read_bytes()
for template in sorted((ASSETS / "templates").glob("*.json")):
    if template.stem != "GameCanvas":  # 31 kB: Level_01 reaches it anyway
        data["template-" + template.stem] = b"T" + template.read_bytes()
for asset in ["ArcherType", "Coins", "ExplosiveArrow", "LevelProgress", "animators/archer",
              "events/DemoPressed", "materials/Wall"]:
    data["asset-" + asset.replace("/", "-")] = b"A" + (ASSETS / "data" / (asset + ".json")).read_bytes()
data["build"] = b"B" + (ASSETS / "build.json").read_bytes()
data["physics"] = b"P" + (ASSETS / "physics.json").read_bytes()
data.update({
    "scene-self-reference": 'S{"nodes": [{"name": "A", "components": [{"type": "HealthComponent"}], '
                            '"children": [{"template": "Fuzz"}]}]}',
    "scene-bad-path": 'S{"nodes": [{"name": "a/b"}, {"name": "c", "layer": "Nowhere"}]}',
    "template-contains-itself": 'T{"name": "Loop", "children": [{"template": "Fuzz"}]}',
    "template-quaternion": 'T{"rotation": [0, 0, 0, 1], "scale": [1e38, -0.0, 5e-324]}',
    "asset-unknown-type": 'A{"type": "NoSuchType", "x": 1}',
    "asset-wrong-field": 'A{"type": "CharacterTypeDefaults", "maxHealth": "lots"}',
    "build-too-many-layers": "B" + json.dumps({"scenes": [], "layers": ["L%d" % i for i in range(33)]}),
    "build-escape": 'B{"scenes": ["../outside.json", "/etc/passwd"]}',
    # Faults found: an nlohmann out_of_range error escaped the loaders instead of a DataError.
    "find-number-overflow": 'S{"nodes": [{"position": [1e999, 0, 0]}]}',
    "physics-unknown-layer": 'P{"gravity": [0, -1e39, 0], "ignore": [["Default", "Nowhere"]]}',
})
write("data", data)

# play: byte 0 the kind of file replaced, byte 1 the level played ('0' is level 1); templates
# and data assets name their file on the first line. Every level as shipped, and the files a
# level's play reads most.
play = {}
for level in range(1, 11):
    play["level-%02d" % level] = b"S" + str(level - 1).encode() + (ASSETS / "scenes" / ("Level_%02d.json" % level)).read_bytes()
for kind, level, name in [("T", 0, "Archer"), ("T", 1, "RangedEnemy"), ("T", 3, "BruteEnemy"), ("T", 0, "Arrow"),
                          ("T", 1, "PowerUpPickup"), ("A", 1, "ArcherType"), ("A", 1, "RangedType"),
                          ("A", 0, "MeleeType"), ("A", 3, "BruteType"), ("A", 2, "Difficulty"),
                          ("A", 0, "LevelProgress"), ("A", 1, "ExplosiveArrow")]:
    folder = "templates" if kind == "T" else "data"
    play[("template-" if kind == "T" else "asset-") + name] = (
        (kind + str(level) + name + "\n").encode() + (ASSETS / folder / (name + ".json")).read_bytes())
write("play", play)

# script: the text of an input script.
script = {"retry-after-loss": (TESTS / "input" / "retry-after-loss.json").read_bytes()}
script.update({
    "all-kinds": json.dumps({"source": "touch", "events": [
        {"t": 0.5, "down": [270, 300]}, {"t": 0.6, "move": [270, 500]}, {"t": 2.0, "up": [270, 500]},
        {"t": 3.0, "drag": {"from": [270, 300], "to": [400, 300], "duration": 1.5, "steps": 30}}]}),
    "drag-default-steps": '{"events": [{"t": 1, "drag": {"from": [0, 0], "to": [9, 9], "duration": 2}}]}',
    "drag-zero": '{"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 0, "steps": 100000}}]}',
    "two-kinds": '{"events": [{"t": 0, "down": [1, 2], "up": [1, 2]}]}',
    "bad-numbers": '{"source": "pen", "events": [{"t": -1, "down": [1, 2]}]}',
    "huge-time": '{"events": [{"t": 1.7e308, "move": [3.4e38, -3.4e38]}]}',
    "not-object": "[1, 2, 3]",
    # Faults found: an escaping out_of_range error, coordinates beyond a float, a drag whose
    # end time or span overflows, and a long drag that expanded to a step per 1/60 s.
    "find-number-overflow": '{"events": [{"t": 0, "down": [1e999, 2]}]}',
    "find-float-overflow": '{"events": [{"t": 0, "move": [3.4e38, -3.5e38]}]}',
    "find-end-overflow": '{"events": [{"t": 1.7e308, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1.7e308}}]}',
    "find-span-overflow": '{"events": [{"t": 0, "drag": {"from": [-3e38, 0], "to": [3e38, 0]}}]}',
    "find-long-drag": '{"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1e6}}]}',
})
write("script", script)

# prefs: the bytes of the preferences file.
write("prefs", {
    "level": '{\n  "CurrentLevel": 3\n}\n',
    "mixed": '{"CurrentLevel": 2147483647, "Low": -2147483648, "Big": 2147483648, "F": 1.5, '
             '"S": "x", "N": null, "O": {"a": [1, 2]}, "B": true}',
    "duplicate": '{"CurrentLevel": 1, "CurrentLevel": "two"}',
    "empty-file": "",
    "empty-object": "{}",
    "array": "[1]",
    "truncated": '{"CurrentLevel": 4',
    "bad-utf8": b'{"Level\xff": 1}',
    "bom": b'\xef\xbb\xbf{"CurrentLevel": 5}',
    "probe": '{"FuzzProbe": "kept?", "unicode \\u00e9": 1e308}',
})

# names: first line the key text, the rest the name (and the text to decrypt).
passphrase = (TESTS / "save" / "passphrase.txt").read_text().strip()
names = {
    "coins": passphrase + "\nCoins",
    "empty-name": passphrase + "\n",
    "empty-key": "\nCoins",
    "no-newline": "LevelProgress",
    "seven": "key\n1234567",
    "eight": "key\n12345678",
    "unicode": "kéy\nΜονάδες ☃",
    "binary": b"k\x00y\n\xff\xfe\x00\x01name",
    "base64": "key\nAAAAAAAAAAA=",
    "bad-base64": "key\n*==*",
}
for row, line in enumerate((TESTS / "save" / "names.tsv").read_text().splitlines()[:4]):
    names["vector-%d" % row] = passphrase + "\n" + line.split("\t")[0]
write("names", names)

# cli: the command line of volley, one argument per line.
write("cli", {
    "headless": lines("--headless", "--seconds", "3", "--data-dir", "/tmp/volley-cli"),
    "level": lines("--headless", "--seconds", "3", "--level", "12", "--verbose"),
    "autoplay": lines("--headless", "--autoplay", "--seconds", "120", "--seed", "7"),
    "screenshot": lines("--screenshot", "out.png", "--at", "2.5", "--assets", "assets"),
    "input": lines("--input", "tests/data/input/retry-after-loss.json", "--seconds", "60"),
    "scene": lines("--scene", "Pools", "--help", "-h"),
    "scene-path": lines("--scene", "../scenes/Logo"),
    "bad-values": lines("--seconds", "soon", "--level", "twelve"),
    "limits": lines("--level", "-2147483648", "--seed", "9223372036854775807", "--seconds", "1e308"),
    "overflow": lines("--level", "2147483648", "--seed", "-1", "--seconds", "nan", "--at", "inf"),
    "missing-value": lines("--headless", "--data-dir"),
    "empty-values": lines("--data-dir", "", "--input", "", "--screenshot", ""),
    "at-alone": lines("--at", "1"),
    "unknown": lines("--bogus"),
})

# savecli: the command line of volley-save.
write("savecli", {
    "help": lines("--help"),
    "name": lines("name", "Coins"),
    "show": lines("--data-dir", "/tmp/d", "show", "container_int.bin"),
    "encrypt": lines("encrypt", "in", "out"),
    "decrypt-equals": lines("--data-dir=/tmp/d", "decrypt", "in", "out"),
    "dashdash": lines("--", "--help", "x"),
    "no-command": "",
    "unknown-command": lines("open", "x"),
    "wrong-count": lines("encrypt", "only-one"),
    "unknown-option": lines("--force", "show", "x"),
    "missing-dir": lines("name", "Coins", "--data-dir"),
    "empty-dir": lines("--data-dir=", "name", "x"),
    "dash": lines("-", "show", "-"),
})
