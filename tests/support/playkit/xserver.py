"""A private X server for a whole-program test or benchmark, in Python, as
tests/support/xsession.sh starts one for the shell tests: Xvfb picks a free
display and names it on a pipe (-displayfd), keeps running when its last
client goes (-noreset), and admits only clients with its own cookie."""

import os
import select
import subprocess


def start_xvfb(processes, env, screen="1280x1024x24", timeout=20.0):
    """Starts Xvfb through `processes` (a Processes) and sets DISPLAY and
    XAUTHORITY in `env` (a dict of the environment the clients get).
    Returns the server's process; raises SystemExit when it does not start."""
    authority = os.path.join(processes.tmp, "Xauthority")
    cookie = os.urandom(16).hex()
    open(authority, "wb").close()
    # The server reads every cookie of its file when it starts, whatever
    # display an entry names; the clients' entry follows once it is known.
    subprocess.run(["xauth", "-q", "-f", authority, "add", "velmo-test/unix:0",
                    "MIT-MAGIC-COOKIE-1", cookie], check=True)
    read_end, write_end = os.pipe()
    try:
        server = processes.start(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
             "-auth", authority, "-screen", "0", screen], "xvfb", env=env, pass_fds=(write_end,))
    finally:
        os.close(write_end)
    answer = b""
    try:
        while not answer.endswith(b"\n"):
            ready = select.select([read_end], [], [], timeout)[0]
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                break
            answer += chunk
    finally:
        os.close(read_end)
    number = answer.strip().decode()
    if not number.isdigit():
        processes.stop(server)
        raise SystemExit("could not start Xvfb (see xvfb.log)")
    env["DISPLAY"] = f":{number}"
    env["XAUTHORITY"] = authority
    subprocess.run(["xauth", "-q", "-f", authority, "add", env["DISPLAY"], "MIT-MAGIC-COOKIE-1",
                    cookie], check=True)
    return server
