"""One private server of servers.py (Radicale, Xandikos, a keyring on a private bus) for the
length of a Python test: its description as servers.py prints it, and the server gone after."""

import json
import subprocess
from pathlib import Path

SERVERS = Path(__file__).resolve().parent / "servers.py"
PYTHON = "/usr/bin/python3"  # Debian's, which holds radicale, xandikos and python3-caldav


class Server:
    def __init__(self, kind):
        self.kind = kind

    def __enter__(self):
        self.process = subprocess.Popen([PYTHON, str(SERVERS), self.kind], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.info = json.loads(self.process.stdout.readline())
        if "error" in self.info:
            self.__exit__()
            raise RuntimeError(self.info["error"])
        return self

    def __exit__(self, *exc):
        # servers.py stops what it started once its input closes.
        self.process.stdin.close()
        self.process.wait(30)
        self.process.stdout.close()
