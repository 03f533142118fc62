#!/usr/bin/python3
"""Starts one private server for the sync's tests and keeps it until its standard input closes.

    servers.py KIND

KIND: radicale, radicale-tls, radicale-tls-nosan (a certificate without this address in it),
radicale-race (Radicale behind a proxy that changes an object named in its race file just before
the sync's conditional write of it), xandikos, xandikos-auth (Xandikos behind a proxy that asks
for a user and password, as a real deployment's web server does), fake, fake-tls (a small server
of answers the real ones seldom give: slow, endless, redirected, busy, full, read-only), keyring (a
private session bus with an unlocked gnome-keyring), keyring-nologin (the same without a login
keyring), bus (a private session bus without a keyring).

Prints one JSON line with what the test needs (addresses, the certificate to trust, the bus),
then waits; a Radicale stops at the input line "stop" and starts again at "start", and at
"stop-after N" stops by itself once N more writes (PUT) have been answered (each answered
"ok"). When its input closes (the test ended, however it ended) or a signal comes, it stops
what it started and removes its temporary folder. Everything listens on 127.0.0.1 only, on ports
the kernel picks.
"""
import base64
import ctypes
import email.utils
import http.client
import http.server
import json
import os
import re
import shutil
import signal
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Carla shares Anna's calendars on Radicale (see radicale/rights): the same calendar under
# another user name.
USERS = {"anna": "annapw", "ben": "benpw", "carla": "carlapw"}
children = []
workdir = tempfile.mkdtemp(prefix="planwacht-sync-")


def die_with_parent():
    """Runs in each child before it starts: the kernel ends it when this script ends."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start(args, log, environment=None, stdin=subprocess.DEVNULL):
    proc = subprocess.Popen(args, stdin=stdin, stdout=log, stderr=subprocess.STDOUT,
                            env=environment, preexec_fn=die_with_parent)
    children.append(proc)
    return proc


def stop_all(*_):
    for proc in reversed(children):
        if proc.poll() is None:
            proc.terminate()
    deadline = time.monotonic() + 5
    for proc in children:
        try:
            proc.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            proc.kill()
    shutil.rmtree(workdir, ignore_errors=True)
    os._exit(0)


def wait_for(condition, what, proc=None, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        if proc is not None and proc.poll() is not None:
            break
        time.sleep(0.02)
    raise RuntimeError(what + " did not start")


def make_certificates():
    """A self-signed certificate for 127.0.0.1 (its own authority), and one without the address."""
    for name, extra in (("cert", ["-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                  "-subj", "/CN=Planwacht test server"]),
                        ("nosan", ["-subj", "/CN=wrong.example"])):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
                        "-days", "30", "-keyout", os.path.join(workdir, name + "-key.pem"),
                        "-out", os.path.join(workdir, name + ".pem")] + extra,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def listening_port(pid):
    """The TCP port a process listens on, read from /proc (xandikos does not say which)."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    with open("/proc/net/tcp") as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if fields[3] == "0A" and fields[9] in inodes:  # 0A: LISTEN
                return int(fields[1].split(":")[1], 16)
    return None


def request(base, method, path, body=b"", headers=None, context=None):
    host, port = base.split("//")[1].rstrip("/").split(":")
    conn = (http.client.HTTPSConnection(host, int(port), context=context) if context
            else http.client.HTTPConnection(host, int(port)))
    conn.request(method, path, body, headers or {})
    answer = conn.getresponse()
    answer.read()
    conn.close()
    return answer.status


MKCALENDAR = """<?xml version="1.0" encoding="utf-8"?>
<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <D:set><D:prop><D:displayname>{name}</D:displayname>
    <C:supported-calendar-component-set>
      <C:comp name="{component}"/>
    </C:supported-calendar-component-set>
  </D:prop></D:set>
</C:mkcalendar>"""


RADICALE = []  # the running Radicale, for "stop" and "start"


def start_radicale(log_path):
    before = 0
    if os.path.exists(log_path):
        with open(log_path) as f:
            before = f.read().count("Radicale server ready")
    log = open(log_path, "a")
    proc = start(["/usr/bin/radicale", "--config", os.path.join(workdir, "config")], log)
    RADICALE[:] = [proc]

    def ready():
        with open(log_path) as f:
            return f.read().count("Radicale server ready") > before
    wait_for(ready, "radicale", proc)


