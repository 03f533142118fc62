#!/usr/bin/env python3
"""A long run of Planwacht on a virtual desktop, its clock running 600 times faster than real
time through more than a month that includes the change to summer time, a public holiday,
birthdays, one-off and recurring appointments. A stand-in Belmelder keeps every hand-off file
with the moment it came. At the end every due entry must have been reported exactly once, in
its minute, and Planwacht's memory must have stayed flat.

    python3 tests/longrun/longrun.py --bin BUILD/bin [--days 34] [--speed 600]

With the defaults this takes about 80 minutes; --days 2 checks the same in five.
"""

import argparse
import collections
import datetime as dt
import sys
import time
from pathlib import Path
from zoneinfo import ZoneInfo

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Desktop, wait_until  # noqa: E402

ZONE = ZoneInfo("Europe/Amsterdam")
START = dt.datetime(2027, 3, 27, 23, 59, 30, tzinfo=ZONE)  # summer time starts 28-03 at 02:00


def holidays(year):
    """The holidays of a year by DD-MM; the monarch's day moved in 2014."""
    days = {"25-12": "1e Kerstdag", "26-12": "2e Kerstdag", "01-01": "Nieuwjaarsdag",
            "04-05": "Dodenherdenking", "05-05": "Bevrijdingsdag"}
    if year <= 2013:
        days["30-04"] = "Koninginnedag"
    else:  # on the 26th when the 27th is a Sunday
        days["26-04" if dt.date(year, 4, 27).isoweekday() == 7 else "27-04"] = "Koningsdag"
    return days


RECURRING = [  # time, alarm time, kind, description
    ("07:45", "07:30", "0", "Elke dag ontbijt"),
    ("08:30", "08:15", "1", "Werkdag"),
    ("10:00", "09:55", "8", "Zaterdag markt"),
    ("02:40", "02:30", "9", "Zondagnacht"),  # the first Sunday's 02:30 is skipped: at 03:00
]
ONE_OFF = [  # date, alarm time, time, description
    ("28-03-2027", "02:30", "02:45", "In het verdwenen uur"),
    ("29-03-2027", "09:00", "09:30", "Tandarts"),
    ("05-04-2027", "23:59", "23:59", "Laat op de avond"),
    ("16-04-2027", "00:00", "00:05", "Middernacht"),
    ("30-04-2027", "12:00", "12:30", "Koningsfeest"),
    ("30-04-2028", "12:00", "12:30", "Volgend jaar"),
]
BIRTHDAYS = [("05-04", "Anna"), ("15-04", "Piet"), ("29-02", "Schrikkel")]
KINDS = {"0": range(1, 8), "1": range(2, 7), "2": (1, 7), "3": (2,), "4": (3,), "5": (4,),
         "6": (5,), "7": (6,), "8": (7,), "9": (1,)}

# Started by Planwacht, it runs on Planwacht's faked clock (FAKETIME_DONT_RESET), so the moment
# it keeps is the faked moment of the hand-off.
STAND_IN = """#!/bin/sh
n=$(date +%s%N)
echo "$n" > "handoff-$n.moment"
cp "$PWD/~Afspraken.tmp" "handoff-$n.txt"
"""


def weekday(day):
    return day.isoweekday() % 7 + 1  # 1 = Sunday


def expected(start, end):
    """(description, minute) of every report, minute as local 'DD-MM-YYYY HH:MM'."""
    reports = []
    one_off_left = [(dt.datetime.strptime(f"{d} {a}", "%d-%m-%Y %H:%M"), desc)
                    for d, a, _, desc in ONE_OFF]
    moment = start.astimezone(dt.timezone.utc).replace(second=0)
    first = True
    last_day = None
    looked_at = None  # the wall clock's minute at the check before
    while moment <= end.astimezone(dt.timezone.utc):
        local = moment.astimezone(ZONE)
        if first or local.date() != last_day:  # holidays and birthdays at a day's first check
            dm = local.strftime("%d-%m")
            if dm in holidays(local.year):
                reports.append((holidays(local.year)[dm], local))
            reports += [("Verjaardag " + name, local) for d, name in BIRTHDAYS if d == dm]
        last_day = local.date()
        naive = local.replace(tzinfo=None, second=0)
        # A recurring alarm in its minute, or at the first check after the wall clock passed it
        # over (the hour skipped when summer time starts).
        for _, alarm, kind, desc in RECURRING:
            due = dt.datetime.combine(local.date(), dt.time.fromisoformat(alarm))
            passed = due == naive if looked_at is None else looked_at < due <= naive
            if passed and weekday(local) in KINDS[kind]:
                reports.append((desc, local))
        looked_at = naive
        for item in list(one_off_left):
            if item[0] <= naive:
                reports.append((item[1], local))
                one_off_left.remove(item)
        first = False
        moment += dt.timedelta(minutes=1)
    return [(desc, local.strftime("%d-%m-%Y %H:%M")) for desc, local in reports]


