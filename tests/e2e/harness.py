"""Whole-program test harness: the real programs on a private virtual desktop.

A ``Desktop`` is a context manager that starts a virtual X display (Xvfb, 1024x768x24, on a
free display number) with the jwm window manager, whose dock is also the system tray, and
makes a temporary program folder into which executables from the build's ``bin/`` folder
are copied and data files written. Programs start there, optionally under libfaketime, with a
private HOME, XDG folders and a 0700 XDG_RUNTIME_DIR. Leaving the ``with`` block ends every
process the desktop started (also ones those processes started themselves), the window
manager and the display, and removes the temporary folders, on failure too.

    from harness import Desktop

    with Desktop(bin_dir) as desk:
        desk.install("Belmelder")
        desk.write_lines("~Afspraken.tmp", ["07-03-2004", "09:45", "10:00", "Tandarts"])
        prog = desk.start("Belmelder", faketime="2004-03-07 09:44:58")
        win = desk.wait_for_window(name="Belmelder", pid=prog.pid)
        print(win.frame_geometry(), win.wm_state())
        win.key("Escape")
        prog.wait()

Windows are found by listening for the X map event (Xlib through ctypes), so
``wait_for_window`` returns within milliseconds of the window appearing, and
``Window.mapped_at`` holds the ``time.monotonic()`` moment the map was seen. Geometry and
properties come from ``xwininfo`` and ``xprop``, keys from ``xdotool`` (XTEST, as a person
types), screenshots from ``/usr/bin/import``. A program's texts can be read the way a person
copies them: ``Window.copy("ctrl+c")`` presses the keys and returns what landed on the
clipboard; its answer also proves the program has handled every key sent before.

The API in brief:
    Desktop(bin_dir)            .folder .home .display; install(), write_lines(),
                                write_bytes(), read_lines(), path(), start(), start_command(),
                                wait_for_window(), windows(), key(), type(), copied_text(),
                                focused_window(), active_window(), stacking(), work_area(),
                                screen_rect(), screenshot(), run() (any tool on the display)
    Program                     .pid .running .returncode; wait(), stop(), output()
    Window                      .id .name .wm_class .pid .mapped_at; geometry(),
                                frame_geometry(), frame_extents(), property(), wm_state(),
                                is_viewable(), focus(), activate(), has_focus(), key(), type(),
                                copy(), wait_gone()
    wait_until(predicate)       polls a condition with a generous timeout
    main()                      entry of a test file: ``test_x.py --bin BUILD/bin [test]``

``WestonDesktop`` is the same with a Wayland session in place of Xvfb and jwm: weston's
headless back end with XWayland, no tray and no keyboard or pointer; its ``views()`` and
``screenshot()`` show what the compositor shows (see the class's text).

Programs see no session bus (so nothing starts one, and a tray icon goes to jwm's dock) and
LANG=C.UTF-8. Set E2E_KEEP_FILES=1 to keep the temporary folders (logs/ holds each
program's output).

Only the Python standard library is used; the Debian packages xvfb, jwm, xdotool, x11-utils,
imagemagick and faketime (and x11-apps for ``xlogo``) provide the tools; weston and xwayland
the Wayland session.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import uuid
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Iterable, Optional, Sequence

__all__ = ["Desktop", "WestonDesktop", "View", "Program", "Window", "Rect", "HarnessError",
           "wait_until", "bin_dir", "main"]

DEFAULT_TIMEOUT = 30.0
_MARKER = "PLANWACHT_E2E_DESKTOP"

JWM_CONFIG = """<?xml version="1.0"?>
<JWM>
  <Tray x="0" y="-1" height="28" autohide="off">
    <TaskList maxwidth="200"/>
    <Dock/>
  </Tray>
  <FocusModel>click</FocusModel>
  <SnapMode distance="0">none</SnapMode>
</JWM>
"""


class HarnessError(AssertionError):
    """A condition the harness waited for did not come about, or a tool failed."""


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def center(self) -> tuple[float, float]:
        return (self.x + self.width / 2, self.y + self.height / 2)

    def contains(self, other: "Rect") -> bool:
        return (self.x <= other.x and self.y <= other.y
                and other.x + other.width <= self.x + self.width
                and other.y + other.height <= self.y + self.height)


def wait_until(predicate: Callable[[], object], timeout: float = DEFAULT_TIMEOUT,
               interval: float = 0.05, message: str = "condition") -> object:
    """Polls `predicate` until it returns something true, and returns that; raises
    HarnessError after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {message}")
        time.sleep(interval)


# --- Xlib through ctypes: just enough to see windows appear -------------------------------

class _XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong)]


