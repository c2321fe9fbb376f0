"""A job-control shell for one program, for the suspend test: runs the program in a
process group of its own in the foreground of this terminal, reports on a pipe when it
stops (with the terminal's modes at that moment) and how it ends, and continues it in
the foreground when told to on another pipe.

    job_control.py REPORT_FD CONTROL_FD PROGRAM
"""
import os
import signal
import subprocess
import sys


def main():
    report, control, program = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # so that the shell may take the terminal
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execv(program, [program])
    # Both sides set the group, as a shell does, so that neither acts before it exists. A
    # child that has already run exec has set it itself, and may no longer be moved.
    try:
        os.setpgid(pid, pid)
    except PermissionError:
        pass
    os.tcsetpgrp(0, pid)
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            os.write(report, b"ended %d\n" % os.waitstatus_to_exitcode(status))
            return 0
        os.tcsetpgrp(0, os.getpgrp())
        modes = subprocess.run(["stty", "-g"], stdin=0, capture_output=True).stdout.strip()
        os.write(report, b"stopped " + modes + b"\n")
        if not os.read(control, 1):
            os.killpg(pid, signal.SIGKILL)
            return 1
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)


if __name__ == "__main__":
    sys.exit(main())
