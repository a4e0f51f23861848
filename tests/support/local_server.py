#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the tests of the connection probe and the remote switches.

    local_server.py ROUTES LOG [CERT KEY]

Binds a free port, prints it on the first line of its output, then serves GET requests by the
routes file, which it reads again for every request so that a test can change it between two:
    {"/path": {"status": 200, "body": "text", "headers": {"Name": "value"},
               "delay": 0.5, "hang": false, "etag": "\"v1\""}}
With "etag", a request whose If-None-Match names it is answered 304 with no body. With "hang",
the connection is held open and never answered. Each request is appended to LOG as one JSON line
(path and headers). With CERT and KEY it speaks HTTPS. It ends when its input is closed.
"""

import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        routes_file, log_file = self.server.files
        with open(log_file, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": {k.lower(): v for k, v in self.headers.items()}}) + "\n")
        try:
            with open(routes_file, encoding="utf-8") as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}
        route = routes.get(self.path)
        if route is None:
            route = {"status": 404, "body": "no such page"}
        if route.get("hang"):
            time.sleep(60)
            return
        time.sleep(float(route.get("delay", 0)))
        etag = route.get("etag")
        if etag and self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = route.get("body", "").encode("utf-8")
        if "repeat" in route:
            body = body * int(route["repeat"])
        self.send_response(int(route.get("status", 200)))
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value)
        if etag:
            self.send_header("ETag", etag)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    routes, log = sys.argv[1], sys.argv[2]
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.files = (routes, log)
    if len(sys.argv) >= 5:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    # The test holds our input open; when it closes it (or dies), the server goes too.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