def rss_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's program folder")
    parser.add_argument("--days", type=float, default=34)
    parser.add_argument("--speed", type=int, default=600)
    args = parser.parse_args()
    end = (START.astimezone(dt.timezone.utc) + dt.timedelta(days=args.days)).astimezone(ZONE)
    real_seconds = args.days * 86400 / args.speed

    with Desktop(args.bin) as desk:
        desk.install("Planwacht")
        desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)
        desk.write_lines("Planwacht.dat", ["107", "192"] + [
            line for d, a, t, desc in ONE_OFF for line in (d, a, t, desc, "0")])
        desk.write_lines("Planwacht_Herhaald.dat",
                         [line for t, a, k, desc in RECURRING for line in (t, a, k, desc)])
        desk.write_lines("Planwacht_Verjaardagen.dat",
                         [line for d, name in BIRTHDAYS for line in (d, name)])
        env = {"TZ": "Europe/Amsterdam", "FAKETIME_DONT_RESET": "1"}
        real_start = time.time()
        program = desk.start("Planwacht", faketime=START.strftime("%Y-%m-%d %H:%M:%S"),
                             speed=args.speed, env=env)
        wait_until(lambda: program.running and program.pid, message="Planwacht")
        time.sleep(min(60, real_seconds / 10))
        rss_start = rss_kb(program.pid)
        samples = []
        while time.time() - real_start < real_seconds:
            time.sleep(min(60, real_seconds / 20))
            if not program.running:
                break
            samples.append(rss_kb(program.pid))
        rss_end = rss_kb(program.pid) if program.running else 0
        running = program.running
        program.stop()
        time.sleep(1)

        seen = []
        for moment_file in sorted(desk.folder.glob("handoff-*.moment"),
                                  key=lambda p: int(p.read_text())):
            fake = dt.datetime.fromtimestamp(int(moment_file.read_text()) / 1e9, ZONE)
            lines = (moment_file.with_suffix(".txt")).read_bytes().decode("cp1252").splitlines()
            for i in range(3, len(lines), 4):
                seen.append((lines[i], fake.astimezone(ZONE)))

    due = expected(START, end)
    got = collections.Counter(desc for desc, _ in seen)
    want = collections.Counter(desc for desc, _ in due)
    problems = []
    # Each report must come in its minute, matched in order per entry.
    per_entry = collections.defaultdict(list)
    for desc, moment in seen:
        per_entry[desc].append(moment)
    for desc, minute in due:
        if not per_entry[desc]:
            problems.append(f"not reported: {desc} at {minute}")
            continue
        moment = per_entry[desc].pop(0)
        wanted = dt.datetime.strptime(minute, "%d-%m-%Y %H:%M").replace(tzinfo=ZONE)
        late = (moment - wanted).total_seconds()
        if not 0 <= late < 60:
            problems.append(f"{desc}: due {minute}, reported {moment:%d-%m-%Y %H:%M:%S}")
    for desc, extra in per_entry.items():
        for moment in extra:
            problems.append(f"reported twice or unexpected: {desc} at {moment:%d-%m-%Y %H:%M:%S}")

    print(f"faked period: {START:%d-%m-%Y %H:%M} .. {end:%d-%m-%Y %H:%M} ({args.days} days, "
          f"{real_seconds / 60:.1f} real minutes at x{args.speed})")
    print(f"reports expected {sum(want.values())}, received {sum(got.values())}")
    print(f"memory (VmRSS): {rss_start} kB after start-up, {rss_end} kB at the end, "
          f"largest {max(samples or [0])} kB; Planwacht still running: {running}")
    for problem in problems:
        print("PROBLEM:", problem)
    growth = rss_end - rss_start
    ok = not problems and running and growth < 2048
    print("RESULT:", "pass" if ok else "FAIL")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
