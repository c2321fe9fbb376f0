"""The keyboard the menu shares with the programs it runs and the shell after it, and what
the last command printed, with a shell started after the menu on the same terminal."""
import os
import unittest

from pty_session import BINARY, SessionTest
from utilities import UtilityFolder

# The menu, then a shell that reads one line and keeps it in the file named by $1.
SHELL_AFTER = ["/bin/sh", "-c", '"$0"; IFS= read -r line; printf "%s" "$line" > "$1"', BINARY]
# The menu, then a shell that writes its prompt where the cursor is.
PROMPT_AFTER = ["/bin/sh", "-c", '"$0"; printf "PROMPT$ "', BINARY]


class SharedKeyboard(SessionTest):
    def utilities(self):
        folder = UtilityFolder()
        self.addCleanup(folder.remove)
        return folder

    def read_back(self, path, s):
        s.wait_for(lambda s: os.path.exists(path) and s.process.poll() is not None,
                   "the line in %s" % path)
        with open(path) as f:
            return f.read()

    def test_what_follows_the_keys_the_menu_reads_is_left_for_the_next_reader(self):
        folder = self.utilities()
        folder.add("capture.exe", "#!/bin/sh\necho captured\n")
        # A print console that reads one line, as a program that reads lines does.
        folder.add("pconsole", '#!/bin/sh\nIFS= read -r line\nprintf "%s" "$line" > {log}\n')
        line_file = os.path.join(folder.path, "shell-line")
        with self.subTest("a line typed with the key that chooses a printer goes to the shell"):
            s = self.session(path_first=folder.path, command=SHELL_AFTER + [line_file])
            s.wait_for_menu()
            s.send(b"clp report.txt\r")
            self.assertEqual(self.read_back(line_file, s), "lp report.txt", s.dump())
            self.assertEqual(s.process.returncode, 0)
        with self.subTest("a line typed with 4 goes to the print console"):
            s = self.session(path_first=folder.path)
            s.wait_for_menu()
            s.send(b"4hello\r")
            s.wait_for_text(23, "Hit any key to continue.")
            self.assertEqual(folder.logged(), ["hello"])
            s.send(b"x")
            s.wait_for_menu()
            s.send(b"3")
            self.assertEqual(s.wait_exit(), 0, s.dump())

    def test_two_escs_together_end_the_run(self):
        folder = self.utilities()
        go = os.path.join(folder.path, "go")
        # A status that runs until the test lets it end, so that keys are typed meanwhile.
        folder.add("capture.exe", "#!/bin/sh\ntouch {log}\nwhile [ ! -e %s ]; do sleep 0.02; done\n"
                   % go)
        with self.subTest("in one read"):
            s = self.session(path_first=folder.path)
            s.wait_for_menu()
            s.send(b"\x1b\x1b")
            self.assertEqual(s.wait_exit(), 0, s.dump())
        with self.subTest("typed during a command: one closes the pause, the next ends"):
            s = self.session(path_first=folder.path)
            s.wait_for_menu()
            s.send(b"2")
            s.wait_for(lambda s: os.path.exists(folder.log), "the status to start")
            s.send(b"\x1b\x1b")
            open(go, "w").close()
            self.assertEqual(s.wait_exit(), 0, s.dump())

    def test_the_last_lines_a_command_printed_stay_above_the_prompt(self):
        cases = (("two lines", "echo first line; echo second line",
                  {23: "first line", 24: "second line", 25: "PROMPT$"}),
                 ("a line wider than the screen", "printf '%s\\n' " + "a" * 80 + "THE-END",
                  {23: "a" * 80, 24: "THE-END", 25: "PROMPT$"}),
                 ("no line end: the prompt follows on its line", "printf done",
                  {23: "donePROMPT$"}))
        for what, script, rows in cases:
            with self.subTest(what):
                folder = self.utilities()
                folder.add("endcap", "#!/bin/sh\n%s\n" % script)
                s = self.session(path_first=folder.path, command=PROMPT_AFTER)
                s.wait_for_menu()
                s.send(b"A")
                self.assertEqual(s.wait_exit(), 0, s.dump())
                for row, text in rows.items():
                    self.assertEqual(s.text(row).rstrip(), text, s.dump())

    def test_a_burst_beyond_the_key_queue_is_read_at_once_and_bounded(self):
        # ADMIN's 60 queues: PgDn reaches page 8 in seven steps and stays there.
        s = self.menu(user="ADMIN")
        since = len(s.raw)
        s.send(s.key("knp") * 40 + b"3")
        s.wait_for(lambda s: s.text(14)[69:77] == "screen 8", "the last page")
        s.settle()
        # 32 keys kept, the rest of the burst (the '3' with it) dropped with one bell.
        self.assertIsNone(s.process.poll(), s.dump())
        self.assertEqual(bytes(s.raw[since:]).count(b"\x07"), 1)
        s.send(b"3")
        self.assertEqual(s.wait_exit(), 0, s.dump())

    def test_an_ending_key_leaves_the_cursor_on_row_24(self):
        s = self.session(command=PROMPT_AFTER)
        s.wait_for_menu()
        s.send(b"3")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertEqual(s.text(24).rstrip(), "PROMPT$", s.dump())


if __name__ == "__main__":
    unittest.main()
