"""Planwacht's calendar sync as a user drives it on a virtual desktop: the settings dialog, the
first sync's question, "Nu synchroniseren", the first alarm check that waits for the sync at
start, and another user name in the dialog; against a private Radicale (and Xandikos) on
127.0.0.1, python3-caldav as the phone, and gnome-keyring on a private session bus.

Run: python3 sync_e2e.py --bin BUILD/bin [SyncTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of each step.
"""

import json
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

import harness
from harness import Desktop, wait_until

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "sync"))
from privateserver import Server  # noqa: E402
PHONE = HERE.parent / "sync" / "phone.py"
PYTHON = "/usr/bin/python3"  # Debian's, which holds python3-caldav
PASSWORD = "annapw"

STAND_IN = """#!/bin/sh
n=$(ls handoff-*.txt 2>/dev/null | wc -l)
cp "$PWD/~Afspraken.tmp" "handoff-$n.txt"
"""


class SyncDesk:
    """A desktop with Planwacht and a stand-in Belmelder, a calendar server and the phone on it."""

    def start_desk(self, kind):
        self.server = self.enterContext(Server(kind)).info
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        self.desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def phone(self, *args):
        answer = subprocess.run([PYTHON, str(PHONE), self.server["url"], "anna", PASSWORD,
                                 self.server["calendar"], "-", *args],
                                capture_output=True, text=True, check=True)
        return answer.stdout

    def server_objects(self):
        """The summaries of the events on the server, as the phone reads them."""
        return self.phone("list", "-").splitlines()

    def main_window(self, program):
        return self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                         accept=lambda w: w.geometry().width > 300)

    def box(self, program, name="Planwacht", other_than=()):
        """A message box of the program (its title is the program's name)."""
        return self.desk.wait_for_window(
            name=name, pid=program.pid,
            accept=lambda w: w.id not in other_than and w.geometry().width < 900
            and w.geometry().height > 60 and w.geometry().width > 100, timeout=60)

    def options_item(self, window, key):
        """Opens the main menu on the window, then Opties, then the item with `key`."""
        window.key("Menu")
        time.sleep(0.5)
        self.desk.key("o")
        time.sleep(0.3)
        self.desk.key(key)

    def looked(self):
        """When the sync last looked, as its status in Planwacht.ini says (or its line)."""
        lines = self.desk.path("Planwacht.ini").read_text().splitlines()
        for key in ("StatusLooked=", "Status="):
            for line in lines:
                if line.startswith(key):
                    return line
        return None

    def assert_in_no_file(self, *secrets):
        for path in list(self.desk.folder.rglob("*")) + list(self.desk.home.rglob("*")):
            if path.is_file():
                data = path.read_bytes()
                for secret in secrets:
                    self.assertNotIn(secret.encode(), data, path)


