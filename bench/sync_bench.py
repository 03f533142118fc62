#!/usr/bin/python3
"""A sync with nothing changed, Planwacht beside python3-caldav, against a private Radicale over
TLS (tests/sync/servers.py), in one run:

    /usr/bin/python3 bench/sync_bench.py --build build [--events 200] [--rounds 5] [--syncs 20]

Each side asks sync-collection with the current token of a calendar of --events events, --syncs
times a round, the two sides taking turns for --rounds rounds so that the machine's load falls on
both alike. Each request is timed inside its own program (no program start counted); Basic
authentication goes up front on both sides once the first request is past. Prints the median of
each, their ratio, and the requests one unchanged sync cost, counted by the client and in the
server's log.
"""
import argparse
import base64
import http.client
import json
import os
import ssl
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
try:
    import caldav
except ImportError:
    # Debian's python holds python3-caldav; a python earlier on the path may not.
    if sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

USER, PASSWORD = "anna", "annapw"


def event(i):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht//bench//NL\r\n"
            f"BEGIN:VEVENT\r\nUID:bench-{i}\r\nDTSTAMP:20261201T120000Z\r\n"
            f"DTSTART:2027{1 + i % 12:02d}{1 + i % 28:02d}T{8 + i % 10:02d}0000Z\r\n"
            f"DURATION:PT30M\r\nSUMMARY:Afspraak {i}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n").encode()


def seed(url, calendar, ca, count):
    host, port = url.split("//")[1].rstrip("/").split(":")
    context = ssl.create_default_context(cafile=ca)
    auth = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
    for i in range(count):
        conn = http.client.HTTPSConnection(host, int(port), context=context)
        conn.request("PUT", f"{calendar}bench-{i}.ics", event(i),
                     {"Authorization": auth, "Content-Type": "text/calendar; charset=utf-8",
                      "If-None-Match": "*", "User-Agent": "planwacht-bench-seed"})
        answer = conn.getresponse()
        answer.read()
        conn.close()
        if answer.status != 201:
            sys.exit(f"seeding event {i}: HTTP {answer.status}")


def report_lines(log):
    with open(log) as f:
        return sum(1 for line in f if "REPORT request for" in line)


def ours(client, url, calendar, ca, syncs):
    answer = subprocess.run([client, url, USER, calendar, ca, str(syncs)],
                            input=PASSWORD + "\n", capture_output=True, text=True, check=False)
    if answer.returncode != 0:
        sys.exit("sync_bench_client: " + answer.stderr)
    result = json.loads(answer.stdout)
    return result["ms"], result["requests"]


def theirs(url, calendar, ca, syncs, log):
    """The times of the unchanged syncs and the REPORTs the server logged for them."""
    client = caldav.DAVClient(url=url, username=USER, password=PASSWORD, ssl_verify_cert=ca)
    cal = client.calendar(url=url.rstrip("/") + calendar)
    # The first request learns that the server wants Basic authentication (one 401 more).
    token = cal.objects_by_sync_token(load_objects=False).sync_token
    before = report_lines(log)
    times = []
    for _ in range(syncs):
        start = time.perf_counter()
        changes = cal.objects_by_sync_token(sync_token=token, load_objects=False)
        times.append((time.perf_counter() - start) * 1000)
        if list(changes):
            sys.exit("python3-caldav: not an unchanged sync")
    return times, report_lines(log) - before


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--events", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--syncs", type=int, default=20)
    args = parser.parse_args()
    client = os.path.join(args.build, "bench", "sync_bench_client")
    if not os.access(client, os.X_OK):
        sys.exit(f"{client} is missing: build the target sync_bench_client first")

    servers = os.path.join(ROOT, "tests", "sync", "servers.py")
    server = subprocess.Popen(["/usr/bin/python3", servers, "radicale-tls"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        info = json.loads(server.stdout.readline())
        if "error" in info:
            sys.exit(info["error"])
        url, calendar, ca, log = info["url"], info["calendar"], info["ca"], info["log"]
        start = time.perf_counter()
        seed(url, calendar, ca, args.events)
        print(f"Radicale over TLS at {url}, {args.events} events in {calendar} "
              f"(seeded in {time.perf_counter() - start:.1f} s)")

        planwacht, python, requests = [], [], []
        reports = {"planwacht": 0, "python3-caldav": 0}
        for _ in range(args.rounds):
            before = report_lines(log)
            times, counted = ours(client, url, calendar, ca, args.syncs)
            reports["planwacht"] += report_lines(log) - before - 1  # less the first, full sync
            planwacht += times
            requests += counted
            times, logged = theirs(url, calendar, ca, args.syncs, log)
            python += times
            reports["python3-caldav"] += logged
        syncs = args.rounds * args.syncs
        ours_median = statistics.median(planwacht)
        theirs_median = statistics.median(python)
        print(f"unchanged sync, median of {syncs}: Planwacht {ours_median:.2f} ms, "
              f"python3-caldav {theirs_median:.2f} ms, ratio {ours_median / theirs_median:.2f}")
        ours_quartiles = statistics.quantiles(planwacht, n=4)
        theirs_quartiles = statistics.quantiles(python, n=4)
        print(f"  quartiles: Planwacht {ours_quartiles[0]:.2f}-{ours_quartiles[2]:.2f} ms, "
              f"python3-caldav {theirs_quartiles[0]:.2f}-{theirs_quartiles[2]:.2f} ms")
        print(f"requests per unchanged sync: Planwacht {sum(requests) / syncs:g} (its own count), "
              f"server log: Planwacht {reports['planwacht'] / syncs:g}, "
              f"python3-caldav {reports['python3-caldav'] / syncs:g} REPORT")
    finally:
        server.stdin.close()
        server.wait(30)


if __name__ == "__main__":
    main()
