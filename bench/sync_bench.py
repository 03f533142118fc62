#!/usr/bin/python3
"""The sync's figures, Planwacht beside python3-caldav doing the same work in the same run, against
one private Radicale over TLS on 127.0.0.1 (tests/sync/servers.py), the password in a private
keyring (gnome-keyring on a bus of its own):

    /usr/bin/python3 bench/sync_bench.py --build build [--figures unchanged,change,bulk,memory]
        [--events 200] [--rounds 5] [--syncs 20] [--bulk 1000] [--bulk-rounds 3]
        [--appointments 1000] [--memory-rounds 2] [--sizes 1000,10000] [--download-rounds 3]

Planwacht is the real program: `Planwacht --synchroniseer` in a program folder of its own (its data
folder), timed as a process from start to end; beside it the engine's own time, the same sync run
in one process by bench/sync_bench_client (no program start counted). Requests are counted in the
server's log (and by the engine itself where it runs in-process). The two sides take turns, so a
busy spell of the machine falls on both alike. Every figure is the median of its rounds.

unchanged  A sync with nothing changed, on a calendar of --events events: the bare request
           (sync-collection with the current token, --syncs of them a round, each timed inside
           its program) beside python3-caldav's objects_by_sync_token; the whole
           `Planwacht --synchroniseer` and the engine's sync; the requests each cost.
change     One changed appointment each way, on the same calendar. Up: an appointment edited here
           (through the appointment book, as the editor does) and synced, beside the peer's PUT
           of one changed event (If-Match). Down: an event the peer changed, synced here, beside
           the peer's fetch of one changed event (objects_by_sync_token from its token, loaded).
download   A calendar of each of --sizes events (1000,10000), seeded in one PUT of the whole
           calendar: the first `Planwacht --synchroniseer` of it into an empty folder beside
           python3-caldav's calendar.events() and beside vdirsyncer's first sync of it into a
           folder (it parses and writes too), each a whole process or call timed the same way;
           then --rounds unchanged syncs beside the peer's request from its token; the peak
           memory (VmHWM, /usr/bin/time) of the first sync.
bulk       The first upload of --bulk appointments to an empty calendar (the first sync of a
           folder that holds them) beside the peer's --bulk save_event() PUTs to another empty
           calendar; the first download of --bulk events into an empty Planwacht folder beside
           the peer's fetch of them: calendar.events() (one calendar-query) and
           objects_by_sync_token(load_objects=True) (a sync-token request and a GET each). Gives
           each ratio: the server's own cost per PUT is large and grows with the calendar.
memory     The resident memory of a running Planwacht (under Xvfb with jwm, tests/e2e/harness.py)
           with a folder of --appointments appointments, sync on (every minute, the calendar of
           the bulk upload, the password from the keyring) beside the same folder with sync off,
           both read once the start-up sync and two periodic syncs are done: peak (VmHWM) and
           steady (VmRSS).
"""
import argparse
import base64
import http.client
import json
import os
import re
import shutil
import ssl
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
try:
    import caldav
    from caldav.elements import dav
except ImportError:
    # Debian's python holds python3-caldav; a python earlier on the path may not.
    if sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, HERE)
from start_bench import appointments, is_main_window, NO_ALARM  # noqa: E402
from harness import Desktop, wait_until  # noqa: E402  (tests/e2e, put on the path by start_bench)

USER, PASSWORD = "anna", "annapw"
FIGURES = ("unchanged", "change", "bulk", "download", "memory")


def event(i):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht//bench//NL\r\n"
            f"BEGIN:VEVENT\r\nUID:bench-{i}\r\nDTSTAMP:20261201T120000Z\r\n"
            f"DTSTART:2030{1 + i % 12:02d}{1 + i % 28:02d}T{8 + i % 10:02d}0000Z\r\n"
            f"DURATION:PT30M\r\nSUMMARY:Afspraak {i}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n").encode()


