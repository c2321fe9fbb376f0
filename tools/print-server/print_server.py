#!/usr/bin/python3
"""A private print server in one folder: cupsd on a Unix socket with a configuration of its
own, and one IPP sink printer that keeps every job it receives, so that the print utilities
and the menu can be run and tested without touching the machine's own print system.

    print_server.py run [--site DIR] FOLDER -- COMMAND [ARG...]
        starts a server in FOLDER (the site's queues from DIR/queues.csv, their logins from
        DIR/printers.csv), runs COMMAND with CUPS_SERVER set, stops the server.

cupsd runs as the invoking user; for root it keeps its usual split and runs its backends
as "lp". The queues are written into printers.conf before cupsd starts, which is far
quicker than one administrative request a queue.
"""
import csv
import grp
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import time
from dataclasses import dataclass, field

# How long each part may take to come up before the start counts as failed.
READY_SECONDS = 10.0
POLL_SECONDS = 0.002
START_ATTEMPTS = 3

SINK_NAME = "sink"
SINK_COMMAND = """#!/bin/sh
# Keeps the job's attributes beside the document the sink received.
env | grep '^IPP_' | sort > "$1.attributes"
"""

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={folder}/dbus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

FILES_CONF = """ServerRoot {folder}/etc
RequestRoot {folder}/spool
TempDir {folder}/spool/tmp
CacheDir {folder}/cache
StateDir {folder}/state
ServerKeychain {folder}/etc/ssl
CreateSelfSignedCerts no
ErrorLog {folder}/log/error_log
AccessLog {folder}/log/access_log
PageLog {folder}/log/page_log
Printcap {folder}/printcap
User {user}
Group {group}
SystemGroup {system_group}
PeerCred on
"""

