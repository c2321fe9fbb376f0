#!/usr/bin/python3
"""A private print server in one folder: cupsd on a Unix socket with a configuration of its
own, one IPP sink printer that keeps every job it receives, and the capture queue whose
backend appends each job to its owner's file, so that the print utilities and the menu can
be run and tested without touching the machine's own print system.

    print_server.py run [--site DIR] [--login NAME] [--backend FILE] FOLDER -- COMMAND [ARG...]
        starts a server in FOLDER (the site's queues from DIR/queues.csv, their logins from
        DIR/printers.csv), runs COMMAND with CUPS_SERVER set, stops the server. NAME is a
        login that stands for the caller; FILE is the capture queue's backend.

cupsd runs as the invoking user; for root it keeps its usual split and runs its backends
as "lp". The queues are written into printers.conf before cupsd starts, which is far
quicker than one administrative request a queue.

Who can reach it: the client socket lies in a folder only the caller (and, in the tests,
the test users' group) can enter; cupsd knows each client by its socket's peer credentials
and prints, cancels and holds jobs only for the user so proven, and lists jobs only to a
proven user (another's with their private values withheld). The accounts it knows come
from a passwd and group file of its own (the machine's, the caller's login and the test
users), read through nss_wrapper by cupsd, its backends and the clients, so nothing on the
machine changes. The sink listens on a Unix socket in a folder only cupsd's backends enter.
"""
import csv
import ctypes
import grp
import os
import pwd
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import sysconfig
import time
import urllib.parse
from dataclasses import dataclass, field

# How long each part may take to come up before the start counts as failed.
READY_SECONDS = 10.0
POLL_SECONDS = 0.002
START_ATTEMPTS = 3

# Where Debian keeps the daemons, which a normal user's PATH leaves out.
DAEMON_FOLDERS = ("/usr/sbin", "/sbin")
NSS_WRAPPER = "libnss_wrapper.so"
PR_SET_PDEATHSIG = 1  # from <linux/prctl.h>
CUPS_LIB = "/usr/lib/cups"
CUPS_HELPERS = ("filter", "daemon", "cgi-bin", "driver", "monitor", "notifier")

SINK_NAME = "sink"
SINK_COMMAND = """#!/bin/sh
# Keeps the job's attributes beside the document the sink received.
env | grep '^IPP_' | sort > "$1.attributes"
"""

# The capture queue and its backend: each job appended to the file its owner named.
FILE_QUEUE = "QUILAN3-FILE"
FILE_BACKEND = "quilan3-file"
FILE_OPTION = "quilan3-file"

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={private}/dbus.sock</listen>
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
ServerBin {folder}/sbin
RequestRoot {folder}/spool
TempDir {folder}/spool/tmp
CacheDir {folder}/cache
StateDir {folder}/state
ServerKeychain {folder}/etc/ssl
CreateSelfSignedCerts no
ErrorLog {log}/error_log
AccessLog {log}/access_log
PageLog {log}/page_log
Printcap {folder}/printcap
User {user}
Group {group}
SystemGroup {system_group}
PeerCred on
"""

# Printing, and every operation on a job, listing them included, only for a user proven by
# the socket's peer credentials (a name claimed from elsewhere is not enough); the job
# operations that change a job for the job's owner only, while what another user lists
# has the private values withheld; administration for the system group.
PRIVACY = """  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
"""
JOB_LIMITS = """  <Limit Create-Job Print-Job Print-URI Validate-Job Get-Jobs Get-Job-Attributes Get-Subscriptions Get-Subscription-Attributes>
    AuthType Default
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document Cancel-Job>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
"""
ADMIN_LIMITS = """  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
"""
CUPSD_CONF = """LogLevel warn
LogTimeFormat usecs
PageLogFormat %j %u %p %{{copies}} %{{job-sheets}} %{{job-name}}
MaxLogSize 0
Listen {socket}
{tcp}Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
""" + PRIVACY + JOB_LIMITS + ADMIN_LIMITS + """</Policy>
<Policy authenticated>
""" + PRIVACY + JOB_LIMITS + ADMIN_LIMITS + """</Policy>
"""


class StartError(Exception):
    """A part of the server did not come up."""


@dataclass
class Queue:
    """A queue of the server as printers.conf defines it."""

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
    """A loopback TCP port that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def config_value(text):
    """A value on one line of a configuration file."""
    return " ".join(str(text).split())


