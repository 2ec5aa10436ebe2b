#!/usr/bin/env python3
"""Cold start of the desktop runner: process start to the first drawn frame,
the whole one-frame run, and peak memory, headless and windowed (on Xvfb),
the windowed runs once with an audio device (SDL's dummy driver, which opens
without a sound card) and once without one (ALSA asked for a device that is
not there: the library loads and probes, then fails, as on a machine without
a sound card).

    bench/startup/startup_bench.py BUILD_DIR [--runs N]

Windowed runs share one Xvfb server started beforehand, so its own start-up
is not counted; they are skipped when Xvfb is not installed. Windowed runs
last 30 frames (half a second), so that the device's answer reaches the game.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = re.compile(r"runner: first frame drawn at wall clock ([0-9.]+)")
NO_AUDIO = "no audio device"


def run_once(command, log_path, env, audio=None):
    """Returns (ms to the first frame, ms for the whole run, peak RSS in MiB).
    `audio` True or False checks that the audio device did or did not open."""
    start = time.time()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    total = (time.time() - start) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(command)}")
    with open(log_path, encoding="utf-8") as log:
        text = log.read()
    found = FIRST_FRAME.search(text)
    if not found:
        sys.exit("the runner's log has no first-frame line")
    if audio is not None and (NO_AUDIO not in text) != audio:
        sys.exit(f"the audio device {'did not open' if audio else 'opened'}: {' '.join(command)}")
    return (float(found.group(1)) - start) * 1000, total, usage.ru_maxrss / 1024


def report(name, samples):
    first = statistics.median(s[0] for s in samples)
    total = statistics.median(s[1] for s in samples)
    peak = max(s[2] for s in samples)
    print(f"{name:<36} first frame {first:7.1f} ms   whole run {total:7.1f} ms   peak RSS {peak:6.1f} MiB"
          f"   (median of {len(samples)})")


def start_xvfb():
    """Starts Xvfb on a free display; returns (process, DISPLAY value) or None."""
    if not shutil.which("Xvfb"):
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displayfd:
        number = displayfd.readline().strip()
    if not number:
        server.kill()
        return None
    return server, f":{number}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    runner = os.path.join(args.build_dir, "desktop", "yarrowbit")
    if not os.access(runner, os.X_OK):
        sys.exit(f"no runner at {runner}; build the yarrowbit target first")

    work = tempfile.mkdtemp(prefix="yb-startup-")
    log = os.path.join(work, "run.log")
    env = dict(os.environ, YB_RES_DIR=os.path.join(args.build_dir, "res"))
    command = [runner, "--frames", "1", "--data-dir", os.path.join(work, "data"), "--log", log, "--seed", "1"]
    xvfb = None
    try:
        report("headless 1080x1920", [run_once(command + ["--headless"], log, env) for _ in range(args.runs)])
        xvfb = start_xvfb()
        if xvfb is None:
            print("Xvfb not available: windowed runs skipped")
            return
        # Enough frames for the audio device's answer to reach the main thread.
        windowed_command = command[:command.index("--frames") + 1] + ["30"] + command[command.index("--frames") + 2:]
        for label, driver, audio in (("with audio device", "dummy", True), ("no audio device", "alsa", False)):
            windowed = dict(env, DISPLAY=xvfb[1], SDL_AUDIODRIVER=driver, AUDIODEV="yb-no-such-device")
            report(f"windowed 540x960, {label}",
                   [run_once(windowed_command, log, windowed, audio) for _ in range(args.runs)])
    finally:
        if xvfb:
            xvfb[0].terminate()
            xvfb[0].wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
