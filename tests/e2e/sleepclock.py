"""The computer's sleep as a whole-program test plays it: a program clock that the test moves
while the program runs, and a stand-in login manager on a private system bus.

``FileClock`` is libfaketime's clock read from a file at every look (FAKETIME_TIMESTAMP_FILE with
FAKETIME_NO_CACHE), as an offset from the real clock, so every program started with its
environment (and every program those start) shows the same faked time, and ``set()`` moves it
at once. The monotonic clock stays real (FAKETIME_DONT_FAKE_MONOTONIC), as in a real sleep,
where only the wall clock jumps and the program's timers count on as if nothing happened.

``SystemBus`` is a private D-Bus daemon that programs reach as their system bus through
DBUS_SYSTEM_BUS_ADDRESS; with ``logind=True`` a stand-in login manager owns the manager's name
on it, and ``sleep()`` / ``wake()`` have it send PrepareForSleep(true) / (false).

    clock = FileClock(desk.root_dir, datetime(2027, 3, 5, 6, 59, 30, tzinfo=AMSTERDAM))
    bus = SystemBus(desk, logind=True)
    program = desk.start("Planwacht", env={**clock.environment(), **bus.environment()})
    bus.sleep()
    with stopped(program.pid):
        clock.set(datetime(2027, 3, 5, 9, 0, 10, tzinfo=AMSTERDAM))
    bus.wake()

Needs the Debian packages faketime (libfaketime), dbus-daemon and python3-gi (for Debian's
/usr/bin/python3, which runs the stand-in).
"""

from __future__ import annotations

import contextlib
import glob
import os
import select
import signal
import subprocess
import time
from datetime import datetime
from pathlib import Path
from zoneinfo import ZoneInfo

from harness import HarnessError, wait_until

AMSTERDAM = ZoneInfo("Europe/Amsterdam")

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


def _libfaketime() -> str:
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")
                   + glob.glob("/usr/lib/faketime/libfaketimeMT.so.1"))
    if not found:
        raise HarnessError("libfaketime is not installed (Debian package faketime)")
    return found[0]


class FileClock:
    """A faked wall clock that runs at the real pace from where ``set()`` put it."""

    def __init__(self, folder: Path, moment: datetime):
        self.path = Path(folder) / "faketime.rc"
        self.set(moment)

    def set(self, moment: datetime) -> None:
        """Puts the clock at `moment` (a datetime with its time zone) from now on."""
        offset = moment.timestamp() - time.time()
        part = self.path.with_suffix(".new")
        part.write_text(f"{offset:+.3f}\n")
        os.replace(part, self.path)  # read whole or not at all

    def now(self) -> datetime:
        offset = float(self.path.read_text())
        return datetime.fromtimestamp(time.time() + offset, AMSTERDAM)

    def environment(self) -> dict:
        return {
            "LD_PRELOAD": _libfaketime(),
            "FAKETIME_TIMESTAMP_FILE": str(self.path),
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            # File times stay real, as the harness keeps them (a faked font cache looks stale).
            "NO_FAKE_STAT": "1",
            "TZ": "Europe/Amsterdam",
        }


@contextlib.contextmanager
def stopped(pid: int):
    """The process stands still (SIGSTOP) inside the block, as a program does while the
    computer sleeps, and goes on (SIGCONT) after it."""
    os.kill(pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(pid, signal.SIGCONT)


class SystemBus:
    """A private D-Bus daemon for the desktop's programs to use as their system bus, with a
    stand-in login manager on it (standin_logind.py under Debian's python)."""

    SYSTEM_PYTHON = "/usr/bin/python3"  # where python3-gi lives

    def __init__(self, desk, logind: bool = True):
        self.socket = desk.root_dir / "system_bus_socket"
        config = desk.root_dir / "system-bus.conf"
        config.write_text(BUS_CONFIG.format(socket=self.socket))
        self.daemon = desk.start_command(["dbus-daemon", "--nofork", f"--config-file={config}"],
                                         name="dbus-daemon")
        wait_until(lambda: self.socket.exists() or not self.daemon.running,
                   message="the private system bus")
        if not self.daemon.running:
            raise HarnessError("dbus-daemon ended:\n" + self.daemon.output())
        self.address = f"unix:path={self.socket}"
        self.logind = None
        if logind:
            # Started with the desktop's environment, so the desktop ends it should a test fail.
            self.logind = subprocess.Popen(
                [self.SYSTEM_PYTHON, str(Path(__file__).with_name("standin_logind.py")),
                 self.address],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                env=desk.environment(), cwd=desk.root_dir)
            if self._answer() != "ready":
                raise HarnessError("the stand-in login manager did not start")

    def _answer(self) -> str:
        ready, _, _ = select.select([self.logind.stdout], [], [], 30)
        return self.logind.stdout.readline().strip() if ready else ""

    def environment(self) -> dict:
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def _send(self, command: str) -> float:
        self.logind.stdin.write(command + "\n")
        self.logind.stdin.flush()
        answer = self._answer()
        try:
            return float(answer)
        except ValueError:
            raise HarnessError(f"the stand-in login manager answered {answer!r}") from None

    def sleep(self) -> float:
        """PrepareForSleep(true); returns the time.monotonic() moment it was sent."""
        return self._send("sleep")

    def wake(self) -> float:
        """PrepareForSleep(false); returns the time.monotonic() moment it was sent."""
        return self._send("wake")

    def close(self) -> None:
        if self.logind:
            self.logind.stdin.close()
            self.logind.wait(10)
            self.logind.stdout.close()
            self.logind = None
