"""Planwacht --synchroniseer as a script runs it: the real program, without a display or a
keyring, against a private Radicale on 127.0.0.1. A refusal ends with 1 and a Dutch reason on
stderr that holds no password; a sync killed in the middle is completed by the next one.

Run: /usr/bin/python3 command_test.py --bin BUILD/bin [CommandTest.test_name]
"""

import argparse
import base64
import configparser
import datetime
import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
from pathlib import Path

import privateserver

HERE = Path(__file__).resolve().parent
PHONE = HERE / "phone.py"
PYTHON = "/usr/bin/python3"  # Debian's, which holds python3-caldav
PASSWORD = "annapw"
BIN = None  # the build's program folder, from --bin


class Server(privateserver.Server):
    """A private Radicale, its log and the phone on it."""

    def puts_answered(self):
        with open(self.info["log"]) as log:
            return log.read().count("PUT response status")

    def phone(self, *args):
        return phone(self.info, *args)


def phone(info, *args):
    """The phone (python3-caldav) on the server `info` names; gives the lines it printed."""
    answer = subprocess.run([PYTHON, str(PHONE), info["url"], "anna", PASSWORD,
                             info["calendar"], info["ca"] or "-", *args],
                            capture_output=True, text=True, check=True, timeout=60)
    return answer.stdout.splitlines()


class Folder:
    """A program folder of its own with Planwacht in it, which keeps its data files there."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="planwacht-command-"))
        self.folder = self.root / "Planwacht"
        self.home = self.root / "home"
        self.folder.mkdir()
        self.home.mkdir()
        shutil.copy2(Path(BIN) / "Planwacht", self.folder / "Planwacht")

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def environment(self):
        # No display, no session bus (so no keyring), a home of its own.
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                              "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY")}
        env.update({"HOME": str(self.home), "XDG_CONFIG_HOME": str(self.home / ".config"),
                    "XDG_DATA_HOME": str(self.home / ".local/share"),
                    "XDG_RUNTIME_DIR": str(self.root),
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.root / 'no-bus'}",
                    "LANG": "C.UTF-8"})
        return env

    def command(self, *args, password=PASSWORD):
        return [str(self.folder / "Planwacht"), "--synchroniseer", *args] + (
            ["--wachtwoord-stdin"] if password is not None else [])

    def sync(self, *args, password=PASSWORD):
        return subprocess.run(self.command(*args, password=password),
                              input=(password + "\n") if password is not None else "",
                              capture_output=True, text=True, env=self.environment(),
                              cwd=self.folder, timeout=120)

    def write_appointments(self, records):
        lines = ["107", "192"]
        for datum, alarm, tijd, beschrijving in records:
            lines += [datum, alarm, tijd, beschrijving, "0"]
        (self.folder / "Planwacht.dat").write_bytes(
            "".join(line + "\r\n" for line in lines).encode("cp1252"))

    def descriptions(self):
        """The description of each appointment, sorted; the file must hold whole records."""
        data = (self.folder / "Planwacht.dat").read_bytes()
        assert data.endswith(b"\r\n"), "Planwacht.dat ends in the middle of a line"
        lines = data.decode("cp1252").split("\r\n")[:-1]
        assert (len(lines) - 2) % 5 == 0, f"Planwacht.dat holds {len(lines)} lines"
        return sorted(lines[2 + 5 * i + 3] for i in range((len(lines) - 2) // 5))

    def uid_entries(self):
        """The UID file's entries; each line after the first must be a whole JSON object."""
        lines = (self.folder / "Planwacht_Uid.jsonl").read_text().splitlines()
        return [json.loads(line) for line in lines[1:]]

    def set_setting(self, key, value):
        """Sets one key of Planwacht.ini's [Sync], as the dialog does."""
        path = self.folder / "Planwacht.ini"
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        if path.exists():
            ini.read(path)
        if not ini.has_section("Sync"):
            ini.add_section("Sync")
        ini.set("Sync", key, value)
        with open(path, "w") as out:
            ini.write(out, space_around_delimiters=False)

    def files_holding(self, text):
        return [str(path) for path in list(self.folder.rglob("*")) + list(self.home.rglob("*"))
                if path.is_file() and text.encode() in path.read_bytes()]


def make_calendar(info, path, name):
    """Makes an event calendar `name` at `path` of the server `info` names; gives the status."""
    address = urllib.parse.urlsplit(info["url"])
    connection = http.client.HTTPConnection(address.hostname, address.port, timeout=30)
    body = ('<?xml version="1.0" encoding="utf-8"?>'
            '<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop>'
            f'<D:displayname>{name}</D:displayname><C:supported-calendar-component-set>'
            '<C:comp name="VEVENT"/></C:supported-calendar-component-set>'
            '</D:prop></D:set></C:mkcalendar>').encode()
    auth = base64.b64encode(f"anna:{PASSWORD}".encode()).decode()
    connection.request("MKCALENDAR", path, body, {
        "Authorization": "Basic " + auth, "Content-Type": "application/xml; charset=utf-8"})
    status = connection.getresponse().status
    connection.close()
    return status


