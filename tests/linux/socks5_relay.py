#!/usr/bin/python3
"""SOCKS5 proxy (RFC 1928) on 127.0.0.1 for the web check's tests.

Usage: socks5_relay.py UPSTREAM_PORT LOG [USER:PASSWORD]
Prints its port, then for each CONNECT appends one JSON line to LOG (the methods offered, the user name and
password given, the address kind and the host and port asked for) and relays the connection to the server on
127.0.0.1:UPSTREAM_PORT, whatever host was asked: it stands for the way out to any site. With USER:PASSWORD it
asks for them (RFC 1929) and refuses a client that does not offer them or gives others.
"""
import json
import socket
import socketserver
import sys
import threading

UPSTREAM = int(sys.argv[1])
LOG = sys.argv[2]
CREDENTIALS = sys.argv[3] if len(sys.argv) > 3 else None


def exactly(sock, count):
    data = b''
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ConnectionError('closed')
        data += chunk
    return data


def pump(source, sink):
    try:
        while chunk := source.recv(65536):
            sink.sendall(chunk)
    except OSError:
        pass
    finally:
        for sock in (source, sink):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        client = self.request
        seen = {}
        version, count = exactly(client, 2)
        methods = list(exactly(client, count))
        seen['methods'] = methods
        wanted = 2 if CREDENTIALS else 0
        if version != 5 or wanted not in methods:
            client.sendall(b'\x05\xff')
            return
        client.sendall(bytes([5, wanted]))
        if CREDENTIALS:
            exactly(client, 1)
            user = exactly(client, exactly(client, 1)[0]).decode()
            password = exactly(client, exactly(client, 1)[0]).decode()
            seen.update(user=user, password=password)
            if f'{user}:{password}' != CREDENTIALS:
                self.log(seen)  # before the answer: the test reads the log once the client has it
                client.sendall(b'\x01\x01')
                return
            client.sendall(b'\x01\x00')
        _, command, _, kind = exactly(client, 4)
        if kind == 1:
            host = socket.inet_ntop(socket.AF_INET, exactly(client, 4))
        elif kind == 4:
            host = socket.inet_ntop(socket.AF_INET6, exactly(client, 16))
        else:
            host = exactly(client, exactly(client, 1)[0]).decode()
        port = int.from_bytes(exactly(client, 2), 'big')
        seen.update(command=command, kind=kind, host=host, port=port)
        self.log(seen)
        upstream = socket.create_connection(('127.0.0.1', UPSTREAM))
        client.sendall(b'\x05\x00\x00\x01' + socket.inet_aton('127.0.0.1') + (0).to_bytes(2, 'big'))
        other = threading.Thread(target=pump, args=(upstream, client), daemon=True)
        other.start()
        pump(client, upstream)
        other.join()

    @staticmethod
    def log(seen):
        with open(LOG, 'a', encoding='utf-8') as log:
            log.write(json.dumps(seen) + '\n')


server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
