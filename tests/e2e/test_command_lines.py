"""The command lines of every program, run for real: a table of lines for each program with
the status and the first line it answers (the usage or the version on standard output, or
the complaint on standard error, followed by a pointer to the help), every program and
command answering --help, and the menu running whatever its arguments but --help or
--version alone."""
import functools
import os
import re
import subprocess
import tempfile
import unittest

from pty_session import BINARY, EXAMPLES, FILE_BACKEND, NETUTILS, WAIT, SessionTest

TOOL = os.environ.get("QUILAN3_DIR_BINARY", "")
UTILITIES = ("capture", "capture.exe", "endcap", "pconsole")
WIDEST_LINE = 80


def program_path(name):
    if name == "quilan3":
        return BINARY
    if name == "quilan3-dir":
        return TOOL
    if name == "quilan3-file":
        return FILE_BACKEND
    return os.path.join(NETUTILS, name)


def run(program, *words, stdout=subprocess.PIPE):
    """A program with no terminal anywhere (no TERM, standard input from /dev/null) and no
    print server to reach: what it answers comes from its command line alone."""
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "CUPS_SERVER")}
    env["CUPS_SERVER"] = "/nonexistent/cups.sock"
    return subprocess.run([program_path(program), *words], stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=subprocess.PIPE, env=env, timeout=WAIT)


# (words, status, the first line of standard output for 0, of standard error for 2)
LINES = {
    "quilan3": [
        (["--help"], 0, "Usage: quilan3 [--help | --version]"),
        (["-h"], 0, "Usage: quilan3 [--help | --version]"),
        (["--he"], 0, "Usage: quilan3 [--help | --version]"),
        (["--version"], 0, "quilan3 3.1"),
        (["--v"], 0, "quilan3 3.1"),
    ],
    "quilan3-dir": [
        ([], 2, "quilan3-dir: missing command"),
        (["--help"], 0, "Usage: quilan3-dir check [OPTION]... [DIR]"),
        (["--version"], 0, "quilan3-dir 3.1"),
        (["frobnicate"], 2, "quilan3-dir: 'frobnicate' is not a command"),
        (["--json", "check"], 2, "quilan3-dir: unrecognized option '--json'"),
        (["check", "--yaml"], 2, "quilan3-dir: check: unrecognized option '--yaml'"),
        (["check", "a", "b"], 2, "quilan3-dir: check: extra operand 'b'"),
        (["check", "--json=yes"], 2,
         "quilan3-dir: check: option '--json' doesn't allow an argument"),
        (["build", "--help"], 0,
         "Usage: quilan3-dir build [OPTION]... PRINTERS.csv QUEUES.csv [DIR]"),
        (["build", "--lock-wait"], 2, "quilan3-dir: build: --lock-wait needs a number of seconds"),
        (["build", "--lock=3601", "p.csv", "q.csv"], 2,
         "quilan3-dir: build: --lock-wait needs a number of seconds from 0 to 3600, not '3601'"),
        (["build", "p.csv"], 2, "quilan3-dir: build: missing operand after 'p.csv'"),
        (["build", "--drive-layout", "p.csv", "q.csv"], 2,
         "quilan3-dir: build: --drive-layout needs the directory DIR"),
        (["dump", "--version"], 0, "quilan3-dir 3.1"),
        (["dump", "--pr", "--q", EXAMPLES], 2,
         "quilan3-dir: dump: --printers and --queues exclude each other"),
        (["dump", "-x"], 2, "quilan3-dir: dump: invalid option -- 'x'"),
        (["dump", "--pr", "--", EXAMPLES], 0, "login,queue"),
        (["import-cups", "--logins"], 2, "quilan3-dir: import-cups: --logins needs a file"),
        (["import-cups", "-h", "--bogus"], 0, "Usage: quilan3-dir import-cups [OPTION]... [DIR]"),
        (["import-cups", "a", "b"], 2, "quilan3-dir: import-cups: extra operand 'b'"),
        (["check", "--cups", "--yaml"], 2, "quilan3-dir: check: unrecognized option '--yaml'"),
        (["sync", "--help"], 0, "Usage: quilan3-dir sync [OPTION]... [DIR]"),
        (["sync", "--c"], 2, "quilan3-dir: sync: --csv needs a directory"),
        (["sync", "--logins="], 2, "quilan3-dir: sync: --logins needs a file"),
        (["sync", "--drive-layout"], 2, "quilan3-dir: sync: --drive-layout needs the directory DIR"),
        (["sync", "a", "b"], 2, "quilan3-dir: sync: extra operand 'b'"),
    ],
    "capture": [
        (["--help"], 0, "Usage: capture /q=<queue> [<option>]..."),
        (["/sh", "-h"], 0, "Usage: capture /q=<queue> [<option>]..."),
        (["--version"], 0, "capture 3.1"),
        ([], 2, "capture: missing operand"),
        (["/sh", "--bogus"], 2, "capture: unrecognized option '--bogus'"),
        (["/q=LAB7", "-x"], 2, "capture: invalid option -- 'x'"),
        (["/sh", "now"], 2,
         "capture: expected /q=<queue> [<option>]..., /sh or /cr= <drive>:<file>"),
        (["/q=LAB7", "copies=0"], 2, "capture: unknown option 'copies=0'"),
    ],
    "capture.exe": [
        (["--help"], 0, "Usage: capture.exe /q=<queue> [<option>]..."),
        (["--version"], 0, "capture.exe 3.1"),
        ([], 2, "capture.exe: missing operand"),
    ],
    "endcap": [
        (["--help"], 0, "Usage: endcap [--help | --version]"),
        (["--version"], 0, "endcap 3.1"),
        (["now"], 2, "endcap: extra operand 'now'"),
        (["--now"], 2, "endcap: unrecognized option '--now'"),
    ],
    "pconsole": [
        (["--he"], 0, "Usage: pconsole [--help | --version]"),
        (["--version"], 0, "pconsole 3.1"),
        (["x"], 2, "pconsole: extra operand 'x'"),
        (["-x"], 2, "pconsole: invalid option -- 'x'"),
    ],
}