# Job operations for the job's owner only; administration for the system group.
CUPSD_CONF = """LogLevel warn
LogTimeFormat usecs
PageLogFormat %j %u %p %{{copies}} %{{job-sheets}} %{{job-name}}
MaxLogSize 0
Listen {folder}/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document Cancel-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""


@dataclass
class Queue:
    name: str
    location: str = ""
    info: str = ""
    allow: list = field(default_factory=list)  # logins or @groups; empty: everyone
    deny: list = field(default_factory=list)
    stopped: bool = False  # holds its jobs


def site_queues(site):
    """The queues of a sample site: queues.csv (queue,location,message) with the logins
    of printers.csv (login,queue) allowed on each."""
    allowed = {}
    with open(os.path.join(site, "printers.csv"), newline="") as f:
        for row in csv.DictReader(f):
            allowed.setdefault(row["queue"], []).append(row["login"])
    with open(os.path.join(site, "queues.csv"), newline="") as f:
        return [Queue(r["queue"], r["location"], r["message"], allowed.get(r["queue"], []))
                for r in csv.DictReader(f)]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def config_value(text):
    """A value on one line of a configuration file."""
    return " ".join(str(text).split())


class PrintServer:
    def __init__(self, folder, queues, default=None, max_copies=None):
        self.folder = os.path.abspath(folder)
        self.queues, self.default, self.max_copies = queues, default, max_copies
        self.socket = os.path.join(self.folder, "cups.sock")
        self.sink_dir = os.path.join(self.folder, SINK_NAME)
        self.processes = []

    def env(self):
        """What a client needs to use this server."""
        return {"CUPS_SERVER": self.socket, "CUPS_SERVERROOT": os.path.join(self.folder, "etc")}

    def start(self):
        """Starts the server; a second and third time if a part did not come up (the sink's
        port, free when picked, may have been taken before the sink bound it)."""
        for attempt in range(START_ATTEMPTS):
            try:
                return self.start_once()
            except RuntimeError:
                if attempt + 1 == START_ATTEMPTS:
                    raise

    def start_once(self):
        self.write_files()
        bus = self.spawn(["dbus-daemon", "--config-file=" + self.path("bus.conf"), "--nofork",
                          "--nopidfile"])
        self.spawn(["cupsd", "-f", "-c", self.path("etc", "cupsd.conf"),
                    "-s", self.path("etc", "cups-files.conf")])
        self.wait_until(lambda: self.accepts(self.path("dbus.sock")), "the message bus", bus)
        sink = self.spawn(["ippeveprinter", "-r", "off", "-n", "localhost", "-p", str(self.port),
                           "-d", self.sink_dir, "-k", "-c", self.path("sinkcmd.sh"),
                           "-f", "application/pdf,text/plain,application/octet-stream",
                           SINK_NAME], {"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" +
                                        self.path("dbus.sock")})
        self.wait_until(lambda: self.accepts(self.socket), "cupsd", self.processes[1])
        self.wait_until(lambda: self.accepts(("localhost", self.port)), "the sink", sink)
        return self

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in self.processes:
            try:
                process.wait(timeout=READY_SECONDS)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # Set-up.

    def path(self, *names):
        return os.path.join(self.folder, *names)

    def write_files(self):
        for sub in ("etc", "spool", "cache", "state"):
            shutil.rmtree(self.path(sub), ignore_errors=True)
        for sub in ("etc/ppd", "etc/ssl", "spool/tmp", "cache", "state", "log", SINK_NAME):
            os.makedirs(self.path(sub), exist_ok=True)
        # Backends run as another user when cupsd runs as root: they must enter the folder.
        os.chmod(self.folder, 0o755)
        os.chmod(self.path("spool", "tmp"), 0o1777)
        self.port = free_port()
        user, group = self.accounts()
        self.write("bus.conf", BUS_CONFIG.format(folder=self.folder))
        self.write("sinkcmd.sh", SINK_COMMAND, 0o755)
        self.write("etc/cups-files.conf", FILES_CONF.format(
            folder=self.folder, user=user, group=group,
            system_group=grp.getgrgid(os.getgid()).gr_name))
        self.write("etc/cupsd.conf", CUPSD_CONF.format(folder=self.folder) +
                   ("MaxCopies %d\n" % self.max_copies if self.max_copies else ""))
        self.write("etc/printers.conf", self.printers_conf(), 0o600)

    @staticmethod
    def accounts():
        """The user and group cupsd runs its helpers as: the caller, or lp for root."""
        if os.getuid() == 0:
            return "lp", "lp"
        return pwd.getpwuid(os.getuid()).pw_name, grp.getgrgid(os.getgid()).gr_name

    def write(self, name, text, mode=0o644):
        with open(self.path(name), "w") as f:
            f.write(text)
        os.chmod(self.path(name), mode)

    def printers_conf(self):
        uri = "ipp://localhost:%d/ipp/print?waitjob=false" % self.port
        out = []
        for q in self.queues:
            tag = "DefaultPrinter" if q.name == self.default else "Printer"
            out += ["<%s %s>" % (tag, q.name), "Info " + config_value(q.info),
                    "Location " + config_value(q.location), "DeviceURI " + uri,
                    "State " + ("Stopped" if q.stopped else "Idle"), "Accepting Yes", "Shared No", "JobSheets none none",
                    "OpPolicy default", "ErrorPolicy abort-job"]
            out += ["AllowUser " + name for name in q.allow]
            out += ["DenyUser " + name for name in q.deny]
            out.append("</%s>" % tag)
        return "\n".join(out) + "\n"

    # Processes.

    def spawn(self, command, extra_env=None):
        env = dict(os.environ, **(extra_env or {}))
        log = open(self.path("log", os.path.basename(command[0]) + ".log"), "ab")
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, env=env, cwd=self.folder)
        log.close()
        self.processes.append(process)
        return process

    @staticmethod
    def accepts(address):
        family = socket.AF_UNIX if isinstance(address, str) else socket.AF_INET
        with socket.socket(family) as s:
            try:
                s.connect(address)
                return True
            except OSError:
                return False

    def wait_until(self, ready, what, process):
        end = time.monotonic() + READY_SECONDS
        while not ready():
            if process.poll() is not None or time.monotonic() > end:
                self.stop()
                raise RuntimeError("%s did not start: see %s" % (what, self.path("log")))
            time.sleep(POLL_SECONDS)


def run(argv):
    site, rest = None, list(argv)
    if rest[:1] == ["--site"]:
        site, rest = rest[1], rest[2:]
    if len(rest) < 3 or rest[1] != "--":
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    folder, command = rest[0], rest[2:]
    os.makedirs(folder, exist_ok=True)
    server = PrintServer(folder, site_queues(site) if site else [])
    with server:
        status = subprocess.call(command, env=dict(os.environ, **server.env()))
    print("The sink keeps the jobs it received in %s" % server.sink_dir)
    return status


if __name__ == "__main__":
    if sys.argv[1:2] != ["run"]:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[2:]))