class Server:
    """The private Radicale over TLS, spoken to directly for what needs no client."""

    def __init__(self, info):
        self.url, self.calendar, self.ca, self.log = (info["url"], info["calendar"], info["ca"],
                                                      info["log"])
        self.host, port = self.url.split("//")[1].rstrip("/").split(":")
        self.port = int(port)
        self.context = ssl.create_default_context(cafile=self.ca)
        self.auth = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()

    def request(self, method, path, body=b"", headers=None):
        conn = http.client.HTTPSConnection(self.host, self.port, context=self.context)
        conn.request(method, path, body, {"Authorization": self.auth,
                                          "User-Agent": "planwacht-bench-fill", **(headers or {})})
        answer = conn.getresponse()
        answer.read()
        conn.close()
        return answer.status

    def make_calendar(self, path):
        body = ('<?xml version="1.0" encoding="utf-8"?><C:mkcalendar xmlns:D="DAV:" '
                'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop><D:displayname>'
                f'{path}</D:displayname></D:prop></D:set></C:mkcalendar>')
        status = self.request("MKCALENDAR", path, body.encode(),
                              {"Content-Type": "application/xml; charset=utf-8"})
        if status != 201:
            sys.exit(f"MKCALENDAR {path}: HTTP {status}")
        return path

    def fill(self, calendar, count):
        for i in range(count):
            status = self.request("PUT", f"{calendar}bench-{i}.ics", event(i),
                                  {"Content-Type": "text/calendar; charset=utf-8",
                                   "If-None-Match": "*"})
            if status != 201:
                sys.exit(f"filling in event {i}: HTTP {status}")

    def mark(self):
        return os.path.getsize(self.log)

    def methods_since(self, mark):
        """The methods of the requests the server logged since `mark`, in order."""
        with open(self.log, "rb") as f:
            f.seek(mark)
            text = f.read().decode(errors="replace")
        return re.findall(r"\b([A-Z]+) request for ", text)

    def requests_since(self, mark):
        """The requests the server logged since `mark`, by method."""
        counts = {}
        for method in self.methods_since(mark):
            counts[method] = counts.get(method, 0) + 1
        return counts


def total(counts):
    return sum(counts.values())


def spelled(counts):
    return " + ".join(f"{n} {method}" for method, n in sorted(counts.items())) or "none"


class Peer:
    """python3-caldav, as a phone's calendar would sync."""

    def __init__(self, server, calendar):
        self.client = caldav.DAVClient(url=server.url, username=USER, password=PASSWORD,
                                       ssl_verify_cert=server.ca)
        self.calendar = self.client.calendar(url=server.url.rstrip("/") + calendar)
        # The first request learns that the server wants Basic authentication (one 401 more).
        self.token = self.calendar.objects_by_sync_token(load_objects=False).sync_token

    def fetch_changes(self):
        """The events changed since its token, loaded; the time it took."""
        start = time.perf_counter()
        changes = self.calendar.objects_by_sync_token(sync_token=self.token, load_objects=True)
        elapsed = time.perf_counter() - start
        self.token = changes.sync_token
        return list(changes), elapsed

    def change(self, obj):
        """One event changed (its summary) and written under its ETag; the time of the PUT."""
        data = obj.data if isinstance(obj.data, str) else obj.data.decode()
        summary = re.search(r"SUMMARY:([^\r\n]*)", data).group(1)
        changed = summary[:-1] if summary.endswith("+") else summary + "+"
        data = data.replace("SUMMARY:" + summary, "SUMMARY:" + changed, 1)
        etag = obj.props.get(dav.GetEtag.tag)
        start = time.perf_counter()
        answer = self.client.put(str(obj.url), data.encode(),
                                 {"Content-Type": "text/calendar; charset=utf-8",
                                  "If-Match": etag})
        elapsed = time.perf_counter() - start
        if answer.status not in (200, 201, 204):
            sys.exit(f"python3-caldav: PUT answered {answer.status}")
        return elapsed


class Folder:
    """A program folder of Planwacht's own: the program and its data files side by side."""

    def __init__(self, bench, name):
        self.bench = bench
        self.path = os.path.join(bench.workdir, name)
        os.makedirs(self.path)
        shutil.copy2(bench.planwacht, os.path.join(self.path, "Planwacht"))

    def write_appointments(self, count):
        with open(os.path.join(self.path, "Planwacht.dat"), "wb") as f:
            f.write("".join(line + "\r\n" for line in appointments(count)).encode("cp1252"))

    def set_up(self, calendar, minutes=5):
        self.bench.client("setup", self.path, self.bench.server.url, USER, calendar,
                          self.bench.server.ca, str(minutes))

    def edit(self):
        self.bench.client("edit", self.path)

    def synchronise(self):
        """`Planwacht --synchroniseer` from start to end: seconds, its output, the requests."""
        mark = self.bench.server.mark()
        start = time.perf_counter()
        answer = subprocess.run([os.path.join(self.path, "Planwacht"), "--synchroniseer"],
                                env=self.bench.environment, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, check=False)
        elapsed = time.perf_counter() - start
        if answer.returncode != 0:
            sys.exit("Planwacht --synchroniseer: " + answer.stderr + answer.stdout)
        return elapsed, answer.stdout.strip(), self.bench.server.requests_since(mark)

    def engine(self):
        """The same sync inside one process: the engine's own result."""
        return self.bench.client("sync", self.path, password=True)


