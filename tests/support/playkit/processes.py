"""The processes of one whole-program test or benchmark, in Python: a private
folder, every process started recorded and stopped by its PID (SIGTERM,
then SIGKILL after a grace period, reaped), the last first, and the folder
removed. Needs no X server."""

import os
import shutil
import signal
import subprocess
import tempfile


class Processes:
    """Started processes and the folder they log to; a context manager that
    stops them all on leaving."""

    def __init__(self, prefix="velmo-run.", grace=5.0):
        self.tmp = tempfile.mkdtemp(prefix=prefix)
        self.grace = grace
        self.processes = []

    def start(self, args, name, env=None, cwd=None, **kwargs):
        """Starts a process with its output in NAME.log in the folder."""
        with open(os.path.join(self.tmp, f"{name}.log"), "ab") as log_file:
            process = subprocess.Popen(args, cwd=cwd, env=env, stdout=log_file, stderr=log_file,
                                       stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def stop(self, process):
        """Stops one process started here, by its PID, and reaps it."""
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(self.grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if process in self.processes:
            self.processes.remove(process)

    def close(self):
        """Stops every process still recorded, the last started first, and
        removes the folder."""
        for process in reversed(list(self.processes)):
            self.stop(process)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
