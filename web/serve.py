#!/usr/bin/env python3
"""Serves a site folder written by web/site.py, and nothing else: only the files at its top
level answer (no listing, no other path), each as its brotli or gzip copy where the browser
accepts it.

    web/serve.py SITE_DIR HOST PORT [SCRIPT]   (PORT 0: a free one; the line it prints has the bound
                                            one; SCRIPT: scripts/web, which prints the addresses)
"""
import hashlib
import http.server
import socket
import subprocess
import sys
from pathlib import Path

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png"}
# Best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed, refused, star = set(), set(), False
    for part in (header or "").split(","):
        coding, *params = [piece.strip() for piece in part.split(";")]
        q = 1.0
        for param in params:
            if param.lower().startswith("q="):
                try:
                    q = float(param[2:])
                except ValueError:
                    q = 0.0
        coding = coding.lower()
        if coding == "*":
            star = q > 0
        elif q > 0:
            allowed.add(coding)
        else:
            refused.add(coding)
    if star:
        allowed |= {coding for coding, _ in ENCODINGS} - refused
    return allowed


def main():
    site, host, port = Path(sys.argv[1]).resolve(), sys.argv[2], int(sys.argv[3])
    if not (site / "index.html").is_file():
        sys.exit(f"volley: {site} holds no index.html (write it with scripts/web --site)")

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            name = "index.html" if path == "/" else path[1:]
            # Only a plain name in the folder, never a copy asked for by its own name.
            if ("/" in name or "\\" in name or name.startswith(".") or name.endswith((".gz", ".br"))
                    or not name or TYPES.get(Path(name).suffix) is None or not (site / name).is_file()):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            file, coding = site / name, None
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for candidate, suffix in ENCODINGS:
                if candidate in allowed and (site / (name + suffix)).is_file():
                    file, coding = site / (name + suffix), candidate
                    break
            data = file.read_bytes()
            # From the bytes, so a site swapped whole under the server is never taken for the old one.
            tag = f'"{hashlib.sha256(data).hexdigest()[:20]}"'
            if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("ETag", tag)
            self.send_header("Content-Type", TYPES[Path(name).suffix])
            self.send_header("Content-Length", str(len(data)))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Vary", "Accept-Encoding")
            # Always asked again: the service worker keeps the copy for offline play.
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if body:
                self.wfile.write(data)

        def send_error(self, code, message=None, explain=None):
            # Python's error pages name the server and echo the request: an empty answer instead.
            self.send_response(code)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()

        def version_string(self):
            return "volley"

        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6 if ":" in host else socket.AF_INET
        daemon_threads = True

    server = Server((host, port), Handler)
    if len(sys.argv) > 4:
        # scripts/web says where: the machine's own addresses and a QR code for a network host.
        subprocess.run(["bash", sys.argv[4], "--host", host, "--port", str(server.server_address[1]), "--print-address"])
    else:
        shown = f"[{host}]" if ":" in host else host
        print(f"volley: serving http://{shown}:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
