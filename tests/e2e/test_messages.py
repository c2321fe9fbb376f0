"""What the program says outside its screen, and text from data on it: the lines on
standard error after a missing table, and control bytes of a table drawn as glyphs."""
import os
import tempfile
import unittest

import dbf

from pty_session import SessionTest


def write_site(folder, printer_rows, queue_rows):
    """printer.dbf and queues.dbf written by python3-dbf (which trims the blanks, line feeds
    and carriage returns at either end of a field)."""
    for name, layout, rows in (
            ("printer.dbf", "USER_NAME C(12); QUE_NAME C(27)", printer_rows),
            ("queues.dbf", "LOCATION C(4); MESSAGE C(36); QUE_NAME C(27)", queue_rows)):
        table = dbf.Table(os.path.join(folder, name), layout, dbf_type="db3")
        table.open(dbf.READ_WRITE)
        for row in rows:
            table.append(row)
        table.close()


class MissingTable(SessionTest):
    def missing_table_run(self, **kwargs):
        """The raw output of a run in an empty folder: the screen, then standard error."""
        empty = tempfile.mkdtemp(prefix="quilan3-empty-")
        self.addCleanup(os.rmdir, empty)
        s = self.session(cwd=empty, **kwargs)
        s.wait_for_text(22, "Program is ending.")
        self.assertNotIn(b"cannot open", bytes(s.raw), "nothing on standard error yet")
        self.assertEqual(s.wait_exit(), 1, s.dump())
        raw = bytes(s.raw)
        return os.path.realpath(empty), raw[raw.index(b"Program is ending."):]

    def test_the_paths_tried_and_the_unset_variable(self):
        folder, after = self.missing_table_run()
        self.assertIn(("quilan3: cannot open printer.dbf: tried %s/printer.dbf and "
                       "k:\\shared\\prntr\\prntr.dbf, but QUILAN_DRIVE_K is not set\r\n"
                       % folder).encode(), after)

    def test_the_paths_tried_through_the_mapped_drive(self):
        share = tempfile.mkdtemp(prefix="quilan3-share-")
        self.addCleanup(os.rmdir, share)
        folder, after = self.missing_table_run(extra_env={"QUILAN_DRIVE_K": share})
        self.assertIn(("quilan3: cannot open printer.dbf: tried %s/printer.dbf and "
                       "%s/shared/prntr/prntr.dbf (QUILAN_DRIVE_K=%s)\r\n"
                       % (folder, share, share)).encode(), after)


class ControlBytesFromData(SessionTest):
    def test_bel_lf_cr_and_bs_in_the_tables_and_user_are_glyphs_and_never_ring(self):
        login = "LA\aB7"
        folder = tempfile.mkdtemp(prefix="quilan3-site-")
        self.addCleanup(lambda: [os.remove(os.path.join(folder, f)) for f in os.listdir(folder)]
                        and os.rmdir(folder))
        write_site(folder, [(login, "BELL\a_Q"), (login, "LINES_Q")],
                   [("R\a\b1", "Ring\a\a\a then back\b\b\b", "BELL\a_Q"),
                    ("R\r2", "Line\n" * 5 + "e\rnd", "LINES_Q")])
        s = self.session(cwd=folder, user=login)
        s.wait_for_menu()
        s.settle()
        self.assertIn("Local Area Network Spooled Printers", s.text(2), s.dump())
        self.assertIn("User: LA\u2022B7", s.text(3), s.dump())
        self.assertIn("(A) Local Printer", s.text(5), s.dump())
        self.assertIn("(B) BELL\u2022_Q", s.text(6), s.dump())
        self.assertIn("R\u2022\u25d81  Ring\u2022\u2022\u2022 then back\u25d8\u25d8\u25d8",
                      s.text(6), s.dump())
        self.assertIn("(C) LINES_Q", s.text(7), s.dump())
        self.assertIn("R\u266a2   " + "Line\u25d9" * 5 + "e\u266and", s.text(7), s.dump())
        self.assertIn("3. Exit.", s.text(16), s.dump())
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertEqual(bytes(s.raw).count(b"\a"), 0)


if __name__ == "__main__":
    unittest.main()
