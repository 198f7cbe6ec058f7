#!/usr/bin/env python3
"""A scripted local model server for the end-to-end checks: one model, one
fixed answer. Writes its port to argv[1] once listening and each chat
request's body to argv[2]."""
import http.server
import json
import os
import sys

PORT_FILE, REQUEST_FILE = sys.argv[1], sys.argv[2]
ANSWER = "The page reports **quarterly revenue** up by a tenth [S1]."


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def reply(self, value):
        body = json.dumps(value).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/v1/models":
            self.reply({"data": [{"id": "e2e-model"}]})
        else:
            self.send_error(404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path != "/v1/chat/completions":
            self.send_error(404)
            return
        with open(REQUEST_FILE + ".part", "wb") as out:
            out.write(body)
        os.replace(REQUEST_FILE + ".part", REQUEST_FILE)
        self.reply({"choices": [{"message": {"content": ANSWER}, "finish_reason": "stop"}]})

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(PORT_FILE + ".part", "w") as out:
    out.write(str(server.server_address[1]))
os.replace(PORT_FILE + ".part", PORT_FILE)
server.serve_forever()
