#!/usr/bin/python3
"""A hostile web server on 127.0.0.1 for the HTTP limit tests.

Usage: hostile_http.py MODE [BYTES] [PATH=FILE ...]. It listens on a port the
system picks, prints "PORT <n>" on one line, and answers every request by MODE
until it is killed, but a request for a PATH given, which gets FILE as it is then
(a catalogue that names the server's own port, written once the port is known):
  endless  200 without a length, then zeros for ever
  drip     200 with a length of a million bytes, then one byte every 50 ms
  length   200 announcing 3,000,000,000 bytes, then zeros for ever
  sized    200 announcing BYTES (default 1,500,000,000), then exactly that many
           zeros: a large file served as fast as the connection takes it
"""

import socket
import sys
import threading
import time


def serve(conn, mode, size, routes):
    try:
        request = conn.recv(65536)
        chunk = b"\0" * 65536
        path = request.split(b" ")[1].decode("latin-1") if request.count(b" ") >= 2 else ""
        if path in routes:
            with open(routes[path], "rb") as f:
                body = f.read()
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(body) + body)
        elif mode == "sized":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % size)
            big = memoryview(b"\0" * (1 << 20))
            left = size
            while left > 0:
                n = min(left, len(big))
                conn.sendall(big[:n])
                left -= n
            conn.shutdown(socket.SHUT_WR)
        elif mode == "endless":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n")
            while True:
                conn.sendall(chunk)
        elif mode == "drip":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n")
            while True:
                conn.sendall(b"x")
                time.sleep(0.05)
        else:
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\nConnection: close\r\n\r\n")
            while True:
                conn.sendall(chunk)
    except OSError:
        pass
    finally:
        conn.close()


def main():
    mode = sys.argv[1]
    size = 1500000000
    routes = {}
    for arg in sys.argv[2:]:
        if "=" in arg:
            path, name = arg.split("=", 1)
            routes[path] = name
        else:
            size = int(arg)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    print("PORT %d" % server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn, mode, size, routes), daemon=True).start()


if __name__ == "__main__":
    main()
