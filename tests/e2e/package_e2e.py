"""The Debian package as installed: its menu entries, their icons, and the installed Planwacht
started from its command on a virtual desktop.

Run by the package step of test.sh (packaging/check_package.sh), once the package is installed
(--root /) or unpacked into a scratch folder (--root FOLDER); the paths inside the files are
the installed ones, /usr/...

Run: python3 package_e2e.py --root ROOT [InstalledPackageTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of the installed Planwacht.
"""

import argparse
import os
import shutil
import struct
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import harness
from desktop_e2e import NOBODY, desktop_entry, exec_arguments
from harness import Desktop, wait_until

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ROOT = Path("/")


def png_size(path: Path) -> tuple:
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG picture")
    return struct.unpack(">II", header[16:24])


class InstalledPackageTest(unittest.TestCase):
    def installed(self, path: str) -> Path:
        """A path as the package's files name it, in the root it was installed into."""
        return ROOT / path.lstrip("/")

    def test_menu_entries_start_installed_programs_and_show_installed_icons(self):
        for entry, command in (("planwacht", "/usr/lib/planwacht/Planwacht"),
                               ("planwachtbackup", "/usr/bin/planwachtbackup")):
            with self.subTest(entry=entry):
                values = desktop_entry(self.installed(f"/usr/share/applications/{entry}.desktop"))
                self.assertEqual(exec_arguments(values["Exec"]), [command])
                self.assertTrue(os.access(self.installed(command), os.X_OK), command)
                icons = self.installed("/usr/share/icons/hicolor")
                self.assertTrue((icons / "scalable/apps" / f"{values['Icon']}.svg").is_file())
                for size in ICON_SIZES:
                    png = icons / f"{size}x{size}/apps/{values['Icon']}.png"
                    self.assertEqual(png_size(png), (size, size), png)

        # Software centres find the menu entry through the metadata.
        metainfo = ElementTree.parse(
            self.installed("/usr/share/metainfo/nl.korvelstade.planwacht.metainfo.xml"))
        launchable = metainfo.getroot().find("launchable").text
        self.assertTrue(self.installed(f"/usr/share/applications/{launchable}").is_file())

    def test_the_planwacht_command_shows_the_window_and_keeps_data_with_the_user(self):
        program_dir = self.installed("/usr/lib/planwacht")
        with Desktop(program_dir) as desk:
            home, command = desk.home, [str(self.installed("/usr/bin/planwacht"))]
            env = {}
            if os.geteuid() == 0:
                # As a user, as from the menu: root could write into the program folder.
                if not shutil.which("setpriv"):
                    self.skipTest("setpriv is needed to start Planwacht as a user")
                os.chmod(desk.root_dir, 0o755)
                home = desk.root_dir / "user-home"
                runtime = desk.root_dir / "user-runtime"
                home.mkdir()
                runtime.mkdir(mode=0o700)
                for path in (home, runtime):
                    os.chown(path, NOBODY, NOBODY)
                command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                           "--clear-groups", "--", *command]
                env = {"HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                       "XDG_DATA_HOME": str(home / ".local/share"),
                       "XDG_CACHE_HOME": str(home / ".cache"), "XDG_RUNTIME_DIR": str(runtime)}
            program = desk.start_command(command, name="planwacht", env=env, cwd=home)
            window = wait_until(
                lambda: next((w for w in desk.windows(name="Planwacht")
                              if w.geometry().width > 100), None),
                message="the installed Planwacht's window")
            self.assertTrue(desk.screen_rect().contains(window.geometry()))
            # A user may not write the installed program folder; a scratch root is their own.
            data = home / ".local/share/Planwacht" if os.geteuid() == 0 else program_dir
            wait_until(lambda: (data / "Planwacht.dat").is_file(),
                       message=f"the data files in {data}")
            if os.geteuid() == 0:
                self.assertFalse((program_dir / "Planwacht.dat").exists())
            folder = os.environ.get("E2E_SCREENSHOTS")
            if folder:
                desk.screenshot(Path(folder) / "installed-planwacht.png")
            self.assertTrue(program.running, program.output())

    def test_as_root_the_data_go_to_roots_own_folder_and_old_ones_come_along_once(self):
        # An earlier version kept the data of whoever could write the program folder (root)
        # beside the installed programs, where apt-get purge leaves them behind. Now they live in
        # the user's own folder; those found in the old place come along once, and stay there.
        program_dir = self.installed("/usr/lib/planwacht")
        if ROOT != Path("/") or os.geteuid() != 0:
            self.skipTest("needs the package installed for real, as root")
        old = program_dir / "Planwacht.dat"
        if old.exists():
            self.skipTest(f"{old} exists: this machine's own, not the test's")
        record = b"107\r\n192\r\n24-12-2027\r\n19:30\r\n20:00\r\nKerstdiner\r\n0\r\n"
        old.write_bytes(record)
        self.addCleanup(old.unlink)
        with Desktop(program_dir) as desk:
            home = desk.root_dir / "root-home"
            home.mkdir()
            env = {"HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                   "XDG_DATA_HOME": str(home / ".local/share"),
                   "XDG_CACHE_HOME": str(home / ".cache")}
            data = home / ".local/share/Planwacht"

            def dialogs():
                return [w for w in desk.windows(name="Planwacht")
                        if "_NET_WM_WINDOW_TYPE_DIALOG" in w.property("_NET_WM_WINDOW_TYPE")]

            command = [str(self.installed("/usr/bin/planwacht"))]
            program = desk.start_command(command, name="planwacht", env=env, cwd=home)
            box = wait_until(lambda: next(iter(dialogs()), None), message="the box that says so")
            said = box.copy("ctrl+c")
            self.assertIn(f"voortaan in je eigen map {data}.", said)
            self.assertIn(f"De bestanden uit {program_dir} zijn daarheen gekopieerd: "
                          "Planwacht.dat.", said)
            self.assertEqual((data / "Planwacht.dat").read_bytes(), record)
            self.assertEqual(old.read_bytes(), record, "the old file stays as it was")
            box.key("Return")
            wait_until(lambda: (data / "Planwacht_Herhaald.dat").is_file(),
                       message=f"the other data files in {data}")
            self.assertEqual(sorted(p.name for p in program_dir.glob("Planwacht*.dat")),
                             ["Planwacht.dat"], "nothing new beside the programs")
            program.stop()

            # Said once: the next start finds the data in their place and says nothing.
            again = desk.start_command(command, name="planwacht", env=env, cwd=home)
            wait_until(lambda: next((w for w in desk.windows(name="Planwacht", pid=again.pid)
                                     if w.geometry().width > 100), None),
                       message="Planwacht's window")
            time.sleep(2)
            self.assertEqual(dialogs(), [])
            self.assertTrue(again.running, again.output())


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--root", default="/")
    known, rest = parser.parse_known_args()
    ROOT = Path(known.root).resolve()
    sys.argv = [sys.argv[0], *rest]
    harness.main()
