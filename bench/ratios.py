"""Pairs each Figure/x benchmark with its Baseline/x and prints the ratio of their times."""
import csv
import sys
from pathlib import Path


def read_results(csv_path, peers_path):
    times = {}
    with open(csv_path, newline="") as f:
        for row in csv.reader(f):
            if len(row) > 3 and row[0] != "name":
                times[row[0].strip('"')] = float(row[3])  # cpu_time in ns
    peers = Path(peers_path)
    if peers.exists():
        for line in peers.read_text().splitlines():
            name, ns = line.rsplit(maxsplit=1)
            times[name] = float(ns)
    return times


def main():
    times = read_results(sys.argv[1], sys.argv[2])
    print(f"{'figure':50} {'ns':>12} {'baseline ns':>12} {'ratio':>8}")
    for name, ns in sorted(times.items()):
        if not name.startswith("Figure/"):
            continue
        suffix = name[len("Figure/"):]
        base = times.get("Baseline/" + suffix)
        ratio = f"{ns / base:8.2f}" if base else "       -"
        print(f"{suffix:50} {ns:12.1f} {base or 0:12.1f} {ratio}")


if __name__ == "__main__":
    main()