@functools.lru_cache(maxsize=None)
def commands_of_the_tool():
    """The commands that quilan3-dir --help lists."""
    usage = run("quilan3-dir", "--help").stdout.decode()
    listed = usage.split("\nCommands:\n", 1)[1].split("\n\n", 1)[0]
    return tuple(re.match(r"  (\S+)  ", line).group(1) for line in listed.splitlines())


class CommandLines(unittest.TestCase):
    def test_each_program_answers_its_lines(self):
        for program, lines in LINES.items():
            for words, status, first in lines:
                with self.subTest(program=program, words=words):
                    answer = run(program, *words)
                    out, err = answer.stdout.decode(), answer.stderr.decode()
                    self.assertEqual(answer.returncode, status, err)
                    if status == 0:
                        self.assertEqual(out.splitlines()[0], first)
                        self.assertEqual(err, "")
                        continue
                    self.assertEqual(out, "")
                    command = [w for w in words[:1] if program == "quilan3-dir" and
                               w in commands_of_the_tool()]
                    self.assertEqual(err.splitlines(), [
                        first, "Try '%s --help' for more information." % " ".join(
                            [program] + command)])

    def test_every_program_and_command_answers_help(self):
        lines = [[program] for program in ("quilan3", "quilan3-dir", "quilan3-file") + UTILITIES]
        lines += [["quilan3-dir", command] for command in commands_of_the_tool()]
        self.assertIn(["quilan3-dir", "import-cups"], lines)
        for line in lines:
            with self.subTest(line=line):
                answer = run(line[0], *line[1:], "--help")
                self.assertEqual((answer.returncode, answer.stderr), (0, b""))
                usage = answer.stdout.decode()
                self.assertTrue(usage.startswith("Usage: " + " ".join(line)), usage)
                self.assertEqual([l for l in usage.splitlines() if len(l) > WIDEST_LINE], [])
                self.assertEqual(run(line[0], *line[1:], "-h").stdout.decode(), usage)

    def test_capture_names_itself_as_it_was_called(self):
        for name in ("capture", "capture.exe"):
            with self.subTest(name=name):
                usage = run(name, "--help").stdout.decode()
                self.assertIn("  or:  %s /cr= <drive>:<file>\n" % name, usage)
                self.assertIn("  or:  %s /sh\n" % name, usage)

    def test_an_answer_that_cannot_be_written_is_an_error(self):
        for program in ("quilan3", "quilan3-dir", "capture"):
            with self.subTest(program=program):
                with open("/dev/full", "wb") as full:
                    answer = run(program, "--help", stdout=full)
                self.assertEqual(answer.returncode, 1)
                self.assertEqual(answer.stderr.decode(), "%s: write error\n" % program)

    def test_the_options_reach_the_command(self):
        with tempfile.TemporaryDirectory() as folder:
            answer = run("quilan3-dir", "build", "--lock-wait", "0", "--", os.path.join(
                EXAMPLES, "printers.csv"), os.path.join(EXAMPLES, "queues.csv"), folder)
            self.assertEqual(answer.returncode, 0, answer.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["printer.dbf", "queues.dbf"])


class MenuArguments(SessionTest):
    def test_any_other_command_line_runs_the_menu_as_without_one(self):
        plain = self.menu()
        expected = plain.rows_without_clock()
        for words in (["x"], ["--bogus"], ["-x"], ["--help", "x"], ["--version=2"], ["--", "-h"]):
            with self.subTest(words=words):
                s = self.menu(command=[BINARY, *words])
                self.assertEqual(s.rows_without_clock(), expected, s.dump())
                s.send(b"\x1b")
                self.assertEqual(s.wait_exit(), 0, s.dump())


if __name__ == "__main__":
    unittest.main()
