"""Belmelder's sound as a whole program: heard through a real sound server, silent when the
user turned "Geluid bij alarm" off in Planwacht, and quiet without a sound server.

Each test that listens starts a PulseAudio server of its own on the private desktop, with one
null sink (a sound card that plays into nothing) whose monitor is recorded with parec while
Belmelder opens; sox measures the recording.

Run: python3 sound_e2e.py --bin BUILD/bin [SoundTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of the Opties menu.
"""

import os
import re
import subprocess
import time
import unittest
from pathlib import Path

import harness
from harness import Desktop, HarnessError, wait_until

SOUND_MODULE = "plugins/belmelder_sound.so"
HAND_OFF = "~Afspraken.tmp"
SETTINGS = "Planwacht.ini"
ENTRIES = ["07-03-2004", "09:45", "10:00", "Tandarts"]
RATE = 16000  # the recording: 16-bit mono samples at this rate
# Clearly heard: the chime peaks at -3 dB full scale; silence has no sample above zero at all.
HEARD_DB = -12.0


class SoundServer:
    """A PulseAudio server on the desktop with one null sink, "alarm", and a socket of its own.
    Programs reach it through `env`; the desktop ends it with everything else."""

    def __init__(self, desk: Desktop):
        self.desk = desk
        folder = desk.root_dir / "sound"
        folder.mkdir(mode=0o700)
        self.socket = folder / "native"
        self.env = {"PULSE_SERVER": f"unix:{self.socket}"}
        # No configuration of the machine's own (-n): just the sink and the socket. It may run
        # as root here; it says so on its log and works all the same.
        self.program = desk.start_command(
            ["pulseaudio", "--daemonize=no", "--system=no", "-n", "--use-pid-file=no",
             "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr",
             "--load=module-null-sink sink_name=alarm",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            name="pulseaudio", env=self.env)
        wait_until(self._answers, message="the sound server to answer")

    def _answers(self) -> bool:
        if not self.program.running:
            raise HarnessError(f"the sound server ended:\n{self.program.output()}")
        result = subprocess.run(["pactl", "info"], env=self.desk.environment(self.env),
                                capture_output=True, timeout=10)
        return result.returncode == 0

    def record(self, name: str) -> "Recording":
        return Recording(self, self.desk.root_dir / name)


class Recording:
    """What the null sink plays, as raw samples in a file, from now until `stop`."""

    def __init__(self, server: SoundServer, path: Path):
        self.path = path
        # A short latency, so the samples reach the file as they come and not in blocks of
        # seconds that would still be on their way when the recording stops.
        self.program = server.desk.start_command(
            ["parec", "--device=alarm.monitor", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=50", str(path)], name="parec", env=server.env)
        # The recording runs once silence is arriving.
        wait_until(lambda: path.exists() and path.stat().st_size > 0,
                   message="the recording to start")

    def seconds(self) -> float:
        return self.path.stat().st_size / (2 * RATE)

    def stop(self) -> dict:
        """Ends the recording and returns sox's measures of it ("Pk lev dB", "Length s", ...)."""
        self.program.stop()
        result = subprocess.run(
            ["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1",
             str(self.path), "-n", "stats"], capture_output=True, text=True, timeout=60)
        stats = {}
        for line in result.stderr.splitlines():
            match = re.match(r"(\S.*?\S)\s{2,}(-?(?:inf|\d+(?:\.\d+)?))$", line)
            if match:
                stats[match.group(1)] = float(match.group(2))
        if "Pk lev dB" not in stats:
            raise HarnessError(f"sox could not measure the recording:\n{result.stderr}")
        return stats


class SoundTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Belmelder", SOUND_MODULE)

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def close_with_esc(self, program, window):
        """Presses Esc until Belmelder ends: it takes it only once it has held the keyboard
        for a moment."""
        window.focus()
        deadline = time.monotonic() + 30
        while program.running and time.monotonic() < deadline:
            self.desk.key("Escape")
            try:
                program.wait(0.5)
            except HarnessError:
                pass
        self.assertEqual(program.wait(5), 0, program.output())

    def loaded_sound_module(self, pid) -> bool:
        try:
            return Path(SOUND_MODULE).name in Path(f"/proc/{pid}/maps").read_text()
        except OSError:
            return False

    def test_the_alarm_is_heard_through_the_sound_server(self):
        server = SoundServer(self.desk)
        recording = server.record("alarm.raw")
        self.desk.write_lines(HAND_OFF, ENTRIES)
        program = self.desk.start("Belmelder", env=server.env)
        window = self.desk.wait_for_window(name="Belmelder", pid=program.pid)

        # The chime lasts a little over a second; give it that once it could have begun.
        wait_until(lambda: self.loaded_sound_module(program.pid),
                   message="Belmelder to load its sound")
        shown_for = recording.seconds()
        wait_until(lambda: recording.seconds() >= shown_for + 3.0, timeout=60,
                   message="three seconds of recording")
        stats = recording.stop()
        self.assertGreater(stats["Pk lev dB"], HEARD_DB, stats)
        self.assertTrue(window.is_viewable())
        self.close_with_esc(program, window)
        self.assertEqual(program.output(), "", "nothing on the error output")

    def test_with_geluid_bij_alarm_off_in_planwacht_the_alarm_is_silent(self):
        server = SoundServer(self.desk)
        self.desk.install("Planwacht")
        self.desk.write_lines("Planwacht.dat", ["107", "192", *ENTRIES, "0"])
        # The appointment is due at the next minute: time enough to turn the sound off first.
        planwacht = self.desk.start("Planwacht", faketime="2004-03-07 09:44:45", env=server.env)
        window = self.desk.wait_for_window(name="Planwacht", pid=planwacht.pid,
                                           accept=lambda w: w.geometry().width > 100)
        frame = window.frame_geometry()
        window.activate()
        # Through the menu, as a person would: Opties, then "Geluid bij alarm".
        self.desk.run(["xdotool", "mousemove", str(frame.x + 40),
                       str(frame.y + frame.height - 12), "click", "3"])
        time.sleep(0.5)
        self.desk.key("o")
        time.sleep(0.3)
        self.screenshot("opties-geluid-bij-alarm")
        self.desk.key("g")
        wait_until(lambda: self.desk.path(SETTINGS).is_file() and
                   "Sound=false" in self.desk.path(SETTINGS).read_text(),
                   message=f"{SETTINGS} to hold the choice")
        self.assertEqual(self.desk.windows(name="Belmelder"), [], "too late: the alarm came first")

        recording = server.record("alarm.raw")
        alarm = self.desk.wait_for_window(name="Belmelder", timeout=60)
        heard_from = recording.seconds()
        wait_until(lambda: recording.seconds() >= heard_from + 3.0, timeout=60,
                   message="three seconds of recording")
        stats = recording.stop()
        self.assertEqual(stats["Pk lev dB"], float("-inf"), stats)
        self.assertGreaterEqual(stats["Length s"], 3.0, stats)
        self.assertTrue(alarm.is_viewable())
        self.assertTrue(planwacht.running, planwacht.output())

    def test_without_a_sound_server_the_alarm_beeps_only_and_says_nothing(self):
        self.desk.write_lines(HAND_OFF, ENTRIES)
        nowhere = {"PULSE_SERVER": f"unix:{self.desk.root_dir / 'no-sound-server'}"}
        program = self.desk.start("Belmelder", env=nowhere)
        window = self.desk.wait_for_window(name="Belmelder", pid=program.pid)
        wait_until(lambda: self.loaded_sound_module(program.pid),
                   message="Belmelder to load its sound module")
        # The module looks for a device at once; a moment later anything it had to say is out.
        time.sleep(1.0)
        self.assertEqual([w.id for w in self.desk.windows(pid=program.pid)], [window.id],
                         "no message box beside the alarm")
        self.assertEqual(window.copy("ctrl+c"), "Tandarts")
        self.close_with_esc(program, window)
        self.assertEqual(program.output(), "", "nothing on the error output")


if __name__ == "__main__":
    harness.main()