def program(name):
    """The path of a program, looked for on PATH and then where Debian keeps daemons."""
    path = os.pathsep.join([os.environ.get("PATH", "/usr/bin:/bin"), *DAEMON_FOLDERS])
    found = shutil.which(name, path=path)
    if not found:
        raise StartError("%s not found (is its Debian package installed?)" % name)
    return found


def nss_wrapper():
    """The nss_wrapper library, which gives a process the server's accounts."""
    path = os.path.join("/usr/lib", sysconfig.get_config_var("MULTIARCH") or "", NSS_WRAPPER)
    if not os.path.exists(path):
        raise StartError(NSS_WRAPPER + " not found (Debian's libnss-wrapper)")
    return path


def end_with_parent():
    """In a child before it runs its program: a SIGTERM when the process that started it
    ends, whatever the way."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class PrintServer:
    """`users` names the accounts the server knows besides the machine's: login to uid. A
    uid other than the caller's is a test user: it joins `group`, the only group besides
    the caller that may enter the client socket's folder. `backend` is the capture
    queue's backend program (no capture queue without it); `tcp` adds a loopback port."""

    def __init__(self, folder, queues, default=None, max_copies=None, users=None,
                 group=None, backend=None, tcp=False):
        self.folder = os.path.abspath(folder)
        self.queues, self.default, self.max_copies = queues, default, max_copies
        self.users, self.group = dict(users or {}), group
        self.backend, self.tcp = backend, tcp
        self.socket = os.path.join(self.folder, "client", "cups.sock")
        self.sink_socket = os.path.join(self.folder, "device", "sink.sock")
        self.sink_dir = os.path.join(self.folder, SINK_NAME)
        self.log_dir = os.path.join(self.folder, "log")
        self.tcp_port = None
        self.processes = []

    def env(self):
        """What a client needs to use this server: its address, and the accounts it knows,
        so that libcups proves the user by the socket's peer credentials."""
        return {**self.address(), **self.nss_env()}

    def address(self):
        """Where a client finds this server: enough for one that only reads, as root or
        as the machine's own accounts."""
        return {"CUPS_SERVER": self.socket, "CUPS_SERVERROOT": os.path.join(self.folder, "etc")}

    def nss_env(self):
        """What makes a process see the server's accounts through nss_wrapper."""
        return {"LD_PRELOAD": nss_wrapper(), "NSS_WRAPPER_PASSWD": self.path("nss", "passwd"),
                "NSS_WRAPPER_GROUP": self.path("nss", "group"),
                # The sanitizers' runtime must not refuse a library loaded before it.
                "NSS_WRAPPER_DISABLE_DEEPBIND": "1",
                "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                       "verify_asan_link_order=0"]))}

    def start(self):
        """Starts the server; a second and third time if a part did not come up (the TCP
        port, free when picked, may have been taken before cupsd bound it)."""
        for attempt in range(START_ATTEMPTS):
            try:
                return self.start_once()
            except StartError:
                if attempt + 1 == START_ATTEMPTS:
                    raise

    def start_once(self):
        """Starts the bus, cupsd and the sink and waits until each accepts; stops them all
        if one does not."""
        try:
            commands = self.commands()
            self.write_files()
            bus = self.spawn(commands["bus"])
            cupsd = self.spawn(commands["cupsd"], self.nss_env())
            self.wait_until(lambda: self.accepts(self.path("private", "dbus.sock")),
                            "the message bus", bus)
            sink = self.spawn(commands["sink"], {"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" +
                                                 self.path("private", "dbus.sock")})
            self.wait_until(lambda: self.accepts(self.socket), "cupsd", cupsd)
            self.wait_until(lambda: self.accepts(self.sink_socket), "the sink", sink)
            if self.tcp:
                self.wait_until(lambda: self.accepts(("127.0.0.1", self.tcp_port)),
                                "cupsd on its port", cupsd)
        except BaseException:
            self.stop()
            raise
        return self

    def commands(self):
        """The command line of each part, by its name."""
        return {"bus": [program("dbus-daemon"), "--config-file=" + self.path("bus.conf"),
                        "--nofork", "--nopidfile"],
                "cupsd": [program("cupsd"), "-f", "-c", self.path("etc", "cupsd.conf"),
                          "-s", self.path("etc", "cups-files.conf")],
                "sink": [program("ippeveprinter"), "-r", "off", "-n", self.sink_socket,
                         "-d", self.sink_dir, "-k", "-c", self.path("sinkcmd.sh"),
                         "-f", "application/pdf,text/plain,application/octet-stream",
                         SINK_NAME]}

    def stop(self):
        """Asks every part to end, the last started first, and makes those that do not."""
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
        """The server's folders made afresh, and its configuration, accounts and programs."""
        for sub in ("etc", "spool", "cache", "state", "sbin", "client", "device", "nss"):
            shutil.rmtree(self.path(sub), ignore_errors=True)
        for sub in ("etc/ppd", "etc/ssl", "spool/tmp", "cache", "state", "sbin/backend",
                    "client", "device", "nss", "private", "log", SINK_NAME):
            os.makedirs(self.path(sub), exist_ok=True)
        user, group = self.accounts()
        root = os.getuid() == 0
        # Anyone may pass through; only the caller lists it. The backends that a root
        # cupsd runs as lp enter the device folder, the test users the client folder.
        os.chmod(self.folder, 0o711)
        self.close_folder("client", self.group if root and self.group is not None else None)
        self.close_folder("device", grp.getgrnam(group).gr_gid if root else None)
        for private in ("private", "log", SINK_NAME):
            os.chmod(self.path(private), 0o700)
        os.chmod(self.path("spool", "tmp"), 0o1777)
        self.tcp_port = free_port() if self.tcp else None
        self.write("bus.conf", BUS_CONFIG.format(private=self.path("private")))
        self.write("sinkcmd.sh", SINK_COMMAND, 0o755)
        self.write_accounts()
        self.write_server_bin()
        self.write("etc/cups-files.conf", FILES_CONF.format(
            folder=self.folder, log=self.log_dir, user=user, group=group,
            system_group=grp.getgrgid(os.getgid()).gr_name))
        tcp = "Listen 127.0.0.1:%d\n" % self.tcp_port if self.tcp else ""
        self.write("etc/cupsd.conf", CUPSD_CONF.format(socket=self.socket, tcp=tcp) +
                   ("MaxCopies %d\n" % self.max_copies if self.max_copies else ""))
        self.write("etc/printers.conf", self.printers_conf(), 0o600)

    def close_folder(self, name, group):
        """A folder for its owner, and for `group` to enter (not list) when one is given."""
        if group is None:
            os.chmod(self.path(name), 0o700)
        else:
            os.chown(self.path(name), -1, group)
            os.chmod(self.path(name), 0o710)

    def write_accounts(self):
        """The machine's accounts, then the logins the server knows besides."""
        known = {p.pw_name for p in pwd.getpwall()}
        passwd = [":".join([p.pw_name, "x", str(p.pw_uid), str(p.pw_gid), p.pw_gecos, p.pw_dir,
                            p.pw_shell]) for p in pwd.getpwall()]
        passwd += ["%s:x:%d:%d:%s:/nonexistent:/usr/sbin/nologin"
                   % (name, uid, uid if uid != os.getuid() else os.getgid(), name)
                   for name, uid in self.users.items() if name not in known]
        groups = [":".join([g.gr_name, "x", str(g.gr_gid), ",".join(g.gr_mem)])
                  for g in grp.getgrall()]
        testers = [name for name, uid in self.users.items() if uid != os.getuid()]
        groups += ["%s:x:%d:" % (name, uid) for name, uid in self.users.items()
                   if uid != os.getuid() and name not in known]
        if self.group is not None:
            groups.append("quilan3-print:x:%d:%s" % (self.group, ",".join(testers)))
        self.write("nss/passwd", "\n".join(passwd) + "\n")
        self.write("nss/group", "\n".join(groups) + "\n")

    def write_server_bin(self):
        """cupsd's programs: the system's, and the capture queue's backend as a copy of ours,
        which a root cupsd runs as root (mode 0700, owned by root) so that it can turn into
        each job's owner."""
        for helper in CUPS_HELPERS:
            if os.path.exists(os.path.join(CUPS_LIB, helper)):
                os.symlink(os.path.join(CUPS_LIB, helper), self.path("sbin", helper))
        system = os.path.join(CUPS_LIB, "backend")
        for name in os.listdir(system):
            os.symlink(os.path.join(system, name), self.path("sbin", "backend", name))
        if self.backend:
            # cupsd passes its children none of its own environment: the backend gets the
            # server's accounts from a starter script.
            program = self.path("sbin", FILE_BACKEND)
            shutil.copyfile(self.backend, program)
            os.chmod(program, 0o700)
            env = " ".join(shlex.quote("%s=%s" % item) for item in self.nss_env().items())
            self.write("sbin/backend/" + FILE_BACKEND,
                       '#!/bin/sh\nexec env %s %s "$@"\n' % (env, shlex.quote(program)), 0o700)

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

    def sink_uri(self):
        """The device URI of a queue that prints to the sink."""
        return "ipp://%s/ipp/print?waitjob=false" % urllib.parse.quote(self.sink_socket, safe="")

    def printers_conf(self):
        """The queues, the capture queue among them when there is a backend, in cupsd's
        own file."""
        uri = self.sink_uri()
        queues = [(q, uri, "default") for q in self.queues]
        if self.backend:
            queues.append((Queue(FILE_QUEUE, "", "Capture into a file"), FILE_BACKEND + ":/",
                           "authenticated"))
        out = []
        for q, device, policy in queues:
            tag = "DefaultPrinter" if q.name == self.default else "Printer"
            out += ["<%s %s>" % (tag, q.name), "Info " + config_value(q.info),
                    "Location " + config_value(q.location), "DeviceURI " + device,
                    "State " + ("Stopped" if q.stopped else "Idle"), "Accepting Yes",
                    "Shared No", "JobSheets none none", "OpPolicy " + policy,
                    "ErrorPolicy abort-job"]
            out += ["AllowUser " + name for name in q.allow]
            out += ["DenyUser " + name for name in q.deny]
            out.append("</%s>" % tag)
        return "\n".join(out) + "\n"

    # Processes.

    def spawn(self, command, extra_env=None):
        """Starts a part in the folder, its output into its log."""
        env = dict(os.environ, **(extra_env or {}))
        log = open(os.path.join(self.log_dir, os.path.basename(command[0]) + ".log"), "ab")
        # A session of its own: a Ctrl-C on the caller's terminal reaches the command only,
        # and the server stops after it, in order. Should the caller be killed outright,
        # the kernel stops the part all the same.
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, env=env, cwd=self.folder,
                                   start_new_session=True, preexec_fn=end_with_parent)
        log.close()
        self.processes.append(process)
        return process

    @staticmethod
    def accepts(address):
        """Whether something listens at a Unix socket path or a (host, port)."""
        family = socket.AF_UNIX if isinstance(address, str) else socket.AF_INET
        with socket.socket(family) as s:
            try:
                s.connect(address)
                return True
            except OSError:
                return False

    def wait_until(self, ready, what, process):
        """Waits for `ready` to hold, giving up if the part ends or does not get there in
        time."""
        end = time.monotonic() + READY_SECONDS
        while not ready():
            if process.poll() is not None or time.monotonic() > end:
                raise StartError("%s did not start: see %s" % (what, self.log_dir))
            time.sleep(POLL_SECONDS)


