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


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--root", default="/")
    known, rest = parser.parse_known_args()
    ROOT = Path(known.root).resolve()
    sys.argv = [sys.argv[0], *rest]
    harness.main()
