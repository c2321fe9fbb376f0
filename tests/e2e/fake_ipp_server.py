"""A print server that misbehaves, on a loopback port, for the utilities' bounds: it accepts
connections and then never answers, drips its answer a byte at a time, answers with bytes
that are no IPP, or answers in proper IPP with attributes that carry no value."""
import socket
import struct
import threading
import time

SILENT, DRIP, JUNK, NO_VALUE = "silent", "drip", "junk", "no-value"

# IPP value tags and group tags (RFC 8010).
OPERATION_GROUP, PRINTER_GROUP, JOB_GROUP, END = 0x01, 0x04, 0x02, 0x03
NO_VALUE_TAG, CHARSET, LANGUAGE = 0x13, 0x47, 0x48


def attribute(tag, name, value=b""):
    name = name.encode()
    return struct.pack(">bH", tag, len(name)) + name + struct.pack(">H", len(value)) + value


def no_value_reply(request_id):
    """Success, with a printer and a job whose every attribute has no value."""
    body = struct.pack(">bbHI", 2, 0, 0, request_id)
    body += bytes([OPERATION_GROUP]) + attribute(CHARSET, "attributes-charset", b"utf-8")
    body += attribute(LANGUAGE, "attributes-natural-language", b"en")
    for group, names in ((PRINTER_GROUP, ("printer-name", "printer-uri-supported",
                                          "printer-state", "printer-location", "printer-info")),
                         (JOB_GROUP, ("job-id", "job-printer-uri", "job-name", "job-state"))):
        body += bytes([group]) + b"".join(attribute(NO_VALUE_TAG, n) for n in names)
    return body + bytes([END])


def http_reply(body, content_type=b"application/ipp"):
    return (b"HTTP/1.1 200 OK\r\nContent-Type: " + content_type +
            b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)


class FakeIppServer:
    """`with FakeIppServer(DRIP, interval=0.3) as fake:` then CUPS_SERVER=fake.address."""

    def __init__(self, mode, interval=0.3):
        self.mode, self.interval = mode, interval
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.address = "127.0.0.1:%d" % self.listener.getsockname()[1]
        self.stopping = threading.Event()
        self.threads = []

    def __enter__(self):
        thread = threading.Thread(target=self.accept, daemon=True)
        thread.start()
        self.threads.append(thread)
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.listener.close()
        for thread in self.threads:
            thread.join(timeout=5)

    def accept(self):
        while not self.stopping.is_set():
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            thread = threading.Thread(target=self.serve, args=(connection,), daemon=True)
            thread.start()
            self.threads.append(thread)

    def serve(self, connection):
        with connection:
            connection.settimeout(0.1)
            if self.mode == SILENT:
                self.stopping.wait()
                return
            if self.mode == DRIP:
                self.drip(connection)
                return
            while not self.stopping.is_set():
                request = self.read_request(connection)
                if request is None:
                    return
                expects, body = request
                if expects:
                    connection.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
                    body += self.read_body_rest(connection, body)
                request_id = struct.unpack(">I", body[4:8])[0] if len(body) >= 8 else 1
                if self.mode == JUNK:
                    connection.sendall(http_reply(b"\x02\x00\xff\xffnot ipp at all\x7f" * 3))
                else:
                    connection.sendall(http_reply(no_value_reply(request_id)))

    def drip(self, connection):
        """A proper start of an answer, one byte every `interval`, which never ends."""
        answer = b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n" + b"X-Drip: " + b"a" * 10**6
        for byte in answer:
            if self.stopping.wait(self.interval):
                return
            try:
                connection.sendall(bytes([byte]))
            except OSError:
                return

    def read_request(self, connection):
        """The headers' Expect and whatever of the body came with them; None at the end."""
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.receive(connection)
            if not chunk:
                return None
            data += chunk
        head, body = data.split(b"\r\n\r\n", 1)
        self.length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                self.length = int(value.strip())
        expects = b"100-continue" in head.lower()
        if not expects:
            body += self.read_body_rest(connection, body)
        return expects, body

    def read_body_rest(self, connection, body):
        rest = b""
        while len(body) + len(rest) < self.length:
            chunk = self.receive(connection)
            if not chunk:
                break
            rest += chunk
        return rest

    def receive(self, connection):
        while not self.stopping.is_set():
            try:
                return connection.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return b""
        return b""
