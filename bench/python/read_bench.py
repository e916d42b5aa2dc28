"""The Python package against a regular expression on the same plates, and the memory read_plates
holds (README.md). Usage, in a venv with the package, Polars and pyarrow (scripts/python.sh DIR):

    python read_bench.py PLATES_FILE [ROUNDS [THREADS]]

PLATES_FILE holds one plate a line (cli_bench_plates COUNT --kinds). Polars and read_plates run
on THREADS threads (1): POLARS_MAX_THREADS, set before Polars is imported, and read_plates'
threads=. Each figure is the median of ROUNDS rounds (5), the two sides of a pair taking turns
to go first, after an untimed pass of each."""
import gc
import os
import re
import resource
import statistics
import subprocess
import sys
import time

THREADS = int(sys.argv[3]) if len(sys.argv) > 3 else 1
os.environ["POLARS_MAX_THREADS"] = str(THREADS)
import polars as pl  # noqa: E402

import tavelnor  # noqa: E402

REGEX = ("^[京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤青藏川宁琼使领][A-HJ-NP-Z][A-HJ-NP-Z0-9]{4,5}"
         "[A-HJ-NP-Z0-9挂学警港澳]$")


def timed(work):
    gc.collect()
    wall, cpu = time.perf_counter(), time.process_time()
    result = work()
    return time.perf_counter() - wall, time.process_time() - cpu, result


def pairs(rounds, first, second):
    """Times FIRST and SECOND ROUNDS times each, taking turns to go first; their results too."""
    timings = {first[0]: [], second[0]: []}
    results = {}
    for name, work in (first, second):
        results[name] = work()
    for r in range(rounds):
        for name, work in ((first, second) if r % 2 == 0 else (second, first)):
            wall, cpu, _ = timed(work)
            timings[name].append((wall, cpu))
    return timings, results


def median(timings, which):
    return statistics.median(t[which] for t in timings)


def ratio(timings, a, b):
    return statistics.median(x[0] / y[0] for x, y in zip(timings[a], timings[b]))


def peak_beyond_output(path, keep):
    """The peak resident memory of read_plates over the column beyond what was there before it and
    the answers kept, from a process of its own (peak_child below): MiB of the peak, of the
    answers' buffers, and of the difference."""
    child = subprocess.run([sys.executable, __file__, "--peak", path, str(THREADS), keep], capture_output=True,
                           text=True, check=True)
    return [float(x) for x in child.stdout.split()]


def peak_child(path, keep):
    """Reads the column, resets the kernel's high-water mark of resident memory (clear_refs 5),
    then takes read_plates' answers through pyarrow, KEEP "chunk" dropping each chunk once read
    (a consumer that writes them out), "all" keeping them (pa.table), and prints the peak above
    the start, the largest chunk's buffers (or all of them) and the difference in MiB. Memory
    that C++ holds is seen: tracemalloc would see only Python's."""
    import pyarrow as pa

    column = read_column(path)
    gc.collect()

    def status(field):
        with open("/proc/self/status", encoding="ascii") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
        raise KeyError(field)

    with open("/proc/self/clear_refs", "w", encoding="ascii") as f:
        f.write("5")
    start = status("VmRSS")
    output = rows = 0
    kept = []
    reader = pa.RecordBatchReader.from_stream(tavelnor.read_plates(column, threads=THREADS))
    for chunk in reader:
        size = chunk.get_total_buffer_size()
        output = output + size if keep == "all" else max(output, size)
        rows += chunk.num_rows
        if keep == "all":
            kept.append(chunk)
        del chunk
    del reader
    peak = status("VmHWM") - start
    assert rows == len(column), (rows, len(column))
    mib = 1 << 20
    print(f"{peak / mib:.1f} {output / mib:.1f} {(peak - output) / mib:.1f}")


def read_column(path):
    with open(path, encoding="utf-8") as f:
        return pl.Series("plate", f.read().splitlines())


def main():
    path = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    column = read_column(path)
    plates = column.to_list()
    rx = re.compile(REGEX)
    loadavg = os.getloadavg()

    columns, column_results = pairs(
        rounds,
        ("read_plates", lambda: pl.from_arrow(tavelnor.read_plates(column, threads=THREADS))),
        ("str.contains", lambda: column.str.contains(REGEX)))
    calls, call_results = pairs(
        rounds,
        ("read_plate", lambda: [tavelnor.read_plate(p) for p in plates]),
        ("fullmatch", lambda: [rx.fullmatch(p) for p in plates]))
    valid = sum(r.valid for r in call_results["read_plate"])
    yes = sum(m is not None for m in call_results["fullmatch"])
    assert column_results["str.contains"].sum() == yes, "Polars and re agree on the expression"
    assert len(column_results["read_plates"]) == len(plates)

    streamed = [peak_beyond_output(path, "chunk") for _ in range(rounds)]
    kept = [peak_beyond_output(path, "all") for _ in range(rounds)]

    print(f"plates: {len(plates)}; read_plate valid {valid}, the expression said yes to {yes}")
    print(f"{rounds} rounds, each pair in turn; Python {sys.version.split()[0]}, tavelnor {tavelnor.__version__}, "
          f"Polars {pl.__version__} on {pl.thread_pool_size()} thread(s), read_plates on {THREADS}; load average "
          f"{' '.join(f'{x:.2f}' for x in loadavg)} before, {' '.join(f'{x:.2f}' for x in os.getloadavg())} after")
    print(f"{'':40}{'wall s':>9}{'cpu s':>9}{'ns each':>9}")
    rows = ((columns, "read_plates", "pl.from_arrow(read_plates(column))"),
            (columns, "str.contains", "column.str.contains(regex)"),
            (calls, "read_plate", "[read_plate(p) for p in plates]"),
            (calls, "fullmatch", "[rx.fullmatch(p) for p in plates]"))
    for timings, name, shown in rows:
        wall = median(timings[name], 0)
        print(f"{shown:40}{wall:9.3f}{median(timings[name], 1):9.3f}{wall / len(plates) * 1e9:9.0f}")
    for timings, a, b in ((columns, "read_plates", "str.contains"), (calls, "read_plate", "fullmatch")):
        print(f"{a} / {b}, each round (wall, cpu): " + ", ".join(
            f"{x[0] / y[0]:.2f} {x[1] / y[1]:.2f}" for x, y in zip(timings[a], timings[b])))
    print(f"{'read_plates / str.contains, by round':40}{ratio(columns, 'read_plates', 'str.contains'):9.2f}"
          "   (target: at most 2)")
    print(f"{'read_plate / fullmatch, by round':40}{ratio(calls, 'read_plate', 'fullmatch'):9.2f}"
          "   (target: at most 2)")
    for peaks, what in ((streamed, "each chunk dropped once read"), (kept, "every chunk kept (pa.table)")):
        print(f"read_plates' peak beyond its answers, {what}: {statistics.median(p[2] for p in peaks):.1f} MiB"
              f" (median; peak {statistics.median(p[0] for p in peaks):.1f}, answers {max(p[1] for p in peaks):.1f};"
              " target: at most 64)")
    print(f"this process's peak resident memory: {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.0f} MiB")


if __name__ == "__main__":
    if sys.argv[1] == "--peak":
        peak_child(sys.argv[2], sys.argv[4])
    else:
        main()
