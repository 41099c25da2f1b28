#!/usr/bin/env python3
"""Serves a folder (the browser edition's site) on 127.0.0.1 until Ctrl+C.

Usage: serve-site.py FOLDER PORT
"""
import errno
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes as application/wasm,
    # which older Pythons do not know.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # Every load asks again: a rebuilt site is fetched at the next load by the new service
        # worker, which takes over once no tab of the old build is open.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"play-web: port {port} is in use by another program; "
                  f"stop it or choose another port with VG_WEB_PORT=N", file=sys.stderr)
        else:
            print(f"play-web: cannot serve on 127.0.0.1:{port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"Vellumgard is served on http://127.0.0.1:{port}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