def stop_after_writes(count, log):
    """Stops the running Radicale once its log (open at its end) shows `count` more PUTs
    answered: a server that goes away in the middle of a sync's uploads."""
    with log as f:
        seen = 0
        line = ""
        while seen < count:
            line += f.readline()
            if not line.endswith("\n"):  # nothing more yet, or half a line
                time.sleep(0.002)
                continue
            if "PUT response status" in line:
                seen += 1
            line = ""
    proc = RADICALE[0]
    proc.terminate()
    proc.wait(10)


def radicale(tls, certificate="cert"):
    with open(os.path.join(workdir, "users"), "w") as users:
        users.writelines(f"{user}:{password}\n" for user, password in USERS.items())
    shutil.copy(os.path.join(HERE, "radicale", "rights"), workdir)
    with open(os.path.join(HERE, "radicale", "config")) as template:
        config = template.read().replace("@DIR@", workdir)
    if tls:
        make_certificates()
        config = config.replace("ssl = False", "ssl = True").replace("@CERT@", certificate)
    with open(os.path.join(workdir, "config"), "w") as out:
        out.write(config)
    log_path = os.path.join(workdir, "radicale.log")
    start_radicale(log_path)
    with open(log_path) as f:
        text = f.read()
    port = int(text.split("Listening on '[127.0.0.1]:")[1].split("'")[0])
    # A restart ("start" on standard input) listens on the same port.
    with open(os.path.join(workdir, "config")) as f:
        config = f.read()
    with open(os.path.join(workdir, "config"), "w") as out:
        out.write(config.replace("127.0.0.1:0", f"127.0.0.1:{port}"))
    scheme = "https" if tls else "http"
    base = f"{scheme}://127.0.0.1:{port}/"
    context = None
    if tls:
        context = ssl.create_default_context(cafile=os.path.join(workdir, "cert.pem"))
        if certificate != "cert":
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
    auth = {"Authorization": "Basic " + __import__("base64").b64encode(b"anna:annapw").decode(),
            "Content-Type": "application/xml; charset=utf-8"}
    # Anna's calendars: one for events, one for tasks only (which the sync cannot use).
    for path, name, component in (("/anna/werk/", "Werk", "VEVENT"),
                                  ("/anna/taken/", "Taken", "VTODO")):
        status = request(base, "MKCALENDAR", path,
                         MKCALENDAR.format(name=name, component=component).encode(), auth, context)
        if status != 201:
            raise RuntimeError(f"MKCALENDAR {path}: {status}")
    return {"url": base, "calendar": "/anna/werk/", "tasks": "/anna/taken/",
            "ca": os.path.join(workdir, "cert.pem") if tls else "", "log": log_path}


def xandikos():
    log_path = os.path.join(workdir, "xandikos.log")
    log = open(log_path, "w")
    proc = start(["/usr/bin/xandikos", "--defaults", "-d", os.path.join(workdir, "store"),
                  "-l", "127.0.0.1", "-p", "0"], log)
    port = None

    def ready():
        nonlocal port
        with open(log_path) as f:
            if "Running on" not in f.read():
                return False
        port = listening_port(proc.pid)
        return port is not None
    wait_for(ready, "xandikos", proc)
    return {"url": f"http://127.0.0.1:{port}/", "calendar": "/user/calendars/calendar/",
            "ca": "", "log": log_path}