class _XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("override_redirect", ctypes.c_int)]


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("any", _XAnyEvent),
                ("create", _XCreateWindowEvent), ("map", _XMapEvent),
                ("selection", _XSelectionEvent), ("pad", ctypes.c_long * 24)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_CreateNotify, _MapNotify, _PropertyNotify, _SelectionNotify = 16, 19, 28, 31
_StructureNotifyMask, _SubstructureNotifyMask, _PropertyChangeMask = 1 << 17, 1 << 19, 1 << 22
_IsViewable = 2
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _load_xlib():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    lib = ctypes.CDLL(name)
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(_XWindowAttributes)]
    lib.XQueryTree.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
        ctypes.POINTER(ctypes.c_uint)]
    lib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int)]
    lib.XCreateSimpleWindow.restype = ctypes.c_ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    lib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    lib.XGetSelectionOwner.restype = ctypes.c_ulong
    lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    lib.XSetErrorHandler.restype = ctypes.c_void_p
    lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    return lib


_xlib = None
# Windows vanish between an event and a question about them; such errors are expected and must
# not end the process as Xlib's default handler would.
_ignore_x_errors = _ERROR_HANDLER(lambda display, error: 0)


class _XConnection:
    """One Xlib connection to the desktop's display."""

    def __init__(self, display: str):
        global _xlib
        if _xlib is None:
            _xlib = _load_xlib()
            _xlib.XSetErrorHandler(_ignore_x_errors)
        self.x = _xlib
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise HarnessError(f"cannot open X display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self._atoms: dict[str, int] = {}

    def close(self) -> None:
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name: str) -> int:
        if name not in self._atoms:
            self._atoms[name] = self.x.XInternAtom(self.dpy, name.encode(), 0)
        return self._atoms[name]

    def property(self, window: int, name: str) -> Optional[tuple[int, bytes]]:
        """The property's format (8/16/32) and raw data, or None."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(
            self.dpy, window, self.atom(name), 0, 4096, 0, 0, ctypes.byref(actual_type),
            ctypes.byref(actual_format), ctypes.byref(count), ctypes.byref(after),
            ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if actual_format.value == 8:
                raw = ctypes.string_at(data.value, count.value)
            elif actual_format.value in (16, 32):
                # Xlib hands 32-bit items over as longs.
                size = ctypes.sizeof(ctypes.c_long if actual_format.value == 32 else ctypes.c_short)
                raw = ctypes.string_at(data.value, count.value * size)
            else:
                return None
            return actual_format.value, raw
        finally:
            self.x.XFree(data)

    def cardinals(self, window: int, name: str) -> list[int]:
        prop = self.property(window, name)
        if not prop or prop[0] != 32:
            return []
        values = (ctypes.c_ulong * (len(prop[1]) // ctypes.sizeof(ctypes.c_ulong))).from_buffer_copy(prop[1])
        return list(values)

    def text(self, window: int, name: str) -> Optional[str]:
        prop = self.property(window, name)
        if not prop or prop[0] != 8:
            return None
        return prop[1].decode("utf-8", "replace")

    def name(self, window: int) -> Optional[str]:
        value = self.text(window, "_NET_WM_NAME")
        return value if value is not None else self.text(window, "WM_NAME")

    def wm_class(self, window: int) -> tuple[str, ...]:
        value = self.text(window, "WM_CLASS")
        return tuple(part for part in (value or "").split("\0") if part)

    def map_state(self, window: int) -> Optional[int]:
        attrs = _XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs)):
            return None
        return attrs.map_state

    def children(self, window: int) -> list[int]:
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(kids), ctypes.byref(count)):
            return []
        try:
            return [kids[i] for i in range(count.value)]
        finally:
            if kids:
                self.x.XFree(kids)

    def input_focus(self) -> int:
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.dpy, ctypes.byref(focus), ctypes.byref(revert))
        return focus.value

    def helper_window(self) -> int:
        """An unmapped window of the harness's own, to own and receive selections."""
        if not getattr(self, "_helper", 0):
            self._helper = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 1, 1, 0, 0, 0)
        return self._helper

    def select(self, window: int, mask: int) -> None:
        self.x.XSelectInput(self.dpy, window, mask)

    def events(self, timeout: float):
        """Yields the events that arrive within `timeout` seconds."""
        fd = self.x.XConnectionNumber(self.dpy)
        deadline = time.monotonic() + timeout
        event = _XEvent()
        while True:
            self.x.XFlush(self.dpy)
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                yield event
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return
            select.select([fd], [], [], min(remaining, 0.05))


# --- Processes --------------------------------------------------------------------------------

def _as_faketime_wrapper() -> None:
    # The wrapper names its semaphore and shared memory after its process id and will not start
    # where a killed wrapper of the same id left them: removed here, in the child that becomes
    # the wrapper, with the id it will have.
    for name in (f"faketime_shm_{os.getpid()}", f"sem.faketime_sem_{os.getpid()}"):
        try:
            os.unlink(os.path.join("/dev/shm", name))
        except OSError:
            pass
    _die_with_parent()


