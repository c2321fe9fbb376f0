"""Utilities for the menu to run, made for one test in a folder of their own: scripts
that misbehave, fail or wait for a signal, in place of the network's client utilities."""
import os
import shutil
import tempfile


class UtilityFolder:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="quilan3-bin-")
        self.log = os.path.join(self.path, "log")

    def add(self, name, text, mode=0o755):
        """A utility named `name` with the script `text` ({log} stands for the log file)."""
        path = os.path.join(self.path, name)
        with open(path, "w") as f:
            f.write(text.replace("{log}", self.log))
        os.chmod(path, mode)
        return path

    def logged(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().split()

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)
