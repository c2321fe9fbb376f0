"""A print server of our own making on a loopback port, for what a real cupsd never does:
it answers with the printers it is given, attribute by attribute as raw IPP values (a name
as no-value, an enum or a boolean; two names that differ only in case), or it misbehaves:
it accepts connections and then never answers, drips its answer a byte at a time, answers
with bytes that are no IPP, or answers in proper IPP with attributes that carry no value."""
import socket
import struct
import threading

SILENT, DRIP, JUNK, NO_VALUE, PRINTERS = "silent", "drip", "junk", "no-value", "printers"

# IPP value tags and group tags (RFC 8010).
OPERATION_GROUP, JOB_GROUP, END, PRINTER_GROUP = 0x01, 0x02, 0x03, 0x04
NO_VALUE_TAG, BOOLEAN_TAG, ENUM_TAG = 0x13, 0x22, 0x23
TEXT_TAG, NAME_TAG, CHARSET_TAG, LANGUAGE_TAG = 0x41, 0x42, 0x47, 0x48


def text(value, tag=TEXT_TAG):
    """One value: (tag, bytes)."""
    return tag, value.encode() if isinstance(value, str) else value


def name(value):
    return text(value, NAME_TAG)


def no_value():
    return NO_VALUE_TAG, b""


def enum(number):
    return ENUM_TAG, struct.pack(">i", number)


def boolean(flag):
    return BOOLEAN_TAG, bytes([1 if flag else 0])


def printer(queue, location="", info="", allowed=None, **raw):
    """A printer's attributes: each a list of (tag, bytes) values."""
    def value(v, tag=TEXT_TAG):
        return v if isinstance(v, tuple) else text(v, tag)

    attributes = {"printer-name": [value(queue, NAME_TAG)], "printer-location": [value(location)],
                  "printer-info": [value(info)]}
    if allowed:
        attributes["requesting-user-name-allowed"] = [name(a) for a in allowed]
    attributes.update(raw)
    return attributes


def attribute(key, values):
    """An attribute with its values, the name on the first only."""
    out = b""
    for n, (tag, value) in enumerate(values):
        label = key.encode() if n == 0 else b""
        out += struct.pack(">bH", tag, len(label)) + label + struct.pack(">H", len(value)) + value
    return out


def reply(request_id, groups):
    """A successful answer with `groups`: (group tag, {name: values}) in order."""
    body = struct.pack(">bbHI", 2, 0, 0, request_id) + bytes([OPERATION_GROUP])
    body += attribute("attributes-charset", [text("utf-8", CHARSET_TAG)])
    body += attribute("attributes-natural-language", [text("en", LANGUAGE_TAG)])
    for tag, attributes in groups:
        body += bytes([tag]) + b"".join(attribute(k, v) for k, v in attributes.items())
    return body + bytes([END])


def no_value_reply(request_id):
    """Success, with a printer and a job whose every attribute has no value."""
    printer_names = ("printer-name", "printer-uri-supported", "printer-state",
                     "printer-location", "printer-info")
    job_names = ("job-id", "job-printer-uri", "job-name", "job-state")
    return reply(request_id, [(group, {n: [no_value()] for n in names})
                              for group, names in ((PRINTER_GROUP, printer_names),
                                                   (JOB_GROUP, job_names))])


def http_reply(body, content_type=b"application/ipp"):
    return (b"HTTP/1.1 200 OK\r\nContent-Type: " + content_type +
            b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)


class FakeIppServer:
    """`with FakeIppServer(DRIP, interval=0.3) as fake:` then CUPS_SERVER=fake.address;
    `FakeIppServer(PRINTERS, printers=[printer(...), ...])` answers with those printers."""

    def __init__(self, mode, interval=0.3, printers=()):
        self.mode, self.interval, self.printers = mode, interval, list(printers)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.address = "127.0.0.1:%d" % self.listener.getsockname()[1]
        self.stopping = threading.Event()
        self.threads = []

    def env(self):
        return {"CUPS_SERVER": self.address}

    def __enter__(self):
        thread = threading.Thread(target=self.accept, daemon=True)
        thread.start()
        self.threads.append(thread)
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        # Closing alone does not wake a thread blocked in accept(); a shutdown does.
        try:
            self.listener.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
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
                elif self.mode == PRINTERS:
                    connection.sendall(http_reply(reply(request_id, [
                        (PRINTER_GROUP, p) for p in self.printers])))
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