def _die_with_parent() -> None:
    # Should the harness itself be killed, its display and programs go with it.
    try:
        libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
        libc.prctl(1, signal.SIGKILL, 0, 0, 0)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Program:
    """A process started by the desktop. Its output goes to files that `output()` reads."""

    def __init__(self, popen: subprocess.Popen, name: str, log: Path, wrapped: bool = False):
        self.popen = popen
        self.name = name
        self.log = log
        # faketime starts the program as its child and waits for it.
        self._wrapped = wrapped
        self._pid: Optional[int] = None if wrapped else popen.pid

    @property
    def pid(self) -> int:
        """The program's own process id (under faketime: the wrapper's child)."""
        if self._pid is None:
            def child():
                if self.popen.poll() is not None:
                    raise HarnessError(f"{self.name} ended under faketime before it started "
                                       f"(exit {self.popen.returncode}):\n{self.output()}")
                return self._child()
            self._pid = wait_until(child, 10.0, 0.01, f"{self.name} to start under faketime")
        return self._pid

    def _child(self) -> Optional[int]:
        try:
            with open(f"/proc/{self.popen.pid}/task/{self.popen.pid}/children") as f:
                kids = f.read().split()
        except OSError:
            return None
        return int(kids[0]) if kids else None

    @property
    def launcher_pid(self) -> int:
        return self.popen.pid

    @property
    def running(self) -> bool:
        return self.popen.poll() is None

    @property
    def returncode(self) -> Optional[int]:
        return self.popen.poll()

    def wait(self, timeout: float = DEFAULT_TIMEOUT) -> int:
        """Waits for the process to end and returns its exit code."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{self.name} (pid {self.pid}) still runs after {timeout:.0f} s"
                               f"\n{self.output()}") from None

    def stop(self, timeout: float = 5.0) -> None:
        if self.running:
            # Killing only the faketime wrapper would leave the program itself running.
            if self._pid is None and self._wrapped:
                self._pid = self._child()
            if self._pid:
                _terminate([self._pid], timeout)
            self.end_wrapper(timeout)

    def end_wrapper(self, timeout: float = 3.0) -> None:
        """Ends the launcher. A faketime wrapper ends by itself once its program has, and then
        removes its semaphore and shared memory; one killed leaves them behind, and a later
        wrapper that gets the same process id refuses to start. So it is given time first,
        and what a killed one left is removed."""
        if self._wrapped and self.running:
            try:
                self.popen.wait(timeout)
            except subprocess.TimeoutExpired:
                pass
        if self.running:
            _terminate([self.popen.pid], timeout)
        self.popen.poll()
        if self._wrapped and (self.popen.returncode or 0) < 0:
            for name in (f"faketime_shm_{self.popen.pid}", f"sem.faketime_sem_{self.popen.pid}"):
                Path("/dev/shm", name).unlink(missing_ok=True)

    def output(self) -> str:
        try:
            return self.log.read_text(errors="replace")
        except OSError:
            return ""


def _terminate(pids: Iterable[int], timeout: float) -> None:
    pids = [pid for pid in pids if pid > 0]
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pids = [pid for pid in pids if _alive(pid)]
            if not pids:
                return
            time.sleep(0.05)


def _alive(pid: int) -> bool:
    try:
        finished, _ = os.waitpid(pid, os.WNOHANG)
        if finished:
            return False
    except ChildProcessError:
        pass
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def _marked_processes(token: str) -> list[int]:
    """Every process whose environment carries this desktop's token: what it started, and what
    those started in turn, however they detached themselves."""
    needle = f"{_MARKER}={token}".encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as env:
                if needle in env.read() + b"\0":
                    found.append(int(entry))
        except OSError:
            pass
    return found


# --- Windows ----------------------------------------------------------------------------------

class Window:
    """A top-level client window on the desktop."""

    def __init__(self, desktop: "Desktop", wid: int, mapped_at: float):
        self.desktop = desktop
        self.id = wid
        # time.monotonic() at which its map was seen (or it was found already mapped).
        self.mapped_at = mapped_at

    def __repr__(self) -> str:
        return f"Window(0x{self.id:x}, {self.name!r})"

    @property
    def name(self) -> Optional[str]:
        return self.desktop._x.name(self.id)

    @property
    def wm_class(self) -> tuple[str, ...]:
        return self.desktop._x.wm_class(self.id)

    @property
    def pid(self) -> Optional[int]:
        values = self.desktop._x.cardinals(self.id, "_NET_WM_PID")
        return values[0] if values else None

    def property(self, name: str) -> str:
        """The property as `xprop` prints it (the text after '=' or ':'), '' when unset."""
        out = self.desktop.run(["xprop", "-id", str(self.id), name], check=False)
        match = re.match(r"^[^=:]*(?:\([^)]*\))?\s*[=:]\s*(.*)$", out.strip(), re.S)
        if not match or "not found" in out or "no such atom" in out:
            return ""
        return match.group(1).strip()

    def wm_state(self) -> set[str]:
        """The _NET_WM_STATE atoms, e.g. {'_NET_WM_STATE_ABOVE'}."""
        return {part.strip() for part in self.property("_NET_WM_STATE").split(",") if part.strip()}

    def is_viewable(self) -> bool:
        return self.desktop._x.map_state(self.id) == _IsViewable

    def geometry(self) -> Rect:
        """The client area in root coordinates."""
        out = self.desktop.run(["xwininfo", "-id", str(self.id)])
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            match = re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M)
            if not match:
                raise HarnessError(f"xwininfo gave no {label}:\n{out}")
            values[key] = int(match.group(1))
        return Rect(**values)

    def frame_extents(self) -> tuple[int, int, int, int]:
        """Left, right, top and bottom of the window manager's frame."""
        values = self.desktop._x.cardinals(self.id, "_NET_FRAME_EXTENTS")
        return tuple(values) if len(values) == 4 else (0, 0, 0, 0)

    def frame_geometry(self) -> Rect:
        """The window with its frame, as the user sees it."""
        client = self.geometry()
        left, right, top, bottom = self.frame_extents()
        return Rect(client.x - left, client.y - top, client.width + left + right,
                    client.height + top + bottom)

    def focus(self) -> None:
        """Gives the window the keyboard and waits until it has it."""
        self.desktop.run(["xdotool", "windowfocus", "--sync", str(self.id)])

    def activate(self) -> None:
        """Asks the window manager to activate (raise and focus) the window, and waits."""
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(self.id)])

    def has_focus(self) -> bool:
        return self.desktop.focused_window() == self.id

    def key(self, *keys: str, delay_ms: int = 30) -> None:
        """Gives the window the keyboard, then presses the keys (xdotool names: Return,
        Escape, Down, ctrl+n, ...)."""
        self.focus()
        self.desktop.key(*keys, delay_ms=delay_ms)

    def type(self, text: str, delay_ms: int = 30) -> None:
        self.focus()
        self.desktop.type(text, delay_ms=delay_ms)

    def copy(self, *keys: str) -> str:
        """Gives the window the keyboard, presses the copy keys (ctrl+c by default) and returns
        the text the program put on the clipboard. When it comes back, the program has also
        handled every key pressed before."""
        self.focus()
        return self.desktop.copied_text(*(keys or ("ctrl+c",)))

    def wait_gone(self, timeout: float = DEFAULT_TIMEOUT) -> None:
        wait_until(lambda: not self.is_viewable(), timeout, message=f"{self} to disappear")


