"""A tiny IPP server on loopback that answers CUPS-Get-Printers with the printers it is
given, attribute by attribute as raw IPP values: for what a real cupsd never sends (a
name as no-value, an enum or a boolean; two names that differ only in case)."""
import http.server
import struct
import threading

NAME, TEXT, KEYWORD = 0x42, 0x41, 0x44
NO_VALUE, ENUM, BOOLEAN = 0x13, 0x23, 0x22


def text(value, tag=TEXT):
    return tag, value.encode() if isinstance(value, str) else value


def name(value):
    return text(value, NAME)


def no_value():
    return NO_VALUE, b""


def enum(number):
    return ENUM, struct.pack(">i", number)


def boolean(flag):
    return BOOLEAN, bytes([1 if flag else 0])


def printer(queue, location="", info="", allowed=None, **raw):
    """A printer's attributes: each a list of (tag, bytes) values."""
    def value(v, tag=TEXT):
        return v if isinstance(v, tuple) else text(v, tag)

    attributes = {"printer-name": [value(queue, NAME)], "printer-location": [value(location)],
                  "printer-info": [value(info)]}
    if allowed:
        attributes["requesting-user-name-allowed"] = [name(a) for a in allowed]
    attributes.update(raw)
    return attributes


def attribute(key, values):
    out = b""
    for n, (tag, value) in enumerate(values):
        label = key.encode() if n == 0 else b""
        out += struct.pack(">bH", tag, len(label)) + label + struct.pack(">H", len(value)) + value
    return out


def response(request_id, printers):
    body = struct.pack(">bbhi", 2, 0, 0, request_id) + b"\x01"
    body += attribute("attributes-charset", [text("utf-8", 0x47)])
    body += attribute("attributes-natural-language", [text("en", 0x48)])
    for p in printers:
        body += b"\x04" + b"".join(attribute(k, v) for k, v in p.items())
    return body + b"\x03"


class FakeDirectoryServer:
    def __init__(self, printers):
        self.printers = printers
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_POST(self):
                if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
                    body = b""
                    while (size := int(self.rfile.readline().split(b";")[0], 16)):
                        body += self.rfile.read(size + 2)[:-2]
                    self.rfile.readline()
                else:
                    body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                reply = response(struct.unpack(">i", body[4:8])[0], outer.printers)
                self.send_response(200)
                self.send_header("Content-Type", "application/ipp")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def env(self):
        return {"CUPS_SERVER": "127.0.0.1:%d" % self.httpd.server_address[1]}

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