class FakeHandler(http.server.BaseHTTPRequestHandler):
    """Answers that real servers seldom give: too slow, too large, redirects elsewhere, and
    the refusals of a busy, full or read-only one (see `refuse`)."""
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self.answer
        raise AttributeError(name)

    def send(self, status, body=b"", headers=()):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stream_forever(self):
        chunk = b"<x>" + b"a" * 65536 + b"</x>"
        while not stopping.is_set():
            self.wfile.write(chunk)

    def date_time_string(self, timestamp=None):
        """The Date header; a refusal's Retry-After date is counted from the same moment."""
        return email.utils.formatdate(timestamp or getattr(self, "now", None) or time.time(),
                                      usegmt=True)

    def refuse(self, path):
        """/answer/STATUS/TIMES/RETRY/...: STATUS to the first TIMES requests for this path,
        and to any that comes before the wait its Retry-After named is over, then an ordinary
        answer. RETRY is the Retry-After: "-" for none, N for N seconds, "dN" for the HTTP-date
        N seconds from now, anything else as it stands."""
        _, _, status, times, retry = path.split("/")[:5]
        self.now = now = time.time()
        with answered_lock:
            answered[path] = answered.get(path, 0) + 1
            refused = answered[path] <= int(times) or now < not_before.get(path, 0)
            if refused and retry.isdigit():
                not_before[path] = now + int(retry)
            elif refused and retry.startswith("d") and retry[1:].isdigit():
                not_before[path] = int(now) + int(retry[1:])
        if refused:
            headers = []
            if retry.startswith("d") and retry[1:].isdigit():
                headers.append(("Retry-After",
                                email.utils.formatdate(int(now) + int(retry[1:]), usegmt=True)))
            elif retry != "-":
                headers.append(("Retry-After", retry))
            self.send(int(status), b"", headers)
        elif self.command == "PUT":
            self.send(201, b"", [("ETag", '"e"')])
        elif self.command == "DELETE":
            self.send(204)
        elif self.command == "GET":
            self.send(200, b"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", [("ETag", '"e"')])
        else:
            self.send(207, b'<d:multistatus xmlns:d="DAV:"/>')

    def answer(self):
        self.now = None
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        server = self.server
        with open(LOG, "a") as log:
            log.write(json.dumps({"listener": server.name, "method": self.command,
                                  "path": self.path,
                                  "authorization": self.headers.get("Authorization")}) + "\n")
        path = self.path
        if server.name == "other":
            self.send(207, b'<d:multistatus xmlns:d="DAV:"/>')
        elif path.startswith("/answer/"):
            self.refuse(path)
        elif path.startswith("/slow/"):
            stopping.wait(120)
        elif path.startswith("/endless/"):
            self.send_response(207)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            self.stream_forever()
        elif path.startswith("/announced/"):
            self.send_response(207)
            self.send_header("Content-Length", str(100 * 1024 * 1024))
            self.end_headers()
            self.close_connection = True
            self.stream_forever()
        elif path.startswith("/to-other/"):
            self.send(301, b"", [("Location", OTHER + "cal/")])
        elif path.startswith("/to-http/"):
            self.send(301, b"", [("Location", PLAIN + "cal/")])
        elif path.startswith("/loop/"):
            self.send(302, b"", [("Location", "/loop/")])
        elif path.startswith("/bad-xml/"):
            self.send(207, b'<d:multistatus xmlns:d="DAV:"><d:response><d:href>/x</d:respo')
        elif path.startswith("/no-etag/"):
            # A write answered without an ETag (or a weak one): the client asks for it.
            if self.command == "PUT":
                weak = [("ETag", 'W/"weak"')] if "weak" in path else []
                self.send(201, b"", weak)
            else:
                self.send(207, MULTISTATUS.format(
                    f'<d:response><d:href>{path}</d:href><d:propstat><d:prop><d:getetag>'
                    '"asked"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>'
                    '</d:propstat></d:response>', "").encode())
        elif path.startswith("/paged/"):
            # A sync report in two parts: the first ends with 507 on the calendar itself.
            token = re.search(rb"<D:sync-token>([^<]*)</D:sync-token>", body)
            if b"<D:sync-token/>" in body or (token and not token.group(1)):
                self.send(207, MULTISTATUS.format(
                    member("a.ics", '"a1"') + member("b.ics", '"b1"') +
                    '<d:response><d:href>/paged/</d:href>'
                    '<d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>',
                    "<d:sync-token>page-1</d:sync-token>").encode())
            elif token and token.group(1) == b"page-1":
                self.send(207, MULTISTATUS.format(
                    '<d:response><d:href>/paged/b.ics</d:href>'
                    '<d:status>HTTP/1.1 404 Not Found</d:status></d:response>' +
                    member("c.ics", '"c1"'), "<d:sync-token>page-2</d:sync-token>").encode())
            else:
                self.send(403, b'<d:error xmlns:d="DAV:"><d:valid-sync-token/></d:error>')
        elif path.startswith("/big-events/"):
            # Each event is 400 kB: a multiget of several is larger than a small limit.
            hrefs = re.findall(rb"<D:href>([^<]*)</D:href>", body)
            data = "BEGIN:VCALENDAR\r\nX-FILL:" + "x" * 400000 + "\r\nEND:VCALENDAR\r\n"
            self.send(207, MULTISTATUS.format("".join(
                f'<d:response><d:href>{href.decode()}</d:href><d:propstat><d:prop>'
                f'<d:getetag>"e"</d:getetag><c:calendar-data>{data}</c:calendar-data></d:prop>'
                '<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>'
                for href in hrefs), "").encode())
        else:
            self.send(207, b'<d:multistatus xmlns:d="DAV:"/>')