# --- The desktop ------------------------------------------------------------------------------

class Desktop:
    """A private virtual desktop with a temporary program folder; see the module's text."""

    def __init__(self, bin_dir: os.PathLike | str, width: int = 1024, height: int = 768,
                 depth: int = 24, window_manager: bool = True, keep_files: bool = False):
        self.bin_dir = Path(bin_dir).resolve()
        self.size = (width, height, depth)
        self.with_window_manager = window_manager
        self.window_manager: Optional[Program] = None  # jwm, once started
        self.keep_files = keep_files or bool(os.environ.get("E2E_KEEP_FILES"))
        self.token = uuid.uuid4().hex
        self.display: Optional[str] = None
        self.root_dir: Optional[Path] = None
        self.folder: Optional[Path] = None  # the program folder
        self.home: Optional[Path] = None
        self._server: Optional[subprocess.Popen] = None  # the display's server (Xvfb)
        self._programs: list[Program] = []
        self._x: Optional[_XConnection] = None
        self._old_handlers: dict[int, object] = {}

    # Set-up and tear-down

    def __enter__(self) -> "Desktop":
        self._trap_signals()
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _trap_signals(self) -> None:
        # A test runner's timeout sends SIGTERM: turn it into an exception, so the block is left
        # the ordinary way and everything is torn down.
        def leave(signum, frame):
            raise KeyboardInterrupt(f"signal {signum}")
        for sig in (signal.SIGTERM, signal.SIGHUP):
            try:
                self._old_handlers[sig] = signal.signal(sig, leave)
            except ValueError:  # not the main thread
                pass

    def _start(self) -> None:
        self.root_dir = Path(tempfile.mkdtemp(prefix="planwacht-e2e-"))
        self.folder = self.root_dir / "program"
        self.home = self.root_dir / "home"
        for path in (self.folder, self.home, self.home / ".config", self.home / ".local/share",
                     self.home / ".cache", self.root_dir / "logs"):
            path.mkdir(parents=True)
        runtime = self.root_dir / "runtime"
        runtime.mkdir(mode=0o700)
        os.chmod(runtime, 0o700)
        self._start_display()
        self._rest_pointer()

    def _rest_pointer(self) -> None:
        # The pointer rests in a corner, off every window.
        self.run(["xdotool", "mousemove", "0", "0"])

    def _start_display(self) -> None:
        """Starts Xvfb and, if asked for, jwm; sets `display` and the X connection."""
        width, height, depth = self.size
        read_fd, write_fd = os.pipe()
        try:
            with open(self.root_dir / "logs" / "Xvfb.log", "wb") as log:
                self._server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                     f"{width}x{height}x{depth}", "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=log,
                    env={**os.environ, _MARKER: self.token}, start_new_session=True,
                    preexec_fn=_die_with_parent)
        finally:
            os.close(write_fd)
        number = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_fd], [], [], 0.5)
            if ready:
                chunk = os.read(read_fd, 16)
                if not chunk:
                    break
                number += chunk
            if self._server.poll() is not None or time.monotonic() > deadline:
                break
        os.close(read_fd)
        if not number.strip().isdigit():
            raise HarnessError("Xvfb did not start:\n" +
                               (self.root_dir / "logs" / "Xvfb.log").read_text(errors="replace"))
        self.display = f":{int(number)}"
        self._x = _XConnection(self.display)

        if self.with_window_manager:
            config = self.root_dir / "jwmrc"
            config.write_text(JWM_CONFIG)
            self.window_manager = self.start_command(["jwm", "-f", str(config)], name="jwm")
            wait_until(lambda: self._x.cardinals(self._x.root, "_NET_SUPPORTING_WM_CHECK"),
                       message="the window manager")

    def close(self) -> None:
        """Ends every process of the desktop, the display last, and removes the files."""
        try:
            if self.token:
                # Grandchildren first (a program under faketime, one a program started), so
                # that their parents are still there to collect them; then the harness's own.
                own = {p.launcher_pid for p in self._programs}
                if self._server:
                    own.add(self._server.pid)
                _terminate([pid for pid in _marked_processes(self.token) if pid not in own], 3.0)
                for program in self._programs:
                    program.end_wrapper()
            if self._x:
                self._x.close()
                self._x = None
            if self._server:
                _terminate([self._server.pid], 5.0)
                self._server.poll()
                self._server = None
            if self.token:
                # What the display's server started itself (a compositor's shell, XWayland)
                # and started again while it was being ended.
                _terminate(_marked_processes(self.token), 3.0)
        finally:
            for program in self._programs:
                program.popen.poll()
            if self.root_dir and not self.keep_files:
                shutil.rmtree(self.root_dir, ignore_errors=True)
            for sig, handler in self._old_handlers.items():
                signal.signal(sig, handler)
            self._old_handlers.clear()

    # The program folder

    def install(self, *names: str) -> None:
        """Copies executables from the build's bin folder into the program folder."""
        for name in names:
            source = self.bin_dir / name
            if not source.is_file():
                raise HarnessError(f"{source} does not exist: build it first")
            (self.folder / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, self.folder / name)

    def path(self, name: str) -> Path:
        return self.folder / name

    def write_bytes(self, name: str, data: bytes) -> Path:
        path = self.path(name)
        path.write_bytes(data)
        return path

    def write_lines(self, name: str, lines: Sequence[str], encoding: str = "cp1252") -> Path:
        """Writes a line file the way the programs do: every line followed by CR LF."""
        return self.write_bytes(name, "".join(line + "\r\n" for line in lines).encode(encoding))

    def read_lines(self, name: str, encoding: str = "cp1252") -> list[str]:
        return self.path(name).read_bytes().decode(encoding).splitlines()

    # Programs

    def environment(self, extra: Optional[dict] = None) -> dict:
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
                            "XAUTHORITY", "LC_ALL", "QT_QPA_PLATFORM")}
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_RUNTIME_DIR": str(self.root_dir / "runtime"),
            # No session bus: nothing tries to start one, so no bus daemon outlives the
            # desktop, and the tray is the window manager's dock.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.root_dir / 'no-session-bus'}",
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
            _MARKER: self.token,
        })
        if extra:
            env.update(extra)
        # A value of None takes the variable away.
        return {key: value for key, value in env.items() if value is not None}

    def start(self, program: str, *args: str, faketime: Optional[str] = None,
              speed: Optional[float] = None, env: Optional[dict] = None,
              offset: Optional[int] = None) -> Program:
        """Starts a program of the program folder there, as its working folder.

        `faketime` ("2004-03-07 09:44:58") starts the program's clock at that moment and lets
        it run; `speed` (60) makes it run that many times faster, timers included. `offset`
        (whole seconds) instead sets the program's clock that far from the real one, exactly,
        so that a test can time what it does against the program's own minute."""
        executable = self.folder / program
        if not executable.is_file():
            raise HarnessError(f"{program} is not in the program folder: install() it first")
        command = [str(executable), *args]
        clock = None
        if offset is not None:
            clock = f"{int(offset):+d}"
        elif faketime:
            clock = f"@{faketime}" + (f" x{speed:g}" if speed else "")
        if clock:
            command = ["faketime", "-m", "-f", clock, *command]
            # File times stay real: with faked ones the font cache looks stale to every other
            # program, which then rebuilds it and starts slower.
            env = {"NO_FAKE_STAT": "1", **(env or {})}
        return self.start_command(command, name=program, env=env, _wrapped=bool(clock))

    def start_command(self, command: Sequence[str], name: Optional[str] = None,
                      env: Optional[dict] = None, cwd: Optional[Path] = None,
                      _wrapped: bool = False) -> Program:
        """Starts any command on the desktop (an X client such as xlogo, say)."""
        name = name or Path(command[0]).name
        log = self.root_dir / "logs" / f"{name}-{len(self._programs)}.log"
        with open(log, "wb") as out:
            popen = subprocess.Popen(list(command), cwd=cwd or self.folder,
                                     env=self.environment(env), stdin=subprocess.DEVNULL,
                                     stdout=out, stderr=subprocess.STDOUT,
                                     start_new_session=True,
                                     preexec_fn=_as_faketime_wrapper if _wrapped else _die_with_parent)
        program = Program(popen, name, log, _wrapped)
        self._programs.append(program)
        return program

    def run(self, command: Sequence[str], check: bool = True, timeout: float = DEFAULT_TIMEOUT) -> str:
        """Runs a tool against the desktop's display and returns what it printed."""
        result = subprocess.run(list(command), env=self.environment(), capture_output=True,
                                text=True, timeout=timeout, cwd=self.root_dir)
        if check and result.returncode != 0:
            raise HarnessError(f"{' '.join(command)} failed ({result.returncode}):\n"
                               f"{result.stdout}{result.stderr}")
        return result.stdout + (result.stderr if not check else "")

    # Windows

    def _matches(self, wid: int, name, wm_class, pid) -> bool:
        x = self._x
        if name is not None and x.name(wid) != name:
            return False
        if wm_class is not None and wm_class not in x.wm_class(wid):
            return False
        if pid is not None and x.cardinals(wid, "_NET_WM_PID")[:1] != [pid]:
            return False
        return True

    def _client_windows(self) -> list[int]:
        """Top-level client windows: children of the root and of the window manager's
        frames."""
        x = self._x
        found = []
        for child in x.children(x.root):
            found.append(child)
            found.extend(x.children(child))
        return found

    def windows(self, name: Optional[str] = None, wm_class: Optional[str] = None,
                pid: Optional[int] = None) -> list[Window]:
        """The viewable client windows that match, in no particular order."""
        now = time.monotonic()
        return [Window(self, wid, now) for wid in self._client_windows()
                if self._x.map_state(wid) == _IsViewable and self._matches(wid, name, wm_class, pid)]

    def wait_for_window(self, name: Optional[str] = None, wm_class: Optional[str] = None,
                        pid: Optional[int] = None, timeout: float = DEFAULT_TIMEOUT,
                        accept: Optional[Callable[[Window], bool]] = None) -> Window:
        """Waits until a client window with this name, class and/or _NET_WM_PID is on the
        screen (mapped in a mapped frame) and returns it. A window already there counts.
        `accept` picks among windows that share these (a program's tray icon and its main
        window carry the same name, say)."""
        if name is None and wm_class is None and pid is None:
            raise ValueError("name, wm_class or pid is needed")
        x = self._x
        watch = _StructureNotifyMask | _PropertyChangeMask
        x.select(x.root, _SubstructureNotifyMask)
        candidates: dict[int, Optional[float]] = {}  # window -> when its map was seen
        for wid in self._client_windows():
            x.select(wid, watch)
            candidates[wid] = time.monotonic() if x.map_state(wid) == _IsViewable else None
        x.x.XSync(x.dpy, 0)

        def ready():
            for wid, mapped_at in candidates.items():
                if mapped_at is not None and x.map_state(wid) == _IsViewable \
                        and self._matches(wid, name, wm_class, pid):
                    window = Window(self, wid, mapped_at)
                    if accept is None or accept(window):
                        return window
            return None

        found = ready()
        deadline = time.monotonic() + timeout
        while not found:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                break
            for event in x.events(min(remaining, 0.2)):
                if event.type == _CreateNotify and event.create.parent == x.root:
                    wid = event.create.window
                    x.select(wid, watch)
                    candidates.setdefault(wid, time.monotonic()
                                          if x.map_state(wid) == _IsViewable else None)
                elif event.type == _MapNotify:
                    # Both the client's own map and its frame's map (which makes it viewable)
                    # come through here.
                    if event.map.window in candidates and candidates[event.map.window] is None:
                        candidates[event.map.window] = time.monotonic()
                    found = ready()
                elif event.type == _PropertyNotify:
                    found = ready()
                if found:
                    break
            if not found:
                # Map states change without any event reaching this connection when a window
                # was mapped before it was watched.
                for wid in candidates:
                    if candidates[wid] is None and x.map_state(wid) == _IsViewable:
                        candidates[wid] = time.monotonic()
                found = ready()
        x.select(x.root, 0)
        if not found:
            raise HarnessError(f"no window (name={name!r}, class={wm_class!r}, pid={pid}) "
                               f"appeared within {timeout:.0f} s; programs' output:\n"
                               + "\n".join(f"--- {p.name}\n{p.output()}" for p in self._programs))
        return found

    def focused_window(self) -> int:
        return self._x.input_focus()

    def active_window(self) -> Optional[int]:
        values = self._x.cardinals(self._x.root, "_NET_ACTIVE_WINDOW")
        return values[0] if values and values[0] else None

    def stacking(self) -> list[int]:
        """Client windows from bottom to top, as the window manager stacks them."""
        return self._x.cardinals(self._x.root, "_NET_CLIENT_LIST_STACKING")

    def screen_rect(self) -> Rect:
        width, height, _ = self.size
        return Rect(0, 0, width, height)

    def work_area(self) -> Rect:
        """The screen less the window manager's panel."""
        values = self._x.cardinals(self._x.root, "_NET_WORKAREA")
        return Rect(*values[:4]) if len(values) >= 4 else self.screen_rect()

    # Keyboard and screen

    def key(self, *keys: str, delay_ms: int = 30) -> None:
        """Presses keys into whichever window has the keyboard, as a person would."""
        self.run(["xdotool", "key", "--delay", str(delay_ms), *keys])

    def type(self, text: str, delay_ms: int = 30) -> None:
        self.run(["xdotool", "type", "--delay", str(delay_ms), "--", text])

    def copied_text(self, *keys: str, timeout: float = DEFAULT_TIMEOUT,
                    selection: str = "CLIPBOARD") -> str:
        """Presses `keys` into the focused window and returns the text that this put on the
        clipboard. The harness owns the clipboard first, so an older text never counts."""
        x = self._x
        helper = x.helper_window()
        clipboard = x.atom(selection)
        x.x.XSetSelectionOwner(x.dpy, clipboard, helper, 0)
        x.x.XSync(x.dpy, 0)
        self.key(*keys)
        wait_until(lambda: x.x.XGetSelectionOwner(x.dpy, clipboard) not in (0, helper), timeout,
                   message=f"a program to take the clipboard after {' '.join(keys)}")
        target = x.atom("HARNESS_CLIPBOARD")
        x.x.XConvertSelection(x.dpy, clipboard, x.atom("UTF8_STRING"), target, helper, 0)
        for event in x.events(timeout):
            if event.type == _SelectionNotify and event.selection.requestor == helper:
                if not event.selection.property:
                    raise HarnessError("the clipboard's owner refused its text")
                return x.text(helper, "HARNESS_CLIPBOARD") or ""
        raise HarnessError(f"no clipboard text within {timeout:.0f} s")

    def screenshot(self, path: os.PathLike | str) -> Path:
        """Saves the whole screen as an image (PNG by the file's extension)."""
        path = Path(path).resolve()
        path.parent.mkdir(parents=True, exist_ok=True)
        self.run(["/usr/bin/import", "-display", self.display, "-window", "root", str(path)])
        return path


