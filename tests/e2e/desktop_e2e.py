"""Planwacht on the desktop as a whole program: the install, the autostart setting, the
position dialog and the about box, on a private virtual desktop.

Run: python3 desktop_e2e.py --bin BUILD/bin [DesktopTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of each dialog.
"""

import os
import re
import shutil
import stat
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness
from harness import Desktop, HarnessError, wait_until

NOBODY = 65534


def desktop_entry(path: Path) -> dict:
    values = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            values[key] = value
    return values


def exec_arguments(value: str) -> list:
    """The arguments of an Exec value by the desktop-entry rules: string escapes, then %%, then
    double quotes with their backslash escapes."""
    text = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t", "r": "\r", "s": " "}.get(
        m.group(1), m.group(1)), value).replace("%%", "%")
    args, current, quoted, started, i = [], "", False, False, 0
    while i < len(text):
        c = text[i]
        if quoted and c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
            current += text[i + 1]
            i += 1
        elif c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                args.append(current)
            current, started = "", False
        else:
            current += c
            started = True
        i += 1
    if started:
        args.append(current)
    return args


class DesktopTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def main_window(self, program):
        # The tray icon shows briefly as a small window of the same name.
        return wait_until(
            lambda: next((w for w in self.desk.windows(name="Planwacht", pid=program.pid)
                          if w.geometry().width > 100), None),
            message="Planwacht's main window")

    def start_planwacht(self, lines=("300", "200")):
        self.desk.install("Planwacht", "Belmelder")
        self.desk.write_lines("Planwacht.dat", list(lines))
        program = self.desk.start("Planwacht")
        return program, self.main_window(program)

    def fake_opener(self):
        """A stand-in for xdg-open, first on PATH, that notes what it was asked to open."""
        folder = self.desk.root_dir / "fake-bin"
        folder.mkdir(exist_ok=True)
        log = self.desk.root_dir / "opened.txt"
        script = folder / "xdg-open"
        script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{log}"\n')
        script.chmod(0o755)
        return {"PATH": f"{folder}:{os.environ.get('PATH', '/usr/bin:/bin')}"}, log

    def test_installed_copy_holds_every_file_and_works_from_a_read_only_folder(self):
        build = harness.bin_dir().parent
        if not (build / "cmake_install.cmake").is_file():
            self.skipTest(f"{build} is not a build folder")
        prefix = self.desk.root_dir / "a prefix"
        subprocess.run([shutil.which("cmake") or "cmake", "--install", str(build),
                        "--prefix", str(prefix)], check=True, capture_output=True, timeout=120)
        program_dir = prefix / "lib" / "planwacht"
        expected = [
            "bin/planwacht", "bin/planwachtbackup",
            "lib/planwacht/Planwacht", "lib/planwacht/Belmelder",
            "lib/planwacht/PlanwachtBackup", "lib/planwacht/plugins/belmelder_sound.so",
            "lib/planwacht/Help/manual.htm",
            "lib/planwacht/Planwacht op internet.html",
            "lib/planwacht/Korvelstade op internet.html",
            "share/applications/planwacht.desktop",
            "share/applications/planwachtbackup.desktop",
            "share/icons/hicolor/scalable/apps/planwacht.svg",
            "share/icons/hicolor/scalable/apps/planwachtbackup.svg",
        ]
        for name in expected:
            self.assertTrue((prefix / name).exists(), name)
        manual = (program_dir / "Help" / "manual.htm").read_text(encoding="utf-8")
        for image in re.findall(r'<img src="([^"]+)"', manual):
            self.assertTrue((program_dir / "Help" / image).is_file(), image)

        # Each desktop entry starts an installed program by its full path.
        validate = shutil.which("desktop-file-validate")
        for entry, target in (("planwacht", program_dir / "Planwacht"),
                              ("planwachtbackup", prefix / "bin" / "planwachtbackup")):
            path = prefix / "share" / "applications" / f"{entry}.desktop"
            values = desktop_entry(path)
            self.assertEqual(exec_arguments(values["Exec"]), [str(target)])
            self.assertTrue(os.access(target, os.X_OK), target)
            self.assertEqual(values["Icon"], entry)
            if validate:
                subprocess.run([validate, str(path)], check=True, capture_output=True)

        # Everyone may run it; no one but root may write the program folder.
        for path in [prefix, *prefix.rglob("*")]:
            if not path.is_symlink():
                os.chmod(path, os.stat(path).st_mode & ~0o022 | 0o555 if path.is_dir()
                         else os.stat(path).st_mode & ~0o022 | 0o444)
        for parent in prefix.parents:
            if parent == self.desk.root_dir.parent:
                break
            os.chmod(parent, os.stat(parent).st_mode | 0o555)
        command = [str(prefix / "bin" / "planwacht")]
        home = self.desk.home
        if os.geteuid() == 0:
            # Root writes anywhere: run as an ordinary user, with a home of its own.
            if not shutil.which("setpriv"):
                self.skipTest("setpriv is needed to run the installed copy as a user")
            home = self.desk.root_dir / "user-home"
            home.mkdir()
            runtime = self.desk.root_dir / "user-runtime"
            runtime.mkdir(mode=0o700)
            for path in (home, runtime):
                os.chown(path, NOBODY, NOBODY)
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       "--", *command]
        env, opened = self.fake_opener()
        os.chmod(opened.parent, 0o755)
        opened.touch()
        os.chmod(opened, 0o666)
        env.update({"HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                    "XDG_DATA_HOME": str(home / ".local/share"),
                    "XDG_CACHE_HOME": str(home / ".cache")})
        if os.geteuid() == 0:
            env["XDG_RUNTIME_DIR"] = str(runtime)
        program = self.desk.start_command(command, name="installed-planwacht", env=env,
                                          cwd=home)
        window = wait_until(
            lambda: next((w for w in self.desk.windows(name="Planwacht")
                          if w.geometry().width > 100), None),
            message="the installed Planwacht's window")
        data = home / ".local/share/Planwacht"
        wait_until(lambda: (data / "Planwacht.dat").is_file(),
                   message=f"the data files in {data}")
        self.assertFalse((program_dir / "Planwacht.dat").exists())

        # The manual is found beside the installed program.
        window.key("F1")
        wait_until(lambda: opened.read_text().strip(), message="the manual to be opened")
        self.assertEqual(opened.read_text().split(),
                         [(program_dir / "Help" / "manual.htm").as_uri()])

        # PlanwachtBackup starts in the user's data folder, where Planwacht's file is.
        window.key("ctrl+s")
        backup = wait_until(lambda: next(iter(self.desk.windows(name="PlanwachtBackup")), None),
                            message="PlanwachtBackup's window")
        self.assertEqual(os.readlink(f"/proc/{backup.pid}/cwd"), str(data))
        self.assertTrue(program.running)

    def test_run_sh_runs_planwacht_outside_the_build_tree_and_takes_its_data_along_once(self):
        source = Path(__file__).resolve().parents[2]
        bin_dir = harness.bin_dir().resolve()
        if bin_dir != (source / "build" / "bin").resolve():
            self.skipTest(f"run.sh builds in {source / 'build'}, these programs are in {bin_dir}")
        data_files = ("Planwacht.dat", "Planwacht_Herhaald.dat", "Planwacht_Verjaardagen.dat")
        if any((bin_dir / name).exists() for name in data_files):
            self.skipTest(f"{bin_dir} holds data files of its own")
        # What an earlier run.sh left in the build folder.
        old = bin_dir / "Planwacht.dat"
        record = ["107", "192", "24-12-2027", "19:30", "20:00", "Kerstdiner", "0"]
        old.write_bytes("".join(line + "\r\n" for line in record).encode("cp1252"))
        self.addCleanup(old.unlink)
        run_dir = self.desk.home / "Planwacht"

        def run_sh():
            program = self.desk.start_command(["bash", str(source / "run.sh")], name="run.sh",
                                              cwd=source)
            self.main_window(program)
            return program

        program = run_sh()
        self.assertTrue((run_dir / "Planwacht").is_file())
        self.assertEqual(os.readlink(f"/proc/{program.pid}/exe"), str(run_dir / "Planwacht"))
        self.assertEqual((run_dir / "Planwacht.dat").read_bytes(), old.read_bytes())
        self.assertIn("Those in build/bin were copied there (Planwacht.dat)", program.output())
        wait_until(lambda: all((run_dir / name).is_file() for name in data_files),
                   message=f"the data files in {run_dir}")
        self.assertEqual([name for name in data_files if (bin_dir / name).exists()],
                         ["Planwacht.dat"], "nothing new in the build folder")
        program.stop()

        # Said once: the next run finds the data in their place.
        again = run_sh()
        self.assertNotIn("copied", again.output())
        self.assertTrue(again.running, again.output())

    def test_autostart_dialog_writes_the_entry_of_the_chosen_way(self):
        program, window = self.start_planwacht()
        frame = window.frame_geometry()
        window.activate()
        # The autostart dialog has no shortcut: through the menu, as a person would.
        self.desk.run(["xdotool", "mousemove", str(frame.x + 40),
                       str(frame.y + frame.height - 12), "click", "3"])
        time.sleep(0.5)
        self.desk.key("o")
        time.sleep(0.3)
        self.desk.key("Return")
        dialog = self.desk.wait_for_window(name="Planwacht Instellen", pid=program.pid)
        self.assertTrue(self.desk.screen_rect().contains(dialog.frame_geometry()))
        self.screenshot("planwacht-instellen")

        entry = self.desk.home / ".config" / "autostart" / "KvPlanwacht.desktop"
        for keys, switches in ((("alt+m",), ["/m"]), (("alt+e",), ["/m", "/v"]),
                               (("alt+n",), [])):
            dialog.key(*keys)
            box = wait_until(lambda: next((w for w in self.desk.windows(pid=program.pid)
                                           if w.name == "Planwacht" and w.id != window.id),
                                          None), message="the confirmation")
            box.key("Return")
            box.wait_gone()
            self.assertEqual(exec_arguments(desktop_entry(entry)["Exec"]),
                             [str(self.desk.path("Planwacht")), *switches])
        # "Planwacht niet opstarten bij het &aanmelden": autostart here means logging in.
        dialog.key("alt+a")
        box = wait_until(lambda: next((w for w in self.desk.windows(pid=program.pid)
                                       if w.name == "Planwacht" and w.id != window.id),
                                      None), message="the removal's confirmation")
        box.key("Return")
        box.wait_gone()
        self.assertFalse(entry.exists())
        dialog.key("Escape")
        dialog.wait_gone()
        self.assertTrue(program.running)

    def test_position_dialog_centres_and_stores_and_about_box_closes_with_esc(self):
        program, window = self.start_planwacht(["300", "200", "08-03-2099", "10:15", "10:30",
                                                "Tandarts", "0"])
        wait_until(lambda: window.frame_geometry().x == 200 and window.frame_geometry().y == 300,
                   message="the window at its stored place")
        window.key("ctrl+p")
        dialog = self.desk.wait_for_window(name="Planwacht - Positie", pid=program.pid)
        self.screenshot("planwacht-positie")
        dialog.key("alt+c")
        screen = self.desk.screen_rect()
        size = window.frame_geometry()
        centre = ((screen.width - size.width) // 2, (screen.height - 20 - size.height) // 2)
        wait_until(lambda: (window.frame_geometry().x, window.frame_geometry().y) == centre,
                   message=f"the window centred at {centre}: {window.frame_geometry()}")
        dialog.key("Return")
        dialog.wait_gone()
        self.assertEqual(self.desk.read_lines("Planwacht.dat"),
                         [str(centre[1]), str(centre[0]), "08-03-2099", "10:15", "10:30",
                          "Tandarts", "0"])

        window.key("ctrl+i")
        info = self.desk.wait_for_window(name="Planwacht Info", pid=program.pid)
        self.assertTrue(self.desk.screen_rect().contains(info.frame_geometry()))
        self.screenshot("planwacht-info")
        # Not modal: the main window still takes its keys while the box is open.
        window.key("ctrl+p")
        dialog = self.desk.wait_for_window(name="Planwacht - Positie", pid=program.pid)
        dialog.key("Escape")
        dialog.wait_gone()
        self.assertTrue(info.is_viewable())
        info.key("Escape")
        info.wait_gone()


if __name__ == "__main__":
    harness.main()
