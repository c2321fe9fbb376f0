"""The print utilities against servers that misbehave (fake_ipp_server) or are not there:
every wait ends within the deadline, with one line that names the server, and status 1."""
import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from fake_ipp_server import DRIP, JUNK, NO_VALUE, SILENT, FakeIppServer
from pty_session import NETUTILS, WAIT, as_user, give_to

UID = 64001
DEADLINE = 2.0
BOUND = 3.0  # the deadline and the time to start and end a utility
LINES = (["capture.exe", "/sh"], ["capture.exe", "/q=FLOOR1", "nb", "Nonotify", "ti=10", "nff"],
         ["capture", "/cr=", "K:out.prn"], ["endcap"], ["pconsole"])


class Bounds(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="quilan3-bounds-")
        self.addCleanup(shutil.rmtree, self.home, True)
        give_to(self.home, UID)

    def run_utility(self, words, server):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "CUPS_USER": "alice", "CUPS_SERVER": server, "QUILAN_DRIVE_K": self.home}
        start = time.monotonic()
        run = subprocess.run(as_user(UID) + [os.path.join(NETUTILS, words[0])] + words[1:],
                             input=b"\n", capture_output=True, env=env, timeout=WAIT,
                             cwd=self.home)
        return time.monotonic() - start, run.returncode, run.stderr.decode()

    def test_every_utility_ends_within_the_deadline_whatever_the_server_does(self):
        for mode, interval, complaint in (
                (SILENT, 0, "did not send"),
                (DRIP, 0.3, "did not send"),   # a byte every 300 ms
                (DRIP, 0.01, "did not send"),  # faster than libcups looks at its clock
                (JUNK, 0, "sent no valid answer"),
                (NO_VALUE, 0, "sent an answer for")):
            with FakeIppServer(mode, interval) as fake:
                for words in LINES:
                    if mode == NO_VALUE and words[0] == "pconsole":
                        continue  # libcups drops a queue or job without a name or number
                    with self.subTest(mode=mode, interval=interval, line=" ".join(words)):
                        took, status, err = self.run_utility(words, fake.address)
                        self.assertLess(took, BOUND)
                        self.assertEqual(status, 1, err)
                        self.assertIn("the print server %s %s" % (fake.address, complaint), err)
                        self.assertEqual(len(err.splitlines()), 1, err)
                        if mode == NO_VALUE:
                            self.assertTrue(err.endswith(" without printer-name\n"), err)
                        if mode in (SILENT, DRIP):
                            self.assertIn("within %g s" % DEADLINE, err)

    def test_an_unreachable_server_is_reported_with_the_real_reason(self):
        refusing = socket.socket()
        refusing.bind(("127.0.0.1", 0))
        port = refusing.getsockname()[1]
        refusing.close()  # bound once, now nobody listens there
        not_a_socket = os.path.join(self.home, "plain-file")
        open(not_a_socket, "w").close()
        for server, reason in ((os.path.join(self.home, "gone.sock"), "no such socket"),
                               (not_a_socket, "not a socket"),
                               ("127.0.0.1:%d" % port, "connection refused")):
            for words in LINES:
                with self.subTest(server=server, line=" ".join(words)):
                    took, status, err = self.run_utility(words, server)
                    self.assertLess(took, BOUND)
                    self.assertEqual((status, err), (
                        1, "%s: cannot reach the print server %s: %s\n"
                        % (words[0].split(".")[0], server, reason)))


if __name__ == "__main__":
    unittest.main()