# --- A Wayland desktop ------------------------------------------------------------------------

@dataclass(frozen=True)
class View:
    """A surface as the compositor shows it: `rect` is where it is drawn on the screen, the
    window manager's frame and shadow included."""
    title: Optional[str]  # an application window's title; None for the shell's own surfaces
    description: str
    layer: int  # the layer's position: higher layers lie above lower ones
    rect: Rect


class WestonDesktop(Desktop):
    """A Wayland session instead of Xvfb with jwm: weston with its headless back end, its desktop
    shell (a panel, no system tray) and XWayland, on a private Wayland socket.

    Programs see WAYLAND_DISPLAY, DISPLAY (XWayland's) and no QT_QPA_PLATFORM, as in a desktop
    session, so they choose their platform themselves; X windows appear on `display` and are
    found with the same calls as on the X desktop.

    What the headless back end cannot give: it has no seat, so there is no keyboard or pointer.
    key(), type() and copied_text() are refused (XTEST input or pointer moves make XWayland end
    itself), no window ever gets the keyboard, and _NET_ACTIVE_WINDOW stays empty. XWayland's X
    coordinates need not match the screen (weston's X window manager moves its frames there only
    now and then), and the root window has no picture of the screen. What the compositor really
    shows comes from its debug interface instead: views() is its scene graph (place and stacking
    of every surface), screenshot() its own screen capture.
    """

    SOCKET = "wayland-e2e"  # in the desktop's private XDG_RUNTIME_DIR, so no other session sees it

    def _start_display(self) -> None:
        width, height, _ = self.size
        log = self.root_dir / "logs" / "weston.log"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update({"XDG_RUNTIME_DIR": str(self.root_dir / "runtime"), _MARKER: self.token})
        with open(self.root_dir / "logs" / "weston-output.log", "wb") as out:
            self._server = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--xwayland", "--no-config",
                 f"--socket={self.SOCKET}", f"--width={width}", f"--height={height}",
                 # a real picture of the screen for screenshots; scene graph and screenshooter
                 "--use-pixman", "--debug", "--idle-time=0", f"--log={log}"],
                stdout=out, stderr=subprocess.STDOUT, env=env, cwd=self.root_dir,
                start_new_session=True, preexec_fn=_die_with_parent)

        def x_display():
            if self._server.poll() is not None:
                raise HarnessError("weston ended:\n" + log.read_text(errors="replace"))
            text = log.read_text(errors="replace") if log.exists() else ""
            match = re.search(r"xserver listening on display (:\d+)", text)
            return match.group(1) if match else None

        self.display = wait_until(x_display, message="weston's XWayland display")
        # The first X connection starts XWayland, and weston's X window manager with it.
        self._x = _XConnection(self.display)
        wait_until(lambda: self._x.cardinals(self._x.root, "_NET_SUPPORTING_WM_CHECK"),
                   message="weston's X window manager")
        wait_until(lambda: any(v.description.startswith("panel") for v in self.views()),
                   message="weston's desktop shell")

    def _rest_pointer(self) -> None:
        pass  # there is no pointer

    def close(self) -> None:
        # XWayland ends with the programs: a connection still open then would end this process.
        if self._x:
            self._x.close()
            self._x = None
        super().close()

    def environment(self, extra: Optional[dict] = None) -> dict:
        env = super().environment()
        del env["QT_QPA_PLATFORM"]
        env["WAYLAND_DISPLAY"] = self.SOCKET
        if extra:
            env.update(extra)
        return env

    def _no_seat(self, *args, **kwargs):
        raise HarnessError("weston's headless back end has no keyboard or pointer")

    key = type = copied_text = _no_seat

    def views(self) -> list[View]:
        """Every surface in the compositor's scene graph, the topmost first."""
        out = self.run(["weston-debug", "scene-graph"], check=False)
        views, layer, view = [], 0, None
        for line in out.splitlines():
            if match := re.match(r"Layer \d+ \(pos 0x([0-9a-f]+)\)", line):
                layer = int(match.group(1), 16)
            elif match := re.match(r"\s+View \d+ \(role [^,]*, PID \d+, surface ID \d+, (.*), 0x[0-9a-f]+\):$",
                                   line):
                view = match.group(1)
            elif view is not None and (match := re.match(
                    r"\s+position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)):
                x1, y1, x2, y2 = map(int, match.groups())
                title = re.fullmatch(r"top-level window '(.*)'", view)
                views.append(View(title.group(1) if title else None, view, layer,
                                  Rect(x1, y1, x2 - x1, y2 - y1)))
                view = None
        return views

    def screenshot(self, path: os.PathLike | str) -> Path:
        """Saves the compositor's screen as a PNG image."""
        path = Path(path).resolve()
        path.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.root_dir) as folder:
            subprocess.run(["weston-screenshooter"], env=self.environment(), cwd=folder,
                           check=True, capture_output=True, timeout=DEFAULT_TIMEOUT)
            shot = next(Path(folder).glob("*.png"), None)
            if shot is None:
                raise HarnessError("weston-screenshooter saved no picture")
            shutil.move(shot, path)
        return path


# --- Running test files -----------------------------------------------------------------------

def bin_dir() -> Path:
    """The build's program folder, as given to `main` (or in PLANWACHT_BIN)."""
    value = os.environ.get("PLANWACHT_BIN")
    if not value:
        raise HarnessError("the build's bin folder is not known: pass --bin DIR")
    return Path(value)


def main() -> None:
    """Entry of a whole-program test file: `python3 test_x.py --bin BUILD/bin [unittest
    arguments, e.g. a test's name]`."""
    import argparse
    import sys
    import unittest

    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bin")
    known, rest = parser.parse_known_args()
    if known.bin:
        os.environ["PLANWACHT_BIN"] = str(Path(known.bin).resolve())
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
