#!/usr/bin/python3
"""The least any PDF writer pays for a PDF's page text: its content streams
deflated again at zlib's fastest level, on every core of the machine.

    bench/report/pdf_content_floor.py FILE.pdf [RUNS]

Reads the FILE's Flate streams, keeps those that show text (the pages' content
and the shared page parts), and times compressing them again, one stream per
task, on as many threads as the machine has cores (zlib lets go of the
interpreter while it works). Prints the streams, their bytes, and the best
wall seconds of RUNS (default 5) at level 1, and on one thread for comparison.
"""
import os
import re
import sys
import time
import zlib
from concurrent.futures import ThreadPoolExecutor


def content_streams(pdf):
    streams = []
    for match in re.finditer(rb"stream\r?\n", pdf):
        end = pdf.find(b"endstream", match.end())
        if end < 0:
            break
        try:
            data = zlib.decompressobj().decompress(pdf[match.end():end])
        except zlib.error:
            continue  # not deflated, or not a stream's start
        if b"Tj" in data or b"TJ" in data:
            streams.append(data)
    return streams


def best_seconds(streams, threads, runs):
    best = None
    with ThreadPoolExecutor(max_workers=threads) as pool:
        for _ in range(runs):
            start = time.perf_counter()
            list(pool.map(lambda s: zlib.compress(s, 1), streams))
            seconds = time.perf_counter() - start
            best = seconds if best is None else min(best, seconds)
    return best


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: pdf_content_floor.py FILE.pdf [RUNS]")
    with open(sys.argv[1], "rb") as f:
        streams = content_streams(f.read())
    if not streams:
        sys.exit(f"{sys.argv[1]}: no deflated page text found")
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    cores = os.cpu_count() or 1
    total = sum(len(s) for s in streams)
    print(f"{len(streams)} text streams, {total} bytes of page text")
    print(f"zlib level 1 on {cores} threads: {best_seconds(streams, cores, runs):.3f} s (best of {runs})")
    print(f"zlib level 1 on 1 thread:  {best_seconds(streams, 1, runs):.3f} s (best of {runs})")


if __name__ == "__main__":
    main()