def future_day(days):
    return (datetime.date.today() + datetime.timedelta(days=days)).strftime("%d-%m-%Y")


class CommandTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()
        self.addCleanup(self.folder.close)

    def test_a_refused_sync_ends_with_1_and_a_dutch_reason_without_the_password(self):
        plain = self.enterContext(Server("radicale")).info
        tls = self.enterContext(Server("radicale-tls")).info
        wrong = "Fout-Wachtwoord-93"
        # (what, server, address path, password, part of the reason on stderr)
        cases = [
            ("wrong password", plain, "", wrong, "weigert je gebruikersnaam of wachtwoord"),
            ("unknown calendar", plain, "anna/bestaatniet/", PASSWORD,
             "/anna/bestaatniet/' bestaat niet (meer) op de server"),
            ("another user's calendar", plain, "ben/werk/", PASSWORD, "geeft je geen toegang"),
            ("self-signed certificate, not trusted", tls, "", PASSWORD,
             "niet uitgegeven door een instantie"),
        ]
        appointment = [(future_day(10), "09:45", "10:00", "Tandarts")]
        self.folder.write_appointments(appointment)
        before = (self.folder.folder / "Planwacht.dat").read_bytes()
        for what, server, path, password, reason in cases:
            with self.subTest(what):
                run = self.folder.sync("--server", server["url"] + path, "--gebruiker", "anna",
                                       password=password)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn(reason, run.stderr)
                self.assertNotIn(password, run.stdout + run.stderr)
                self.assertEqual((self.folder.folder / "Planwacht.dat").read_bytes(), before)
                self.assertEqual(self.folder.files_holding(password), [])
        # Nothing reached either server.
        self.assertEqual(phone(plain, "list", "-"), [])
        self.assertEqual(phone(tls, "list", "-"), [])

        # The certificate chosen (as the dialog stores it): the same sync goes through.
        self.folder.set_setting("CaFile", tls["ca"])
        run = self.folder.sync("--server", tls["url"], "--gebruiker", "anna")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("Eerste synchronisatie met de agenda 'Werk': 0 toegevoegd, 1 naar de "
                      "server gestuurd.", run.stdout)
        self.assertEqual(phone(tls, "list", "-"), ["Tandarts"])
        self.assertEqual(self.folder.files_holding(PASSWORD), [])

    def test_certificaat_trusts_a_self_signed_server_and_an_address_without_scheme_is_https(self):
        """What the dialog does, from a script: the server's certificate chosen with
        --certificaat (kept as the dialog keeps it, the whole path), and an address typed without
        https:// that gets it, also on this computer."""
        tls = self.enterContext(Server("radicale-tls")).info
        port_and_path = tls["url"].split("://", 1)[1]  # "127.0.0.1:PORT/"
        appointment = [(future_day(10), "09:45", "10:00", "Tandarts")]
        self.folder.write_appointments(appointment)
        shutil.copy(tls["ca"], self.folder.folder / "server.pem")

        # A certificate that is no file, or holds none: a Dutch reason, nothing stored or sent.
        (self.folder.folder / "leeg.pem").write_text("geen certificaat\n")
        for path, reason in (("ontbreekt.pem", "bestaat niet of kan niet worden gelezen"),
                             ("leeg.pem", "bevat geen leesbaar certificaat")):
            with self.subTest(path):
                run = self.folder.sync("--server", tls["url"], "--gebruiker", "anna",
                                       "--certificaat", path)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn(reason, run.stderr)
                self.assertFalse((self.folder.folder / "Planwacht.ini").exists())

        # The address without https:// and the certificate as a path from the program folder.
        run = self.folder.sync("--server", port_and_path, "--gebruiker", "anna",
                               "--certificaat", "server.pem")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("Eerste synchronisatie met de agenda 'Werk': 0 toegevoegd, 1 naar de "
                      "server gestuurd.", run.stdout)
        self.assertEqual(phone(tls, "list", "-"), ["Tandarts"])
        ini = configparser.ConfigParser(interpolation=None)
        ini.read(self.folder.folder / "Planwacht.ini")
        self.assertEqual(ini.get("Sync", "Server"), "https://" + port_and_path)
        self.assertEqual(ini.get("Sync", "CaFile"), str(self.folder.folder / "server.pem"))
        # Kept: the next sync needs neither.
        run = self.folder.sync()
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.folder.files_holding(PASSWORD), [])

    def test_agenda_chooses_one_of_several_calendars_by_its_name(self):
        """An account with several calendars: --agenda takes the one the server shows by that
        name (its case aside) and keeps it; a name two calendars have, or none, ends with 1 and
        names the calendars with their addresses."""
        server = self.enterContext(Server("radicale"))
        info = server.info
        made = {"/anna/prive/": "Privé", "/anna/werk-oud/": "Werk"}
        for path, name in made.items():
            answer = make_calendar(info, path, name)
            self.assertEqual(answer, 201, path)
        self.folder.write_appointments([(future_day(10), "09:45", "10:00", "Tandarts")])
        before = (self.folder.folder / "Planwacht.dat").read_bytes()
        account = ["--server", info["url"], "--gebruiker", "anna"]
        # (what, --agenda's value or None, what stderr must hold)
        refused = [
            ("several, none chosen", None,
             ["Op de server staan meer agenda's van je", "--agenda", "/anna/prive/",
              "/anna/werk/", "/anna/werk-oud/"]),
            ("two of that name", "Werk",
             ["Op de server heten meer agenda's van je 'Werk'", "/anna/werk/",
              "/anna/werk-oud/"]),
            ("none of that name", "Gezin",
             ["Op de server staat geen agenda 'Gezin' van je; wel:", "'Privé' (/anna/prive/)"]),
        ]
        for what, name, reasons in refused:
            with self.subTest(what):
                run = self.folder.sync(*account, *(["--agenda", name] if name else []))
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                for reason in reasons:
                    self.assertIn(reason, run.stderr)
                self.assertEqual((self.folder.folder / "Planwacht.dat").read_bytes(), before)
        self.assertEqual(phone(info, "list", "-"), [])

        run = self.folder.sync(*account, "--agenda", "privé")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("Eerste synchronisatie met de agenda 'Privé'", run.stdout)
        private = dict(info, calendar="/anna/prive/")
        self.assertEqual(phone(private, "list", "-"), ["Tandarts"])
        self.assertEqual(phone(info, "list", "-"), [])
        ini = configparser.ConfigParser(interpolation=None)
        ini.read(self.folder.folder / "Planwacht.ini")
        self.assertEqual(ini.get("Sync", "Calendar"), "/anna/prive/")
        # Kept: the next sync goes to the same calendar without being told.
        phone(private, "add", "prive-1", "Zwemles",
              (datetime.datetime.utcnow() + datetime.timedelta(days=4)).strftime(
                  "%Y%m%dT090000Z"))
        run = self.folder.sync()
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.folder.descriptions(), ["Tandarts", "Zwemles"])

    def test_killed_in_the_middle_twice_the_next_sync_completes_without_doubles_or_losses(self):
        server = self.enterContext(Server("radicale"))
        wanted = [f"Afspraak {n:03d}" for n in range(150)]
        self.folder.write_appointments(
            [(future_day(5 + n % 40), "08:45", "09:00", text) for n, text in enumerate(wanted)])
        for n in range(3):
            server.phone("add", f"phone-{n}", f"Telefoon {n}",
                         (datetime.datetime.utcnow() + datetime.timedelta(days=3 + n))
                         .strftime("%Y%m%dT090000Z"))
        wanted = sorted(wanted + [f"Telefoon {n}" for n in range(3)])

        # Killed once 20 writes have landed, and again 40 writes into the next run.
        args = ["--server", server.info["url"], "--gebruiker", "anna"]
        for landed in (20, 40):
            start = server.puts_answered()
            program = subprocess.Popen(self.folder.command(*args), stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True, env=self.folder.environment(),
                                       cwd=self.folder.folder)
            program.stdin.write(PASSWORD + "\n")
            program.stdin.close()
            deadline = time.monotonic() + 60
            while server.puts_answered() - start < landed and program.poll() is None:
                self.assertLess(time.monotonic(), deadline, "the writes did not come")
                time.sleep(0.002)
            program.send_signal(signal.SIGKILL)
            program.wait(30)
            program.stdout.close()
            program.stderr.close()
            self.assertEqual(program.returncode, -signal.SIGKILL,
                             "the sync ended before it could be killed in the middle")
            # The files whole after each kill, with every appointment once.
            self.assertEqual(self.folder.descriptions(), wanted)
            self.folder.uid_entries()
            on_server = server.phone("list", "-")
            self.assertLess(len(on_server), len(wanted), "every write had landed already")
            self.assertEqual(sorted(set(on_server)), on_server, "an event on the server twice")

        run = self.folder.sync(*args)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.folder.descriptions(), wanted)
        self.assertEqual(server.phone("list", "-"), wanted)
        uids = [entry["uid"] for entry in self.folder.uid_entries() if "uid" in entry]
        self.assertEqual(len(uids), len(set(uids)), "two records with one UID")

        # Settled: the next sync has nothing to do.
        run = self.folder.sync()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("0 nieuw, 0 gewijzigd, 0 verwijderd", run.stdout)


def main():
    global BIN
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    known, rest = parser.parse_known_args()
    BIN = known.bin
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
