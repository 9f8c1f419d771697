"""Reads the rounds that bench/run.sh collected and prints one table: each figure of the engine
beside each baseline measured for the same operation and row count, as medians over the rounds.

Input: a folder of files round-<r>.txt, each holding lines "<Operation>/<rows>/<who> <nanoseconds>"
(benchmark programs and peers alike)."""
import statistics
import sys
from collections import defaultdict
from pathlib import Path

# Who measures the engine; every other participant of the same operation and row count is a baseline.
FIGURES = ("Lumo", "LumoWide", "MemoryDataSet", "Variant")

# Ratios the engine is to reach: (operation, figure, baseline) -> highest ratio.
TARGETS = {
    ("ScrollRead", "Lumo", "BufDataset"): 1.0,
    ("ScrollRead", "Lumo", "Handlers"): 3.0,
    ("SortByStringKey", "Lumo", "BufDataset"): 0.5,
    ("SortByStringKey", "LumoWide", "BufDataset"): 0.5,
    ("SortByIntegerKey", "Lumo", "StdSort"): 3.0,
    ("LocateLastRow", "Lumo", "BufDataset"): 1.0,
    ("SaveToFile", "Lumo", "Python"): 0.4,
    ("LoadFromFile", "Lumo", "Python"): 0.8,
    ("DataSetScrollRead", "Lumo", "Reflection"): 2.0,
    ("DataSetScrollRead", "Lumo", "QtModel"): 1.0,
    ("StringListScrollItem", "Lumo", "DirectLines"): 3.0,
    ("ValuesListLoadPacketFile", "Lumo", "StringListLoadFromFile"): 2.0,
}

LEGEND = """\
operation  what is timed, once per round, in wall-clock time:
           ScrollRead: Open and a scroll through every row reading Id, Name, Amount, BirthDate
           AppendPost: Append, four field values and Post for every row
           SortByStringKey / SortByIntegerKey: IndexFieldNames set to Name / Id on an open dataset
           LocateLastRow: Locate of the last row's Id from the first row
           SaveDataPacket / SaveToFile / SaveToZipFile / LoadFromFile: the packet text of every row
           LoadSplitValues / LoadOpenQuotes: LoadFromFile of rows whose names span two lines / whose
           lines each open a quote that no later line closes
           DetailRows: opening a detail dataset of 1 in 1000 rows and reading them
           DataSetScrollRead / DataSetSortByStringProperty: the same over a TLumoDataSet of objects
figure     Lumo: the engine over the rows of the application's vector (names as String), or over
           objects with published properties (DataSet...);
           LumoWide: the engine over names kept as wide-string variants;
           MemoryDataSet, Variant: the platform's in-memory test dataset and variants
baseline   BufDataset: Free Pascal's TBufDataset on its own rows; Python: Python's csv module writing
           the same text / reading it converting each value; Handlers: a loop calling the same
           handlers; StdSort: std::sort of the row indexes by the same integers; WideCompareText:
           std::sort by WideCompareText of the texts in place; Loop: a plain loop over the rows;
           Floor: writing, reading or compressing the file's bytes in one call; OneLine: LoadFromFile of
           the same rows one line each; Plain: the C++ value;
           Reflection / Members: the objects' properties read by name / as members; QtModel: a Qt
           table model reading the same properties of QObjects
N          rows of the operation (1: one operation)
ns/row     median over the rounds of the figure's time, per row; peer ns/row: the same of the baseline
ratio      figure / baseline of the medians (lower is better); range: lowest and highest ratio of
           one round's pair
target     the highest ratio the engine is to reach; met: whether the ratio is at most the target"""


def read_rounds(folder):
    """name -> list of nanoseconds per round, and the rounds per name as dicts."""
    rounds = []
    for path in sorted(Path(folder).glob("round-*.txt")):
        times = {}
        for line in path.read_text().splitlines():
            name, ns = line.rsplit(maxsplit=1)
            times[name] = float(ns)
        rounds.append(times)
    return rounds


def main():
    rounds = read_rounds(sys.argv[1])
    groups = defaultdict(set)  # (operation, rows) -> participants
    for times in rounds:
        for name in times:
            operation, rows, who = name.split("/")
            groups[(operation, int(rows))].add(who)

    def samples(operation, rows, who):
        name = f"{operation}/{rows}/{who}"
        return [times[name] for times in rounds if name in times]

    header = f"{'operation':24} {'figure':13} {'baseline':15} {'N':>8} {'ns/row':>11} {'peer ns/row':>11} {'ratio':>7} {'range':>13} {'target':>6} {'met':>4}"
    print(header)
    print("-" * len(header))
    for (operation, rows), participants in sorted(groups.items()):
        for figure in (w for w in FIGURES if w in participants):
            for baseline in sorted(participants - set(FIGURES)):
                ours, theirs = samples(operation, rows, figure), samples(operation, rows, baseline)
                ratio = statistics.median(ours) / statistics.median(theirs)
                pairs = [times[f"{operation}/{rows}/{figure}"] / times[f"{operation}/{rows}/{baseline}"]
                         for times in rounds
                         if f"{operation}/{rows}/{figure}" in times and f"{operation}/{rows}/{baseline}" in times]
                spread = f"{min(pairs):.2f}-{max(pairs):.2f}" if pairs else "-"
                target = TARGETS.get((operation, figure, baseline))
                met = "-" if target is None else ("yes" if ratio <= target else "no")
                print(f"{operation:24} {figure:13} {baseline:15} {rows:8} {statistics.median(ours) / rows:11.2f} "
                      f"{statistics.median(theirs) / rows:11.2f} {ratio:7.2f} {spread:>13} "
                      f"{'-' if target is None else f'{target:.1f}':>6} {met:>4}")
    print()
    print(f"{len(rounds)} rounds.")
    print(LEGEND)


if __name__ == "__main__":
    main()