class SyncTest(SyncDesk, unittest.TestCase):
    def setUp(self):
        self.start_desk("radicale")

    def test_the_dialog_finds_the_calendar_asks_first_and_nu_synchroniseren_brings_the_phones_change(self):
        self.desk.write_lines("Planwacht.dat", ["107", "192", "20-01-2027", "09:45", "10:00",
                                                "Tandarts", "0"])
        self.phone("add", "phone-kapper", "Kapper", "20270125T090000Z")
        program = self.desk.start("Planwacht")
        window = self.main_window(program)

        self.options_item(window, "s")
        dialog = self.desk.wait_for_window(name="Agenda synchroniseren", pid=program.pid)
        self.screenshot("sync-dialoog-leeg")
        dialog.type(self.server["url"])
        dialog.key("Tab")
        dialog.type("anna")
        dialog.key("Tab")
        dialog.type(PASSWORD)
        dialog.key("alt+z")
        time.sleep(3)
        self.screenshot("sync-dialoog-agenda")
        dialog.key("Return")
        dialog.wait_gone()

        # The first sync says what it will do, and does it only when asked to.
        question = self.box(program, name="Eerste synchronisatie")
        self.screenshot("sync-eerste-vraag")
        self.assertEqual(self.server_objects(), ["Kapper"])
        question.key("Return")
        summary = self.box(program, other_than=(window.id,))
        self.screenshot("sync-samenvatting")
        text = summary.copy()
        self.assertIn("Gesynchroniseerd om", text)
        self.assertIn("1 nieuw", text.split("\n")[2])  # here: the phone's Kapper
        summary.key("Return")
        summary.wait_gone()
        self.assertEqual(self.server_objects(), ["Kapper", "Tandarts"])
        wait_until(lambda: "Kapper" in self.desk.read_lines("Planwacht.dat"),
                   message="the phone's appointment in Planwacht.dat")

        # "Nu synchroniseren": the phone's next change comes at once, with its summary.
        self.phone("add", "phone-lunch", "Lunch", "20270126T110000Z")
        self.options_item(window, "n")
        summary = self.box(program, other_than=(window.id,))
        self.assertIn("1 nieuw, 0 gewijzigd, 0 verwijderd", summary.copy())
        summary.key("Return")
        summary.wait_gone()
        self.assertIn("Lunch", self.desk.read_lines("Planwacht.dat"))
        self.screenshot("sync-hoofdvenster")
        settings = self.desk.path("Planwacht.ini").read_text()
        self.assertIn("Enabled=true", settings)
        self.assertIn("Status=Bijgewerkt om", settings)
        # No keyring on this desktop: the dialog said so, and the password is in no file.
        for path in list(self.desk.folder.rglob("*")) + list(self.desk.home.rglob("*")):
            if path.is_file():
                self.assertNotIn(PASSWORD.encode(), path.read_bytes(), path)

    def test_at_start_an_alarm_dismissed_on_the_phone_does_not_ring_and_the_password_is_in_the_keyring(self):
        keyring = self.enterContext(Server("keyring")).info
        bus = {"DBUS_SESSION_BUS_ADDRESS": keyring["DBUS_SESSION_BUS_ADDRESS"]}
        # An alarm of two minutes ago, not yet given here.
        now = time.localtime(time.time() - 120)
        datum = time.strftime("%d-%m-%Y", now)
        alarm = time.strftime("%H:%M", now)
        self.desk.write_lines("Planwacht.dat", ["107", "192", datum, alarm, alarm, "Vergadering",
                                                "0"])
        env = self.desk.environment(bus)
        first = subprocess.run(
            [str(self.desk.path("Planwacht")), "--synchroniseer", "--server", self.server["url"],
             "--gebruiker", "anna", "--wachtwoord-stdin"],
            input=PASSWORD + "\n", capture_output=True, text=True, env=env,
            cwd=self.desk.folder, timeout=60)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertIn("1 naar de server gestuurd", first.stdout)
        # Dismissed on the phone at its moment.
        uid = [line for line in self.desk.read_lines("Planwacht_Uid.jsonl") if "Vergadering" in line]
        uid = json.loads(uid[0])["uid"]
        moment = time.strftime("%Y%m%dT%H%M00Z", time.gmtime(time.mktime(now)))
        self.phone("ack", uid, moment)

        program = self.desk.start("Planwacht", env=bus)
        self.main_window(program)
        wait_until(lambda: self.desk.read_lines("Planwacht.dat")[-1] == "1", timeout=20,
                   message="the alarm marked given by the sync at start")
        time.sleep(3)
        self.assertEqual(list(self.desk.folder.glob("handoff-*.txt")), [])
        self.screenshot("sync-start-geen-alarm")

        # The password lies in the keyring, and in no file of the program folder or its settings.
        for path in list(self.desk.folder.rglob("*")) + list(self.desk.home.rglob("*")):
            if path.is_file():
                self.assertNotIn(PASSWORD.encode(), path.read_bytes(), path)
        probe = harness.bin_dir().parent / "tests" / "sync" / "sync_keyring_probe"
        port = self.server["url"].rsplit(":", 1)[1].rstrip("/")
        read = subprocess.run([str(probe), "read", f"anna@http://127.0.0.1:{port}", "--planwacht"],
                              capture_output=True, text=True, env={**os.environ, **bus},
                              timeout=60)
        self.assertIn(PASSWORD, read.stdout, read.stderr)

    def test_without_a_keyring_the_password_is_asked_once_a_run_and_kept_in_memory_only(self):
        """A start at logon without a keyring shows one box, the password's, which says in
        Dutch why it asks; the sync it lets go on shows none of its own, nor does the keyring
        that cannot keep the password. Without a session bus at its address, and without one
        at all and no dbus-launch to start one."""
        first = subprocess.run(
            [str(self.desk.path("Planwacht")), "--synchroniseer", "--server", self.server["url"],
             "--gebruiker", "anna", "--wachtwoord-stdin"],
            input=PASSWORD + "\n", capture_output=True, text=True, env=self.desk.environment(),
            cwd=self.desk.folder, timeout=60)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertIn("geen sleutelbos", first.stdout + first.stderr)
        no_programs = self.desk.root_dir / "no-programs"
        no_programs.mkdir()
        keyrings = [
            ("geen-bus", {}),
            ("geen-dbus-launch", {"DBUS_SESSION_BUS_ADDRESS": None, "PATH": str(no_programs)}),
        ]
        for name, env in keyrings:
            with self.subTest(name):
                summary = f"Telefoon {name}"
                self.phone("add", f"phone-{name}", summary, "20270125T090000Z")
                looked = self.looked()
                program = self.desk.start("Planwacht", env=env)
                try:
                    window = self.main_window(program)
                    question = self.box(program, name="Wachtwoord")
                    self.screenshot(f"sync-wachtwoord-{name}")
                    time.sleep(1)  # keys sent before the box has taken the keyboard are lost
                    question.type(PASSWORD)
                    question.key("Return")
                    wait_until(lambda: summary in self.desk.read_lines("Planwacht.dat"),
                               message="the phone's appointment in Planwacht.dat")
                    wait_until(lambda: self.looked() != looked, message="the sync's end in its status")
                    time.sleep(3)  # a box would come at the run's end, or when the keyring refused
                    boxes = [w for w in self.desk.windows(pid=program.pid)
                             if w.id != window.id and w.geometry().width > 100
                             and w.geometry().height > 60]
                    self.assertEqual(boxes, [], [w.name for w in boxes])

                    # Kept for the rest of the run: "Nu synchroniseren" asks nothing.
                    self.phone("add", f"phone-{name}-lunch", f"Lunch {name}", "20270126T110000Z")
                    self.options_item(window, "n")
                    box = self.box(program, other_than=(window.id,))
                    self.assertIn("1 nieuw", box.copy())
                    box.key("Return")
                    box.wait_gone()
                    self.assertIn(f"Lunch {name}", self.desk.read_lines("Planwacht.dat"))
                finally:
                    program.stop()
        self.assert_in_no_file(PASSWORD)


