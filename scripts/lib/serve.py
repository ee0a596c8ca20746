#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 as a static web host does: python3 -m http.server with the
site's text files declared UTF-8 (http.server names no charset, and a browser then guesses one),
HTTP/1.1 connections kept open, and every type that hosts compress (text, scripts, WebAssembly,
the manifest) compressed when the browser accepts it: brotli at its highest quality, as hosts
serve static files to browsers that offer it, or else gzip. Debian's Python, for python3-brotli.

    serve.py PORT FOLDER      PORT 0 picks a free one; the first line printed names it
"""
import brotli
import email.utils
import functools
import gzip
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
    }
    compressed_types = ("text/", "application/wasm", "application/manifest+json", "application/json", "image/svg+xml")
    encoders = {
        "br": lambda data: brotli.compress(data, quality=11),
        "gzip": lambda data: gzip.compress(data, compresslevel=9, mtime=0),
    }
    # Each file's compressed body, by path and encoding, with the modification time it was made from.
    compressed = {}

    def accepted_encoding(self):
        offered = {token.split(";")[0].strip() for token in self.headers.get("Accept-Encoding", "").split(",")}
        return next((encoding for encoding in self.encoders if encoding in offered), None)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        content_type = self.guess_type(path)
        encoding = self.accepted_encoding()
        if not (encoding and os.path.isfile(path) and content_type.startswith(self.compressed_types)):
            return super().send_head()
        modified = os.stat(path).st_mtime
        kept = self.compressed.get((path, encoding))
        if kept is None or kept[0] != modified:
            with open(path, "rb") as file:
                kept = (modified, self.encoders[encoding](file.read()))
            self.compressed[(path, encoding)] = kept
        body = kept[1]
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.end_headers()
        return _Body(body)


class _Body:
    """The compressed body, read once by copyfile() as a file would be."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


if __name__ == "__main__":
    port, folder = int(sys.argv[1]), sys.argv[2]
    sys.stdout.reconfigure(line_buffering=True)
    http.server.test(HandlerClass=functools.partial(Handler, directory=folder), port=port, bind="127.0.0.1")
