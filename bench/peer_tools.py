"""Helpers shared by the peer-comparison scripts under bench/."""
import os
import shutil
import subprocess
import time


def ensure(tool, package):
    """Installs the Debian package that provides `tool` when it is missing."""
    if shutil.which(tool):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print(f"installing {package} for the comparison", flush=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", package], check=True,
                   stdout=subprocess.DEVNULL)


def ensure_module(python, module, package):
    """Installs the Debian package that provides `module` to the interpreter
    `python` when it cannot import it."""
    if subprocess.run([python, "-c", f"import {module}"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode == 0:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print(f"installing {package} for the comparison", flush=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", package], check=True,
                   stdout=subprocess.DEVNULL)


def best(args, runs=3, env=None):
    """The best wall time of `runs` runs of a command line, in milliseconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return min(times)
