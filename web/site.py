#!/usr/bin/env python3
"""Writes the site folder: only the app's files, each with gzip and brotli copies where they are
smaller, and the service worker that keeps this build for offline play.

    web/site.py APP_DIR OUT_DIR     (APP_DIR: build/web/app, where the web build links the game)
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent
# From the build folder, then from web/; the service worker is written last.
BUILT = ["index.html", "volley.js", "volley.wasm", "volley.data"]
SOURCES = ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
WORKER = "sw.js"
# Already compressed: no copies.
STORED = {".png"}


def fail(message):
    print(f"volley: {message}", file=sys.stderr)
    sys.exit(1)


def compress(path):
    """The .gz and .br copies of path, each kept only where it is smaller than the file."""
    # VOLLEY_SITE_QUICK=1: quicker, larger copies, for the tests' throwaway sites.
    quick = os.environ.get("VOLLEY_SITE_QUICK") == "1"
    for suffix, command in ((".gz", ["gzip", "-1" if quick else "-9", "-n", "-c"]),
                            (".br", ["brotli", "-q", "4" if quick else "11", "-c"])):
        copy = path.with_name(path.name + suffix)
        with open(path, "rb") as source, open(copy, "wb") as out:
            subprocess.run(command, stdin=source, stdout=out, check=True)
        if copy.stat().st_size >= path.stat().st_size:
            copy.unlink()


def main():
    if len(sys.argv) != 3:
        fail("usage: web/site.py APP_DIR OUT_DIR")
    app, out = Path(sys.argv[1]), Path(sys.argv[2])
    for tool in ("gzip", "brotli"):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing (install the Debian package {tool})")
    files = [(app / name, name) for name in BUILT] + [(WEB / name, Path(name).name) for name in SOURCES]
    for source, _ in files:
        if not source.is_file():
            fail(f"{source} is missing (build with scripts/web --build-only first)")
    if out.exists() and not out.is_dir():
        fail(f"{out} is not a folder")
    # Replaced whole: only a folder holding nothing but an earlier site's files.
    ours = {name + suffix for _, name in files for suffix in ("", ".gz", ".br")} | {WORKER, WORKER + ".gz", WORKER + ".br"}
    if out.is_dir():
        strangers = sorted(entry.name for entry in out.iterdir() if entry.name not in ours or not entry.is_file())
        if strangers:
            fail(f"{out} holds files that are not the site's ({', '.join(strangers[:3])}): give an empty or new folder")
    template = (WEB / WORKER).read_text()
    build, hashes = hashlib.sha256(template.encode()), {}
    for source, name in files:
        hashes[name] = hashlib.sha256(source.read_bytes()).hexdigest()
        build.update(f"{name} {hashes[name]}\n".encode())
    # Brotli's best takes seconds: an unchanged build keeps its site.
    worker_now = out / WORKER
    if worker_now.is_file() and f'const BUILD = "{build.hexdigest()[:16]}";' in worker_now.read_text():
        return
    # A fresh folder beside the old one, swapped in whole, so a host never serves half of each.
    out = out.resolve()
    out.parent.mkdir(parents=True, exist_ok=True)
    staging = out.with_name(out.name + ".new")
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir()
    for source, name in files:
        shutil.copyfile(source, staging / name)
    names = list(hashes)
    worker = template.replace("@BUILD@", build.hexdigest()[:16]).replace("@FILES@", json.dumps(hashes, indent=4))
    (staging / WORKER).write_text(worker)
    for name in names + [WORKER]:
        if Path(name).suffix not in STORED:
            compress(staging / name)
    old = out.with_name(out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if out.exists():
        os.rename(out, old)
    os.rename(staging, out)
    shutil.rmtree(old, ignore_errors=True)
    print(f"volley: site written to {out} (build {build.hexdigest()[:16]})", file=sys.stderr)


if __name__ == "__main__":
    main()