MULTISTATUS = ('<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">{}{}'
               '</d:multistatus>')


def member(name, etag):
    return (f'<d:response><d:href>/paged/{name}</d:href><d:propstat><d:prop><d:getetag>{etag}'
            '</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>')


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    """Passes every request on to the server on BACKEND_PORT, and its answer back."""
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self.forward
        raise AttributeError(name)

    def backend(self, method, path, body=b"", headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", BACKEND_PORT)
        conn.request(method, path, body, headers or {})
        answer = conn.getresponse()
        data = answer.read()
        result = (answer.status, answer.getheaders(), data)
        conn.close()
        return result

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def relay(self, body):
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("host", "content-length", "connection")}
        status, answer_headers, data = self.backend(self.command, self.path, body, headers)
        self.send_response(status)
        for key, value in answer_headers:
            if key.lower() not in ("content-length", "connection", "transfer-encoding",
                                   "server", "date"):
                self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def forward(self):
        self.relay(self.body())


class AuthHandler(ProxyHandler):
    """Xandikos has no users of its own: in front of it, this asks for one of USERS with its
    password (Basic), and answers 401 to anything else."""

    def forward(self):
        body = self.body()
        given = self.headers.get("Authorization", "")
        if given.startswith("Basic "):
            try:
                user, _, password = base64.b64decode(given[6:]).decode().partition(":")
            except ValueError:
                user = password = None
            if user in USERS and USERS[user] == password:
                self.relay(body)
                return
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="Xandikos"')
        self.send_header("Content-Length", "0")
        self.end_headers()


class RaceHandler(ProxyHandler):
    """A proxy in front of Radicale that plays the phone's write in the very moment before the
    sync's own: a conditional write to a path named in the race file first finds the object
    changed (its LOCATION, or its SUMMARY), so the server answers it 412."""

    def race(self, path, kind):
        auth = {"Authorization": self.headers.get("Authorization", "")}
        status, _, data = self.backend("GET", path, b"", auth)
        if status != 200:
            return
        text = data.decode()
        if kind == "summary":
            text = re.sub(r"SUMMARY:([^\r\n]*)", r"SUMMARY:\1 (telefoon)", text, count=1)
        else:
            text = text.replace("END:VEVENT", "LOCATION:Op de gang\r\nEND:VEVENT", 1)
        self.backend("PUT", path, text.encode(),
                     {**auth, "Content-Type": "text/calendar; charset=utf-8"})

    def forward(self):
        body = self.body()
        if self.headers.get("If-Match") and self.command in ("PUT", "DELETE"):
            races = {}
            if os.path.exists(RACE):
                with open(RACE) as f:
                    races = dict(line.rstrip("\n").split("\t") for line in f if "\t" in line)
            if self.path in races:
                self.race(self.path, races.pop(self.path))
                with open(RACE, "w") as f:
                    f.writelines(f"{p}\t{k}\n" for p, k in races.items())
        self.relay(body)


BACKEND_PORT = 0
RACE = os.path.join(workdir, "race")