class Bench:
    def __init__(self, args, server, keyring):
        self.args = args
        self.server = server
        self.planwacht = os.path.join(args.build, "bin", "Planwacht")
        self.tool = os.path.join(args.build, "bench", "sync_bench_client")
        self.workdir = tempfile.mkdtemp(prefix="planwacht-sync-bench-")
        self.environment = {k: v for k, v in os.environ.items()
                            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.environment.update(LANG="C.UTF-8",
                                DBUS_SESSION_BUS_ADDRESS=keyring["DBUS_SESSION_BUS_ADDRESS"])
        self.keyring = keyring
        self.desk = None  # the folder synced with the calendar of --events events

    def client(self, *arguments, password=False):
        answer = subprocess.run([self.tool, *arguments], input=PASSWORD + "\n" if password else "",
                                capture_output=True, text=True, check=False)
        if answer.returncode != 0:
            sys.exit(f"sync_bench_client {arguments[0]}: " + answer.stderr)
        return json.loads(answer.stdout)

    def keep_password(self):
        """The password into the keyring, as a script's first sync leaves it; the next sync
        finds it there."""
        folder = Folder(self, "first")
        folder.set_up(self.server.make_calendar("/anna/eerste/"))
        answer = subprocess.run([os.path.join(folder.path, "Planwacht"), "--synchroniseer",
                                 "--wachtwoord-stdin"], input=PASSWORD + "\n",
                                env=self.environment, capture_output=True, text=True,
                                check=False)
        if answer.returncode != 0:
            sys.exit("Planwacht --synchroniseer --wachtwoord-stdin: " + answer.stderr)
        folder.synchronise()

    def filled_desk(self):
        if self.desk is None:
            start = time.perf_counter()
            self.server.fill(self.server.calendar, self.args.events)
            self.desk = Folder(self, "desk")
            self.desk.set_up(self.server.calendar)
            self.desk.synchronise()  # its first sync takes in every event
            print(f"{self.args.events} events in {self.server.calendar}, taken into a Planwacht "
                  f"folder ({time.perf_counter() - start:.1f} s)")
        return self.desk


def median_ms(values):
    return statistics.median(values) * 1000


def heading(text):
    print(f"\n{text:52}   Planwacht  python3-caldav")


def row(what, ours, theirs, unit="ms", decimals=1):
    ratio = f"{ours / theirs:6.2f}" if theirs else "     -"
    print(f"  {what:50} {ours:9.{decimals}f} {unit}  {theirs:9.{decimals}f} {unit}  "
          f"ratio {ratio}")


def unchanged(bench):
    args, server = bench.args, bench.server
    desk = bench.filled_desk()
    bare, peer_times, counted = [], [], []
    reports = {"planwacht": 0, "python3-caldav": 0}
    process, engine, process_requests, engine_requests = [], [], [], []
    peer = Peer(server, server.calendar)
    for _ in range(args.rounds):
        mark = server.mark()
        result = bench.client("unchanged", server.url, USER, server.calendar, server.ca,
                              str(args.syncs), password=True)
        reports["planwacht"] += total(server.requests_since(mark)) - 1  # less the first, full one
        bare += result["ms"]
        counted += result["requests"]
        mark = server.mark()
        for _ in range(args.syncs):
            start = time.perf_counter()
            changes = peer.calendar.objects_by_sync_token(sync_token=peer.token,
                                                          load_objects=False)
            peer_times.append((time.perf_counter() - start) * 1000)
            if list(changes):
                sys.exit("python3-caldav: not an unchanged sync")
        reports["python3-caldav"] += total(server.requests_since(mark))
        elapsed, _, requests = desk.synchronise()
        process.append(elapsed)
        process_requests.append(total(requests))
        result = desk.engine()
        engine.append(result["ms"] / 1000)
        engine_requests.append(result["requests"])
    syncs = args.rounds * args.syncs
    heading(f"A sync with nothing changed ({args.events} events; medians)")
    row(f"the sync-collection request ({syncs} each)", statistics.median(bare),
        statistics.median(peer_times))
    row("the engine's whole sync, in-process", median_ms(engine), statistics.median(peer_times))
    row("Planwacht --synchroniseer, start to end", median_ms(process),
        statistics.median(peer_times))
    print(f"  requests per unchanged sync: Planwacht {sum(counted) / syncs:g} (its own count), "
          f"server log {reports['planwacht'] / syncs:g}; the engine's sync "
          f"{statistics.median(engine_requests):g}, Planwacht --synchroniseer "
          f"{statistics.median(process_requests):g} (server log); python3-caldav "
          f"{reports['python3-caldav'] / syncs:g}")


def change(bench):
    args, server = bench.args, bench.server
    desk = bench.filled_desk()
    peer = Peer(server, server.calendar)
    times = {key: [] for key in ("up process", "up engine", "down process", "down engine",
                                 "peer put", "peer fetch")}
    requests = {key: [] for key in ("up process", "up engine", "down process", "down engine")}
    for _ in range(args.rounds):
        for how in ("process", "engine"):
            desk.edit()
            if how == "process":
                elapsed, _, counts = desk.synchronise()
                times["up process"].append(elapsed)
                requests["up process"].append(spelled(counts))
            else:
                mark = server.mark()
                result = desk.engine()
                times["up engine"].append(result["ms"] / 1000)
                requests["up engine"].append(spelled(server.requests_since(mark)))
                if result["changedThere"] != 1:
                    sys.exit("the engine did not send the edit: " + result["summary"])
            changed, elapsed = peer.fetch_changes()
            if len(changed) != 1:
                sys.exit(f"python3-caldav fetched {len(changed)} changed events, not one")
            times["peer fetch"].append(elapsed)
            times["peer put"].append(peer.change(changed[0]))
            peer.fetch_changes()  # past its own change
            if how == "process":
                elapsed, output, counts = desk.synchronise()
                if "1 gewijzigd" not in output:
                    sys.exit("Planwacht did not take the peer's change: " + output)
                times["down process"].append(elapsed)
                requests["down process"].append(spelled(counts))
            else:
                mark = server.mark()
                result = desk.engine()
                if result["changedHere"] != 1:
                    sys.exit("the engine did not take the peer's change: " + result["summary"])
                times["down engine"].append(result["ms"] / 1000)
                requests["down engine"].append(spelled(server.requests_since(mark)))
    heading(f"One changed appointment each way ({args.events} events; medians)")
    row("up: Planwacht --synchroniseer / the peer's PUT", median_ms(times["up process"]),
        median_ms(times["peer put"]))
    row("up: the engine's sync / the peer's PUT", median_ms(times["up engine"]),
        median_ms(times["peer put"]))
    row("down: Planwacht --synchroniseer / peer's fetch", median_ms(times["down process"]),
        median_ms(times["peer fetch"]))
    row("down: the engine's sync / the peer's fetch", median_ms(times["down engine"]),
        median_ms(times["peer fetch"]))
    for key, values in requests.items():
        print(f"  requests, {key}: {', '.join(sorted(set(values)))}")


def bulk(bench):
    args, server = bench.args, bench.server
    count = args.bulk
    times = {key: [] for key in ("up ours", "up peer", "down ours", "down events",
                                 "down token")}
    requests = {key: [] for key in times}
    bench.uploaded = None
    for r in range(args.bulk_rounds):
        ours_calendar = server.make_calendar(f"/anna/op-{r}/")
        peer_calendar = server.make_calendar(f"/anna/peer-op-{r}/")
        folder = Folder(bench, f"upload-{r}")
        folder.write_appointments(count)
        folder.set_up(ours_calendar)

        def ours_up():
            elapsed, output, counts = folder.synchronise()
            if f"{count} naar de server" not in output:
                sys.exit("the first sync did not send every appointment: " + output)
            times["up ours"].append(elapsed)
            requests["up ours"].append(spelled(counts))

        def peer_up():
            peer = caldav.DAVClient(url=server.url, username=USER, password=PASSWORD,
                                    ssl_verify_cert=server.ca)
            calendar = peer.calendar(url=server.url.rstrip("/") + peer_calendar)
            mark = server.mark()
            start = time.perf_counter()
            for i in range(count):
                calendar.save_event(event(i).decode())
            times["up peer"].append(time.perf_counter() - start)
            requests["up peer"].append(spelled(server.requests_since(mark)))

        # Turn about which side meets the server first.
        for step in ((ours_up, peer_up) if r % 2 == 0 else (peer_up, ours_up)):
            step()
        bench.uploaded = (folder, ours_calendar)

        # Both sides fetch the events the peer wrote.
        empty = Folder(bench, f"download-{r}")
        empty.set_up(peer_calendar)
        elapsed, output, counts = empty.synchronise()
        if f"{count} toegevoegd" not in output:
            sys.exit("the first sync did not take in every event: " + output)
        times["down ours"].append(elapsed)
        requests["down ours"].append(spelled(counts))
        peer = caldav.DAVClient(url=server.url, username=USER, password=PASSWORD,
                                ssl_verify_cert=server.ca)
        calendar = peer.calendar(url=server.url.rstrip("/") + peer_calendar)
        calendar.objects_by_sync_token(load_objects=False)  # past the first 401
        for key, fetch in (("down events", calendar.events),
                           ("down token",
                            lambda: list(calendar.objects_by_sync_token(load_objects=True)))):
            mark = server.mark()
            start = time.perf_counter()
            got = fetch()
            times[key].append(time.perf_counter() - start)
            requests[key].append(spelled(server.requests_since(mark)))
            if len(got) != count:
                sys.exit(f"python3-caldav fetched {len(got)} events, not {count}")
    med = {key: statistics.median(values) for key, values in times.items()}
    heading(f"The first sync of {count} (median of {args.bulk_rounds})")
    row(f"upload: --synchroniseer / {count} save_event()", med["up ours"], med["up peer"], "s ", 2)
    row("download: --synchroniseer / calendar.events()", med["down ours"], med["down events"],
        "s ", 2)
    row("download: --synchroniseer / sync-token + GETs", med["down ours"], med["down token"],
        "s ", 2)
    print("  per round, ratio upload: " + ", ".join(
        f"{a / b:.2f}" for a, b in zip(times["up ours"], times["up peer"])))
    for key, values in requests.items():
        print(f"  requests, {key}: {', '.join(sorted(set(values)))}")


def seeded(bench, count, path):
    """A calendar of `count` events, written in one PUT of the whole calendar."""
    server = bench.server
    calendar = server.make_calendar(path)
    body = ["BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht//bench//NL\r\n"]
    for i in range(count):
        text = event(i).decode()
        body.append(text[text.index("BEGIN:VEVENT"):text.index("END:VCALENDAR")])
    body.append("END:VCALENDAR\r\n")
    status = server.request("PUT", calendar, "".join(body).encode(),
                            {"Content-Type": "text/calendar; charset=utf-8"})
    if status not in (200, 201, 204):
        sys.exit(f"seeding {path} with {count} events: HTTP {status}")
    return calendar


def vdirsyncer_first_sync(bench, calendar, where):
    """vdirsyncer's first sync of `calendar` into an empty folder: seconds."""
    os.makedirs(os.path.join(where, "local"))
    config = os.path.join(where, "config")
    with open(config, "w") as out:
        out.write(f"""[general]
status_path = "{where}/status/"

[pair bench]
a = "bench_folder"
b = "bench_server"
collections = null

[storage bench_folder]
type = "filesystem"
path = "{where}/local/"
fileext = ".ics"

[storage bench_server]
type = "caldav"
url = "{bench.server.url.rstrip('/')}{calendar}"
username = "{USER}"
password = "{PASSWORD}"
verify = "{bench.server.ca}"
""")
    # Its discover step is left out of the time: only the sync itself is measured.
    found = subprocess.run(["/usr/bin/vdirsyncer", "-c", config, "discover", "bench"],
                           capture_output=True, text=True, check=False, stdin=subprocess.DEVNULL)
    if found.returncode != 0:
        sys.exit("vdirsyncer discover: " + found.stderr[-2000:])
    start = time.perf_counter()
    answer = subprocess.run(["/usr/bin/vdirsyncer", "-c", config, "sync"], capture_output=True,
                            text=True, check=False, stdin=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if answer.returncode != 0:
        sys.exit("vdirsyncer sync: " + answer.stderr[-2000:])
    got = len(os.listdir(os.path.join(where, "local")))
    return elapsed, got


def download(bench):
    """The first sync of a calendar of --sizes events into an empty folder and the unchanged
    sync after it, beside the peer's calendar.events() and its token request, and beside
    vdirsyncer's first sync of the same calendar into a folder; and the first sync's peak
    memory."""
    args, server = bench.args, bench.server
    for count in [int(n) for n in args.sizes.split(",")]:
        start = time.perf_counter()
        calendar = seeded(bench, count, f"/anna/seeded-{count}/")
        print(f"\n{count} events seeded in {calendar} ({time.perf_counter() - start:.1f} s)")
        times = {key: [] for key in ("ours", "events", "vdirsyncer", "unchanged ours",
                                     "unchanged token")}
        peaks = []
        for r in range(args.download_rounds):
            folder = Folder(bench, f"seeded-{count}-{r}")
            folder.set_up(calendar)
            mark = server.mark()
            begin = time.perf_counter()
            answer = subprocess.run(["/usr/bin/time", "-f", "PEAK %M",
                                     os.path.join(folder.path, "Planwacht"), "--synchroniseer"],
                                    env=bench.environment, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, check=False)
            times["ours"].append(time.perf_counter() - begin)
            if answer.returncode != 0 or f"{count} toegevoegd" not in answer.stdout:
                sys.exit("the first sync did not take in every event: " + answer.stdout +
                         answer.stderr)
            peaks.append(int(re.search(r"PEAK (\d+)", answer.stderr).group(1)) / 1024)
            if r == 0:
                print(f"  requests of our first sync: {spelled(server.requests_since(mark))}")
            peer = caldav.DAVClient(url=server.url, username=USER, password=PASSWORD,
                                    ssl_verify_cert=server.ca)
            theirs = peer.calendar(url=server.url.rstrip("/") + calendar)
            theirs.objects_by_sync_token(load_objects=False)  # past the first 401
            begin = time.perf_counter()
            got = theirs.events()
            times["events"].append(time.perf_counter() - begin)
            if len(got) != count:
                sys.exit(f"python3-caldav fetched {len(got)} events, not {count}")
            elapsed, got = vdirsyncer_first_sync(
                bench, calendar, os.path.join(bench.workdir, f"vdirsyncer-{count}-{r}"))
            if got != count:
                sys.exit(f"vdirsyncer wrote {got} events, not {count}")
            times["vdirsyncer"].append(elapsed)
            # Nothing changed since: our sync again, the peer's request from its token.
            for _ in range(args.rounds):
                elapsed, output, _ = folder.synchronise()
                times["unchanged ours"].append(elapsed)
                token = theirs.objects_by_sync_token(load_objects=False).sync_token
                begin = time.perf_counter()
                changed = theirs.objects_by_sync_token(sync_token=token, load_objects=True)
                times["unchanged token"].append(time.perf_counter() - begin)
                if len(list(changed)) != 0:
                    sys.exit("the unchanged calendar changed")
        med = {key: statistics.median(values) for key, values in times.items()}
        heading(f"{count} events (median of {args.download_rounds} first syncs)")
        row("first sync: --synchroniseer / calendar.events()", med["ours"], med["events"],
            "s ", 2)
        row("first sync: --synchroniseer / vdirsyncer sync", med["ours"], med["vdirsyncer"],
            "s ", 2)
        row("unchanged: --synchroniseer / token request", med["unchanged ours"] * 1000,
            med["unchanged token"] * 1000)
        print(f"  peak memory of the first sync: {statistics.median(peaks):.1f} MB "
              f"({', '.join(f'{p:.1f}' for p in peaks)})")


def status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                fields[key] = int(value.split()[0])
    return fields


def memory(bench):
    args, server = bench.args, bench.server
    if getattr(bench, "uploaded", None) is None:
        # A folder whose appointments the calendar already holds: its first sync is done.
        calendar = server.make_calendar("/anna/geheugen/")
        folder = Folder(bench, "memory-first")
        folder.write_appointments(args.appointments)
        folder.set_up(calendar)
        folder.synchronise()
        bench.uploaded = (folder, calendar)
    synced, calendar = bench.uploaded
    readings = {"on": [], "off": []}
    for r in range(args.memory_rounds):
        with Desktop(os.path.join(args.build, "bin")) as on, \
                Desktop(os.path.join(args.build, "bin")) as off:
            for desk in (on, off):
                desk.install("Planwacht")
                desk.write_bytes("Belmelder", NO_ALARM.encode()).chmod(0o755)
            for name in os.listdir(synced.path):
                if name != "Planwacht" and not name.endswith(".lock"):
                    shutil.copy2(os.path.join(synced.path, name), on.path(name))
            bench.client("setup", str(on.folder), server.url, USER, calendar, server.ca, "1")
            off.write_bytes("Planwacht.dat", open(synced.path + "/Planwacht.dat", "rb").read())
            mark = server.mark()
            started = time.monotonic()
            bus = {"DBUS_SESSION_BUS_ADDRESS": bench.keyring["DBUS_SESSION_BUS_ADDRESS"]}
            programs = {"on": on.start("Planwacht", env=bus), "off": off.start("Planwacht")}
            for key, desk in (("on", on), ("off", off)):
                desk.wait_for_window(name="Planwacht", pid=programs[key].pid, timeout=60,
                                     accept=is_main_window)
            # The start-up sync and the two that come each minute after it; the moment of
            # each request seen (a sync's requests come within a second).
            seen = []

            def second_periodic_sync_seen():
                methods = server.methods_since(mark)
                moment = time.monotonic() - started
                seen.extend((moment, method) for method in methods[len(seen):])
                return seen and seen[-1][0] > 2 * 60 - 5 and moment > seen[-1][0] + 3
            try:
                wait_until(second_periodic_sync_seen, timeout=200, interval=0.25,
                           message="the start-up sync and two periodic syncs")
            except Exception:
                print("requests seen: " + ", ".join(f"{m} {t:.1f}" for t, m in seen))
                print("the status: " + "".join(
                    line for line in open(on.path("Planwacht.ini")) if "Status" in line))
                raise
            for key in readings:
                readings[key].append(status(programs[key].pid))
            print(f"  memory round {r + 1}: requests after the start (s): " + ", ".join(
                f"{method} {moment:.1f}" for moment, method in seen))
    print(f"\nMemory of a running Planwacht, {args.appointments} appointments "
          f"(median of {args.memory_rounds})")
    for key in ("VmHWM", "VmRSS"):
        on_kb = statistics.median(r[key] for r in readings["on"])
        off_kb = statistics.median(r[key] for r in readings["off"])
        label = "peak (VmHWM)" if key == "VmHWM" else "steady (VmRSS)"
        print(f"  {label:16} sync on {on_kb / 1024:6.1f} MB, sync off {off_kb / 1024:6.1f} MB, "
              f"difference {(on_kb - off_kb) / 1024:+.1f} MB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--figures", default=",".join(FIGURES),
                        help="which figures, of " + ", ".join(FIGURES))
    parser.add_argument("--events", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--syncs", type=int, default=20)
    parser.add_argument("--bulk", type=int, default=1000)
    parser.add_argument("--bulk-rounds", type=int, default=3)
    parser.add_argument("--appointments", type=int, default=1000)
    parser.add_argument("--memory-rounds", type=int, default=2)
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--download-rounds", type=int, default=3)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    figures = [f for f in args.figures.split(",") if f]
    if any(f not in FIGURES for f in figures):
        sys.exit("--figures: choose from " + ", ".join(FIGURES))
    for name in ("bin/Planwacht", "bench/sync_bench_client"):
        if not os.access(os.path.join(args.build, name), os.X_OK):
            sys.exit(f"{os.path.join(args.build, name)} is missing: build the targets Planwacht "
                     "and sync_bench_client first")

    servers = os.path.join(ROOT, "tests", "sync", "servers.py")
    started = []

    def start(kind):
        proc = subprocess.Popen(["/usr/bin/python3", servers, kind], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
        started.append(proc)
        info = json.loads(proc.stdout.readline())
        if "error" in info:
            sys.exit(info["error"])
        return info

    bench = None
    try:
        server = Server(start("radicale-tls"))
        keyring = start("keyring")
        print(f"Radicale over TLS at {server.url}; the password in a private keyring")
        bench = Bench(args, server, keyring)
        bench.keep_password()
        for figure in figures:
            globals()[figure](bench)
    finally:
        for proc in started:
            proc.stdin.close()
        for proc in started:
            # Removing a store of several thousand events takes a while.
            try:
                proc.wait(120)
            except subprocess.TimeoutExpired:
                proc.terminate()
                proc.wait(30)
        if bench is not None:
            shutil.rmtree(bench.workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
