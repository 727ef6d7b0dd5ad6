#!/usr/bin/python3
"""HTTP server on 127.0.0.1 for the web probe's tests.

Prints its port, then appends one JSON line per request (method, target, headers) to the log file named
on the command line, before answering:
  /        200 with a page       /missing  404          /moved  302 to /elsewhere
  /stall   headers announcing a body that never comes
  /status/NNN              status NNN, no body (407 asks for a proxy password)
  /head/N                  200 whose head is N bytes long or a little more
  /interim                 100 and 103 interim answers, then 302 to /elsewhere
  /cut                     the start of a head, then the connection closes
  /redirect/NNN?to=URL     status NNN with Location URL; without `to`, no Location
Any other target gets 200. The path of an absolute target decides the same way, so the server also answers
as a proxy would, for any site, or as a proxy's own error page.
"""
import http.server
import json
import sys
import time
import urllib.parse

LOG = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(LOG, 'a', encoding='utf-8') as log:
            log.write(json.dumps({'method': 'GET', 'target': self.path,
                                  'headers': {k.lower(): v for k, v in self.headers.items()}}) + '\n')
        target = urllib.parse.urlsplit(self.path)
        parts = target.path.split('/')
        if len(parts) == 3 and parts[1] in ('status', 'redirect') and parts[2].isdigit():
            self.send_response(int(parts[2]))
            if parts[1] == 'redirect' and 'to' in urllib.parse.parse_qs(target.query):
                self.send_header('Location', urllib.parse.parse_qs(target.query)['to'][0])
            if parts[2] == '407':
                self.send_header('Proxy-Authenticate', 'Basic realm="proxy"')
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif len(parts) == 3 and parts[1] == 'head' and parts[2].isdigit():
            self.send_response(200)
            self.send_header('X-Filler', 'f' * int(parts[2]))
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif self.path == '/interim':
            self.wfile.write(b'HTTP/1.1 100 Continue\r\n\r\n'
                             b'HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n'
                             b'HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n')
        elif self.path == '/cut':
            self.wfile.write(b'HTTP/1.1 200 OK\r\nContent-Length: 10\r\n')
            self.close_connection = True
        elif self.path == '/missing':
            self.answer(404, b'not here')
        elif self.path == '/moved':
            self.send_response(302)
            self.send_header('Location', '/elsewhere')
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif self.path == '/stall':
            self.send_response(200)
            self.send_header('Content-Length', '100000')
            self.end_headers()
            self.wfile.flush()
            time.sleep(20)
        else:
            self.answer(200, b'<html><body>home</body></html>' * 100)

    def answer(self, status, body):
        self.send_response(status)
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