def end_process(process):
    """Asks a process to end, then makes it, and waits for it."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=READY_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Stopped(Exception):
    """The wrapper was told to end by a signal."""


def on_signal(number, frame):
    """Turns SIGTERM and SIGHUP into an exception, so that the server stops in order."""
    raise Stopped(number)


def run(argv):
    """The run command: a server for the life of one command, whose status it returns."""
    options, rest = {"--site": None, "--login": None, "--backend": None}, list(argv)
    while rest[:1] and rest[0] in options and len(rest) > 1:
        options[rest[0]], rest = rest[1], rest[2:]
    if len(rest) < 3 or rest[1] != "--":
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    folder, command = rest[0], rest[2:]
    site, login = options["--site"], options["--login"]
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, on_signal)
    server, child = None, None
    try:
        os.makedirs(folder, exist_ok=True)
        users = {login: os.getuid()} if login else {}
        server = PrintServer(folder, site_queues(site) if site else [], users=users,
                             backend=options["--backend"])
        server.start()
        child = subprocess.Popen(command, env=dict(os.environ, **server.env()))
        # The command has the terminal: a Ctrl-C is its to handle, and when it ends the
        # server stops.
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        status = child.wait()
        print("The sink keeps the jobs it received in %s" % server.sink_dir)
        return status if status >= 0 else 128 - status
    except Stopped as stop:
        return 128 + stop.args[0]
    except KeyboardInterrupt:
        return 128 + signal.SIGINT
    except (StartError, OSError) as error:
        print("print_server: %s" % error, file=sys.stderr)
        return 1
    finally:
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        for number in (signal.SIGTERM, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        if child is not None:
            end_process(child)
        if server is not None:
            server.stop()


if __name__ == "__main__":
    if sys.argv[1:2] != ["run"]:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[2:]))
