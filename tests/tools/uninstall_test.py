"""make install and make uninstall (tools/install.sh, tools/uninstall.sh) on this build
folder: uninstall takes away the files and the folders that the install made, keeps every
folder that was there before, and names only what it removed."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ["QUILAN_SOURCE_DIR"])
BUILD = Path(os.environ["QUILAN_BINARY_DIR"])
PREFIX = "/usr/local"


def run(script, *args):
    return subprocess.run(["sh", str(SOURCE / "tools" / script), str(BUILD), *args],
                          cwd=SOURCE, capture_output=True, text=True, timeout=60)


def tree(root):
    """Every path below root, folders written with a trailing slash."""
    found = set()
    for folder, dirs, files in os.walk(root):
        found.update(os.path.join(folder, d) + "/" for d in dirs)
        found.update(os.path.join(folder, f) for f in files)
    return found


class Uninstall(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.dest = work.name + "/dest"
        # The user's own bin/ was there, empty, before the install.
        os.makedirs(self.dest + PREFIX + "/bin")
        self.before = tree(self.dest)

    def install(self):
        done = run("install.sh", PREFIX, self.dest)
        self.assertEqual(done.returncode, 0, done.stderr)

    def uninstall(self):
        done = run("uninstall.sh", self.dest)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.splitlines()

    def test_takes_away_what_the_install_made_and_names_only_that(self):
        # A second install finds the folders made by the first: they stay the install's.
        self.install()
        self.install()
        share = self.dest + PREFIX + "/share"
        self.assertIn(share + "/doc/quilan3/LICENSE", tree(self.dest))
        # Meanwhile the user removed one installed file and added a page of their own.
        os.remove(self.dest + PREFIX + "/libexec/quilan3/pconsole")
        Path(share + "/man/man1/own.1").write_text(".TH OWN 1\n")
        installed = tree(self.dest)

        said = self.uninstall()

        kept = self.before | {share + "/", share + "/man/", share + "/man/man1/",
                              share + "/man/man1/own.1"}
        self.assertEqual(tree(self.dest), kept)
        self.assertEqual(sorted(said), sorted("Removed: " + p for p in installed - kept))
        self.assertEqual(self.uninstall(),
                         [f"uninstall: nothing of the last install from {BUILD} is left to remove"])

    def test_a_folder_made_again_after_an_uninstall_is_the_users(self):
        self.install()
        self.uninstall()
        os.makedirs(self.dest + PREFIX + "/share/man")
        self.before = tree(self.dest)
        self.install()
        self.uninstall()
        self.assertEqual(tree(self.dest), self.before)

    def test_a_relative_prefix_is_refused_before_anything_is_written(self):
        done = run("install.sh", "usr/local", self.dest)
        self.assertEqual(done.returncode, 2)
        self.assertIn("PREFIX must be an absolute path", done.stderr)
        self.assertEqual(tree(self.dest), self.before)


if __name__ == "__main__":
    unittest.main()
