#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1, as python3 -m http.server does, with the site's text files
declared UTF-8 (http.server names no charset, and a browser then guesses one).

    serve.py PORT FOLDER      PORT 0 picks a free one; the first line printed names it
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
    }


if __name__ == "__main__":
    port, folder = int(sys.argv[1]), sys.argv[2]
    sys.stdout.reconfigure(line_buffering=True)
    http.server.test(HandlerClass=functools.partial(Handler, directory=folder), port=port, bind="127.0.0.1")
