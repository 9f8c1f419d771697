"""Python's csv module on the rows of bench/BenchRows.h: writing the text the engine writes into
memory, into a file and into a ZIP entry (files flushed to the disk, as the engine's are), and
reading that file back with each value converted.
Prints "<Operation>/<rows>/Python <nanoseconds>", one wall-clock run of each."""
import csv
import datetime
import io
import os
import sys
import time
import zipfile

FIRST_DAY = datetime.date(1950, 1, 1)
MASK = (1 << 64) - 1


def shuffled_keys(count):
    keys = list(range(count))
    seed = 88172645463325252
    for i in range(count - 1, 0, -1):
        seed ^= (seed << 13) & MASK
        seed ^= seed >> 7
        seed ^= (seed << 17) & MASK
        j = seed % (i + 1)
        keys[i], keys[j] = keys[j], keys[i]
    return keys


def make_rows(count):
    return [(k, f"Name{k}", (k % 100000) / 100.0, FIRST_DAY + datetime.timedelta(days=k % 20000))
            for k in shuffled_keys(count)]


def write_rows(rows, target):
    """The engine's text: amounts with up to 15 significant digits, dates as yyyy-mm-dd, CR LF."""
    writer = csv.writer(target, lineterminator="\r\n")
    writer.writerow(("Id", "Name", "Amount", "BirthDate"))
    writer.writerows((i, n, f"{a:.15g}", d.isoformat()) for i, n, a, d in rows)


def read_rows(path):
    with open(path, newline="") as f:
        reader = csv.reader(f)
        next(reader)
        return [(int(r[0]), r[1], float(r[2]), datetime.date.fromisoformat(r[3])) for r in reader]


def durable(f):
    """Flushed to the disk before closing, as the engine saves a packet file."""
    f.flush()
    os.fsync(f.fileno())


def wall_ns(work):
    start = time.perf_counter_ns()
    work()
    return time.perf_counter_ns() - start


def measure(count, folder):
    rows = make_rows(count)
    path = os.path.join(folder, f"python-{count}.csv")

    def save_file():
        with open(path, "w", newline="") as f:
            write_rows(rows, f)
            durable(f)

    def save_zip():
        text = io.StringIO()
        write_rows(rows, text)
        with open(os.path.join(folder, "python.zip"), "wb") as f:
            with zipfile.ZipFile(f, "w", zipfile.ZIP_DEFLATED) as z:
                z.writestr(f"python-{count}.csv", text.getvalue())
            durable(f)

    def load_file():
        if len(read_rows(path)) != count:
            sys.exit("rows missing")

    results = {
        "SaveDataPacket": wall_ns(lambda: write_rows(rows, io.StringIO())),
        "SaveToFile": wall_ns(save_file),
        "LoadFromFile": wall_ns(load_file),
        "SaveToZipFile": wall_ns(save_zip),
    }
    for name, ns in results.items():
        print(f"{name}/{count}/Python {ns}", flush=True)


def main():
    folder = sys.argv[1]
    for count in (int(a) for a in sys.argv[2:]):
        measure(count, folder)


if __name__ == "__main__":
    main()