def racing():
    global BACKEND_PORT
    info = radicale(False)
    BACKEND_PORT = int(info["url"].rsplit(":", 1)[1].rstrip("/"))
    server = Listener(("127.0.0.1", 0), RaceHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    info["url"] = f"http://127.0.0.1:{server.server_address[1]}/"
    info["race"] = RACE
    return info


def guarded_xandikos():
    global BACKEND_PORT
    info = xandikos()
    BACKEND_PORT = int(info["url"].rsplit(":", 1)[1].rstrip("/"))
    server = Listener(("127.0.0.1", 0), AuthHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    info["url"] = f"http://127.0.0.1:{server.server_address[1]}/"
    return info


class Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


stopping = threading.Event()
answered = {}  # path -> requests so far, for /answer/
not_before = {}  # path -> when the wait its last refusal named is over
answered_lock = threading.Lock()
LOG = os.path.join(workdir, "requests.log")
OTHER = PLAIN = ""


def listen(name, context=None):
    server = Listener(("127.0.0.1", 0), FakeHandler)
    server.name = name
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    scheme = "https" if context else "http"
    return f"{scheme}://127.0.0.1:{server.server_address[1]}/"


def fake(tls):
    global OTHER, PLAIN
    open(LOG, "w").close()
    OTHER = listen("other")
    PLAIN = listen("plain")
    context = None
    if tls:
        make_certificates()
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(workdir, "cert.pem"),
                                os.path.join(workdir, "cert-key.pem"))
    url = listen("main", context)
    return {"url": url, "other": OTHER, "plain": PLAIN, "log": LOG,
            "ca": os.path.join(workdir, "cert.pem") if tls else ""}


def bus():
    """A private session bus that starts nothing by itself (no activation)."""
    environment = dict(os.environ, HOME=os.path.join(workdir, "home"),
               XDG_RUNTIME_DIR=os.path.join(workdir, "runtime"))
    os.makedirs(environment["HOME"])
    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700)
    address = "unix:path=" + os.path.join(workdir, "bus")
    proc = start(["dbus-daemon", "--config-file=" + os.path.join(HERE, "keyring", "session.conf"),
                  "--address=" + address, "--nofork", "--print-address=1"],
                 open(os.path.join(workdir, "dbus.log"), "w"), environment)
    wait_for(lambda: os.path.exists(os.path.join(workdir, "bus")), "dbus-daemon", proc)
    environment["DBUS_SESSION_BUS_ADDRESS"] = address
    return environment


def keyring(unlocked):
    environment = bus()
    args = ["gnome-keyring-daemon", "--foreground", "--components=secrets"]
    password = None
    if unlocked:
        # --unlock reads the keyring's own password from standard input and makes the login
        # keyring with it, so no prompt is ever needed.
        args.append("--unlock")
        password = subprocess.PIPE
    proc = start(args, open(os.path.join(workdir, "keyring.log"), "w"), environment,
                 stdin=password)
    if unlocked:
        proc.stdin.write(b"test-keyring-password")
        proc.stdin.close()

    def owned():
        answer = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.secrets"], env=environment, capture_output=True, text=True)
        return "boolean true" in answer.stdout
    wait_for(owned, "gnome-keyring-daemon", proc)
    return environment


def main():
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop_all)
    kind = sys.argv[1]
    try:
        if kind in ("radicale", "radicale-tls", "radicale-tls-nosan"):
            info = radicale(kind != "radicale", "nosan" if kind.endswith("nosan") else "cert")
        elif kind == "xandikos":
            info = xandikos()
        elif kind == "xandikos-auth":
            info = guarded_xandikos()
        elif kind == "radicale-race":
            info = racing()
        elif kind in ("fake", "fake-tls"):
            info = fake(kind == "fake-tls")
        elif kind in ("keyring", "keyring-nologin", "bus"):
            environment = bus() if kind == "bus" else keyring(kind == "keyring")
            info = {key: environment[key] for key in ("DBUS_SESSION_BUS_ADDRESS", "HOME",
                                                "XDG_RUNTIME_DIR")}
        else:
            raise RuntimeError("unknown kind " + kind)
        info["dir"] = workdir
    except Exception as error:  # the test shows the reason and fails
        print(json.dumps({"error": str(error)}), flush=True)
        stop_all()
    print(json.dumps(info), flush=True)
    # Until the test closes our input, or dies and the kernel closes it. A Radicale stops on the
    # line "stop" (or after the writes "stop-after N" names) and starts again on "start", on its
    # port and with its calendars.
    for line in sys.stdin:
        command = line.strip()
        if command == "stop" and RADICALE:
            RADICALE[0].terminate()
            RADICALE[0].wait(10)
        elif command == "start" and RADICALE:
            start_radicale(os.path.join(workdir, "radicale.log"))
        elif command.startswith("stop-after ") and RADICALE:
            log = open(os.path.join(workdir, "radicale.log"))
            log.seek(0, os.SEEK_END)
            threading.Thread(target=stop_after_writes, daemon=True,
                             args=(int(command.split()[1]), log)).start()
        print("ok", flush=True)
    stopping.set()
    stop_all()


if __name__ == "__main__":
    main()
