"""Python's csv module on the rows of LumoPacketBench: writing them into memory, into a file and into
a ZIP entry, and reading the file back with each value converted. Prints "Baseline/<name> <ns>"."""
import csv
import datetime
import io
import os
import statistics
import sys
import tempfile
import time
import zipfile

FIRST_DAY = datetime.date(2020, 1, 1)


def make_rows(count):
    return [(i + 1, f"Name {i}", (i % 100000) / 100.0, FIRST_DAY + datetime.timedelta(days=i % 3650))
            for i in range(count)]


def write_rows(rows, target):
    writer = csv.writer(target)
    writer.writerow(("Id", "Name", "Amount", "Day"))
    writer.writerows(rows)


def read_rows(path):
    with open(path, newline="") as f:
        reader = csv.reader(f)
        next(reader)
        return [(int(r[0]), r[1], float(r[2]), datetime.date.fromisoformat(r[3])) for r in reader]


def cpu_ns(work, repeats):
    """The median CPU time of a few runs, as the benchmark programs report CPU time."""
    times = []
    for _ in range(repeats):
        start = time.process_time_ns()
        work()
        times.append(time.process_time_ns() - start)
    return int(statistics.median(times))


def measure(count, folder):
    rows = make_rows(count)
    path = os.path.join(folder, "rows.csv")
    repeats = 3 if count <= 100000 else 1

    def save_file():
        with open(path, "w", newline="") as f:
            write_rows(rows, f)

    def save_zip():
        text = io.StringIO()
        write_rows(rows, text)
        with zipfile.ZipFile(os.path.join(folder, "rows.zip"), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("rows.csv", text.getvalue())

    results = {
        "SaveDataPacket": cpu_ns(lambda: write_rows(rows, io.StringIO()), repeats),
        "SaveToFile": cpu_ns(save_file, repeats),
        "LoadFromFile": cpu_ns(lambda: read_rows(path), repeats),
        "SaveToZipFile": cpu_ns(save_zip, repeats),
    }
    for name, ns in results.items():
        print(f"Baseline/{name}/{count}/Python {ns}")


def main():
    counts = [int(a) for a in sys.argv[1:]] or [100000, 1000000]
    with tempfile.TemporaryDirectory() as folder:
        for count in counts:
            measure(count, folder)


if __name__ == "__main__":
    main()
