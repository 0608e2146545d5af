#!/usr/bin/env python3
"""Runs the composite of bench/Composite.h with Kalbrin, Qt 5 and GTK 3 in one
run and prints a table: per composite from its layout, in code, their ratio,
and heap per composite. Build first with the bench preset (the peers are
built when their development packages are present):

    cmake --preset bench && cmake --build --preset bench && bench/compare.py

GTK runs under its own Xvfb; Qt on its offscreen platform."""
import argparse
import json
import os
import platform
import subprocess
import sys
from contextlib import contextmanager


@contextmanager
def xvfb():
    """An X server on a free display, for as long as the block runs."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "800x600x24"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        with os.fdopen(read) as f:
            display = f.readline().strip()  # written once the server accepts clients
        if not display:
            raise RuntimeError("Xvfb did not start")
        yield ":" + display
    finally:
        server.terminate()
        server.wait()


def run(program, repetitions, env=None):
    out = subprocess.run([program, "--benchmark_filter=^BM_Composite/", "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True, env=env).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    if not runs or "error_message" in runs[0]:
        raise RuntimeError(f"{program}: no result")
    return runs[0]


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-bench", "bin"))
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()

    rows = []
    ours = os.path.join(args.bin, "kalbrin-bench")
    if not os.path.exists(ours):
        sys.exit(f"{ours} is not built (cmake --preset bench && cmake --build --preset bench)")
    rows.append(run(ours, args.repetitions))
    qt = os.path.join(args.bin, "peer-qt5")
    if os.path.exists(qt):
        rows.append(run(qt, args.repetitions, dict(os.environ, QT_QPA_PLATFORM="offscreen")))
    else:
        print("peer-qt5 is not built (qtbase5-dev, qttools5-dev)", file=sys.stderr)
    gtk = os.path.join(args.bin, "peer-gtk3")
    if os.path.exists(gtk):
        with xvfb() as display:
            rows.append(run(gtk, args.repetitions, dict(os.environ, DISPLAY=display)))
    else:
        print("peer-gtk3 is not built (libgtk-3-dev)", file=sys.stderr)

    print(f"Composite of 100 labels, edits and buttons in a 640x480 root; median of {args.repetitions} runs, CPU time")
    print(f"of the measuring thread. Machine: {machine()}.")
    print()
    print("| Toolkit | From layout (µs) | In code (µs) | Ratio | Heap from layout (KiB) | Heap in code (KiB) |")
    print("|---|---:|---:|---:|---:|---:|")
    for r in rows:
        print(f"| {r['label']} | {r['real_time']:.0f} | {r['baseline_us']:.0f} | {r['ratio']:.2f} "
              f"| {r['bytes_from_layout'] / 1024:.0f} | {r['bytes_in_code'] / 1024:.0f} |")


if __name__ == "__main__":
    main()