class AccountTest(SyncDesk, unittest.TestCase):
    """Another user name in "Agenda synchroniseren..." is another account: its password is asked
    for and kept in the keyring only once the server took it, its first sync is asked about, and
    the sync stays on all the while. Anna and Carla share one calendar (on Xandikos, behind a
    proxy that asks for the user)."""

    def test_another_user_name_asks_the_password_and_the_first_sync_and_stays_on_radicale(self):
        self.another_user_name("radicale")

    def test_another_user_name_asks_the_password_and_the_first_sync_and_stays_on_xandikos(self):
        self.another_user_name("xandikos-auth")

    def kept(self, user):
        """The password Planwacht keeps in the keyring for `user` on the server, or None."""
        probe = harness.bin_dir().parent / "tests" / "sync" / "sync_keyring_probe"
        port = self.server["url"].rsplit(":", 1)[1].rstrip("/")
        read = subprocess.run([str(probe), "read", f"{user}@http://127.0.0.1:{port}",
                               "--planwacht"], capture_output=True, text=True,
                              env={**os.environ, **self.bus}, timeout=60)
        lines = read.stdout.splitlines()
        return lines[1] if lines[:1] == ["Ok"] else None

    def settings(self):
        return self.desk.path("Planwacht.ini").read_text()

    def another_user_name(self, kind):
        self.start_desk(kind)
        keyring = self.enterContext(Server("keyring")).info
        self.bus = {"DBUS_SESSION_BUS_ADDRESS": keyring["DBUS_SESSION_BUS_ADDRESS"]}
        calendar = self.server["url"].rstrip("/") + self.server["calendar"]
        # Anna's account, set up and synced from a script, her password in the keyring.
        self.desk.write_lines("Planwacht.dat", ["107", "192", "20-01-2027", "09:45", "10:00",
                                                "Tandarts", "0"])
        first = subprocess.run(
            [str(self.desk.path("Planwacht")), "--synchroniseer", "--server", calendar,
             "--gebruiker", "anna", "--wachtwoord-stdin"],
            input=PASSWORD + "\n", capture_output=True, text=True,
            env=self.desk.environment(self.bus), cwd=self.desk.folder, timeout=60)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(self.kept("anna"), PASSWORD)

        program = self.desk.start("Planwacht", env=self.bus)
        window = self.main_window(program)
        self.options_item(window, "s")
        dialog = self.desk.wait_for_window(name="Agenda synchroniseren", pid=program.pid)
        dialog.key("Tab", "Tab", "ctrl+a")  # from the switch on top past the address
        dialog.type("carla")
        dialog.key("Tab")  # on to the password, left empty
        time.sleep(1)
        self.screenshot(f"account-dialoog-{kind}")
        dialog.key("Return")
        dialog.wait_gone()

        # No password is known for Carla: asked for, with the sync still on for her.
        asked = self.box(program, name="Wachtwoord")
        settings = self.settings()
        self.assertIn("User=carla", settings)
        self.assertIn("Enabled=true", settings)
        self.assertNotIn("Status=Bijgewerkt om", settings)  # Anna's line is not Carla's
        self.screenshot(f"account-wachtwoord-{kind}")
        time.sleep(1)  # keys sent before the box has taken the keyboard are lost
        asked.type("verkeerd")
        asked.key("Return")
        # Refused by the server: asked again, and the wrong one is in no keyring.
        again = self.box(program, name="Wachtwoord", other_than=(asked.id,))
        self.screenshot(f"account-wachtwoord-geweigerd-{kind}")
        self.assertIsNone(self.kept("carla"))
        time.sleep(1)
        again.type("carlapw")
        again.key("Return")

        # Taken by the server's count of the first sync: kept, and the first sync asked about.
        question = self.box(program, name="Eerste synchronisatie")
        self.screenshot(f"account-eerste-vraag-{kind}")
        wait_until(lambda: self.kept("carla") == "carlapw",
                   message="Carla's password in the keyring")
        self.assertIn("Enabled=true", self.settings())
        self.phone("add", "phone-lunch", "Lunch", "20270126T110000Z")
        question.key("Return")  # Ja
        summary = self.box(program, other_than=(window.id, question.id))
        text = summary.copy()
        self.assertIn("Gesynchroniseerd om", text)
        summary.key("Return")
        summary.wait_gone()
        self.assertIn("Lunch", self.desk.read_lines("Planwacht.dat"))
        settings = self.settings()
        self.assertIn("Enabled=true", settings)
        # What the sync keeps of the calendar (beside the entries it covers) is Carla's now.
        kept = [json.loads(line) for line in self.desk.read_lines("Planwacht_Uid.jsonl")
                if '"sync-calendar"' in line]
        self.assertEqual([k["sync-calendar"].split("\n")[0] for k in kept], ["carla"])
        self.assertEqual(self.kept("anna"), PASSWORD)
        self.assert_in_no_file(PASSWORD, "carlapw", "verkeerd")


if __name__ == "__main__":
    harness.main()
