#!/usr/bin/env python3
"""Whole-program mutation run of the console programs and of `ormandel`.

Makes a small, fast base data set from examples/simulation (the simulator writes
the data files, the analysis settings are cut to a few hundred iterations), then
repeatedly copies it, damages one file in one way and runs the program that
reads it with a timeout. Besides Tamsell and Brackwen on their inputs, the
cases run `ormandel report` on a finished run with one damaged result file,
and `ormandel import-rqtl` on two small R/qtl csv crosses with one damaged;
when the import ends with status 0, Tamsell runs (batch mode, short run
lengths) on the folder it wrote, which it must accept. Every run is classified:

  ok       exit 0 and no inf or nan in any file it wrote
  fatal    exit 1 with a message (a clean refusal of the input)
  crash    any other exit status, a signal or a sanitizer report
  long     still running when the timeout ran out, but sampling on: the
           engine's progress line (--progress) kept reporting later sweeps
           up to the end (damaged settings may ask for a long run: huge
           iteration counts are valid input)
  hang     still running when the timeout ran out, and no sign of progress
  nonfinite exit 0 but a result file holds inf or nan (the report: its
           summary.json is not valid JSON or holds NaN or Infinity)
  refused  the import ended with status 0 but the engine refused its folder

Anything but ok, fatal and long fails the run (exit status 1); each failing
case is kept in OUT/failures/NNNN with the damaged files and a note of what
was done. The choice of damages is a pure function of --seed; how many runs
fit the budget depends on the machine.

usage: tools/mutate.py --bin build/bin [--seconds 60] [--seed 1] [--out out/mutate]
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ANALYSIS_FILES = ["multAl_in.txt", "pedigree.txt", "genome.txt", "f1.txt", "markers.txt",
                  "pheno.txt"]
SIMULATION_FILES = ["simuAl_in.txt", "pedigree.txt"]
CSV_FILES = ["ab.csv", "ac.csv"]
IMPORT_ARGS = ["--cross", "f2", "--out", "imported", "ab.csv:0:1", "ac.csv:0:2"]
RESULT_PATTERN = re.compile(r"^(acceptRate|qtI100_|qtlVar_|mix_|MCerr_).*\.txt$")
SIM_OUTPUTS = ["genome.txt", "f1.txt", "markers.txt", "pheno.txt", "logAV.txt", "logPAV.txt",
               "logErr.txt"]
NONFINITE = re.compile(rb"(?i)(?<![a-z])(nan|inf)(?![a-z])")
# The engine's progress line on standard error (see engine/run/progress.h).
PROGRESS = re.compile(rb"meta-run (\d+) of \d+, analysis (\d+) of \d+ \(aType \d\), "
                      rb"iteration (\d+) of")
# The engine writes a progress line at least every PROGRESS_INTERVAL seconds
# while it samples; a run still sampling has written one within twice that.
PROGRESS_INTERVAL = 5.0
SANITIZER = re.compile(rb"(AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|"
                       rb"LeakSanitizer)")

SPECIAL_VALUES = ["0", "-1", "1e300", "-1e300", "1e7", "2147483647", "-2147483648",
                  "4294967296", "nan", "inf", "-inf", "0.0000001", "1e-320", "x", "",
                  "99999999999999999999", "-0", "3.5", "1,5", "\x01\xff"]


def set_entry(text, label, value):
    """Replaces the value after a settings label (the rest of its line)."""
    out = []
    for line in text.splitlines(keepends=True):
        if line.split()[:1] == [label]:
            end = "\n" if line.endswith("\n") else ""
            line = line.split()[0].ljust(41) + value + end
        out.append(line)
    return "".join(out)


def make_base(bin_dir, base):
    """The simulated example with short runs and every result file switched on."""
    if os.path.exists(base):
        shutil.rmtree(base)
    os.makedirs(base)
    sim = os.path.join(ROOT, "examples", "simulation")
    for name in os.listdir(sim):
        shutil.copy(os.path.join(sim, name), base)
    subprocess.run([os.path.join(bin_dir, "Brackwen")], cwd=base, input=b"y\n",
                   stdout=subprocess.DEVNULL, check=True, timeout=60)
    path = os.path.join(base, "multAl_in.txt")
    with open(path) as f:
        text = f.read()
    for label, value in [("Number_of_burnIn_iterations", "20"),
                         ("Number_of_total_iterations", "200"),
                         ("Number_Of_iterations_per_Save", "1"),
                         ("Save_Markov_chain_values->MixFile(y/n)", "y"),
                         ("Save_100th_MCMC_means->MCerrFile(y/n)", "y"),
                         ("Type_of_analysis_(e_g___1_1_0)", "1  1  1")]:
        text = set_entry(text, label, value)
    with open(path, "w") as f:
        f.write(text)


def make_run_base(bin_dir, base, run_base):
    """The base analysed once: a finished run for the report cases."""
    if os.path.exists(run_base):
        shutil.rmtree(run_base)
    shutil.copytree(base, run_base)
    subprocess.run([os.path.join(bin_dir, "Tamsell"), "-y", run_base],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=120)


def make_csv_base(csv_base):
    """Two small F2 crosses in R/qtl's csv layout (a trait, two chromosomes
    of three markers with a map row), fixed by a seed of their own."""
    if os.path.exists(csv_base):
        shutil.rmtree(csv_base)
    os.makedirs(csv_base)
    rng = random.Random(7)
    markers = ["m1", "m2", "m3", "m4", "m5", "m6"]
    for name in CSV_FILES:
        rows = ["yield," + ",".join(markers), "," + ",".join(["1"] * 3 + ["2"] * 3),
                ",0,20.5,41,0,15,30.25"]
        for _ in range(30):
            genos = [rng.choice("AHB") if rng.random() > 0.05 else "-" for _ in markers]
            rows.append(f"{rng.gauss(10, 1):.3f}," + ",".join(genos))
        with open(os.path.join(csv_base, name), "w") as f:
            f.write("\n".join(rows) + "\n")


def tokens_of(data):
    return [m.span() for m in re.finditer(rb"\S+", data)]


def mutate_bytes(rng, data):
    """One damage to the text of a file; returns (new bytes, description)."""
    lines = data.splitlines(keepends=True)
    kind = rng.choice(["truncate", "delete-line", "duplicate-line", "swap-tokens", "value",
                       "value", "value", "cr", "crlf", "empty", "long-token", "binary"])
    if kind == "truncate":
        cut = rng.randrange(len(data) + 1)
        return data[:cut], f"truncate at byte {cut}"
    if kind in ("delete-line", "duplicate-line") and lines:
        i = rng.randrange(len(lines))
        if kind == "delete-line":
            return b"".join(lines[:i] + lines[i + 1:]), f"delete line {i + 1}"
        return b"".join(lines[:i + 1] + lines[i:]), f"duplicate line {i + 1}"
    spans = tokens_of(data)
    if kind == "swap-tokens" and len(spans) > 1:
        a, b = sorted(rng.sample(range(len(spans)), 2))
        (a0, a1), (b0, b1) = spans[a], spans[b]
        out = data[:a0] + data[b0:b1] + data[a1:b0] + data[a0:a1] + data[b1:]
        return out, f"swap tokens {a + 1} and {b + 1}"
    if kind in ("value", "long-token", "binary") and spans:
        i = rng.randrange(len(spans))
        s0, s1 = spans[i]
        if kind == "value":
            new = rng.choice(SPECIAL_VALUES).encode("latin-1")
        elif kind == "long-token":
            new = b"9" * rng.choice([50, 1000, 200000])
        else:
            new = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 12)))
        return data[:s0] + new + data[s1:], f"token {i + 1} -> {new[:40]!r}"
    if kind == "cr":
        return data.replace(b"\n", b"\r"), "lone CR line ends"
    if kind == "crlf":
        return data.replace(b"\n", b"\r\n"), "CRLF line ends"
    return b"", "empty file"


def damage(rng, folder, files):
    """Damages one input file of the folder; returns the description."""
    name = rng.choice(files)
    path = os.path.join(folder, name)
    roll = rng.random()
    if roll < 0.04:
        os.remove(path)
        os.mkdir(path)
        return f"{name}: replaced by a folder"
    if roll < 0.07:
        os.remove(path)
        os.symlink("/dev/zero", path)
        return f"{name}: replaced by /dev/zero"
    if roll < 0.09:
        os.remove(path)
        return f"{name}: removed"
    with open(path, "rb") as f:
        data = f.read()
    steps = []
    for _ in range(1 if rng.random() < 0.8 else rng.randrange(2, 5)):
        data, what = mutate_bytes(rng, data)
        steps.append(what)
    with open(path, "wb") as f:
        f.write(data)
    return f"{name}: " + "; ".join(steps)


def nonfinite_outputs(folder, program):
    bad = []
    for name in sorted(os.listdir(folder)):
        wanted = RESULT_PATTERN.match(name) if program == "Tamsell" else name in SIM_OUTPUTS
        path = os.path.join(folder, name)
        if wanted and os.path.isfile(path):
            with open(path, "rb") as f:
                if NONFINITE.search(f.read()):
                    bad.append(name)
    return bad


def still_sampling(err, quiet_for):
    """True when the progress lines show sweeps still advancing at the end:
    at least two lines, the last one later in the run than the one before,
    and the last written less than two intervals ago."""
    marks = [tuple(int(g) for g in m.groups()) for m in PROGRESS.finditer(err)]
    return (len(marks) >= 2 and marks[-1] > marks[-2]
            and quiet_for < 2 * PROGRESS_INTERVAL + 1)


def report_outcome(folder):
    """nonfinite when the report's summary.json is not valid JSON or holds
    NaN or Infinity (which Python's reader would let through)."""
    def refuse(word):
        raise ValueError(word)
    try:
        with open(os.path.join(folder, "report", "summary.json")) as f:
            json.load(f, parse_constant=refuse)
    except (OSError, ValueError) as e:
        return "nonfinite", f"summary.json: {e}"[:200]
    return "ok", ""


def shorten_imported(folder):
    path = os.path.join(folder, "multAl_in.txt")
    with open(path) as f:
        text = f.read()
    for label, value in [("Number_of_burnIn_iterations", "20"),
                         ("Number_of_total_iterations", "200"),
                         ("Number_Of_iterations_per_Save", "1")]:
        text = set_entry(text, label, value)
    with open(path, "w") as f:
        f.write(text)


def run_case(bin_dir, program, folder, timeout):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
    # The engine reports its sweeps on standard error; that tells a long run
    # from a hang. Standard output is the same as without the option.
    if program == "report":
        args = [os.path.join(bin_dir, "ormandel"), "report", "."]
    elif program == "import":
        args = [os.path.join(bin_dir, "ormandel"), "import-rqtl"] + IMPORT_ARGS
    elif program == "imported":
        args = [os.path.join(bin_dir, "Tamsell"), "-y", "--progress", "imported"]
    else:
        args = [os.path.join(bin_dir, program)] + (["--progress"] if program == "Tamsell" else [])
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(args, cwd=folder, stdin=subprocess.PIPE, stdout=out, stderr=err,
                                env=env)
        try:
            proc.stdin.write(b"y\ny\ny\ny\n")
            proc.stdin.close()
        except BrokenPipeError:
            pass
        start = time.monotonic()
        err_size, err_changed = 0, start
        while proc.poll() is None:
            now = time.monotonic()
            size = os.fstat(err.fileno()).st_size
            if size != err_size:
                err_size, err_changed = size, now
            if now - start >= timeout:
                proc.kill()
                proc.wait()
                err.seek(0)
                if still_sampling(err.read(), now - err_changed):
                    return "long", ""
                return "hang", ""
            time.sleep(0.05)
        out.seek(0)
        err.seek(0)
        text = out.read() + err.read()
    if proc.returncode == 0:
        if program == "report":
            return report_outcome(folder)
        if program == "import":
            shorten_imported(os.path.join(folder, "imported"))
            kind, detail = run_case(bin_dir, "imported", folder, timeout)
            if kind == "fatal":
                tail = text.decode("latin-1")[-300:].replace("\n", " | ")
                return "refused", tail
            return kind, detail
        if program == "imported":
            bad = nonfinite_outputs(os.path.join(folder, "imported"), "Tamsell")
        else:
            bad = nonfinite_outputs(folder, program)
        return ("nonfinite", "inf/nan in " + ", ".join(bad)) if bad else ("ok", "")
    if proc.returncode == 1 and not SANITIZER.search(text):
        return "fatal", ""
    tail = text.decode("latin-1")[-400:].replace("\n", " | ")
    return "crash", f"exit {proc.returncode}: {tail}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", required=True, help="folder holding Tamsell and Brackwen")
    ap.add_argument("--seconds", type=float, default=60, help="time budget")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=20,
                    help="seconds per program run (at least 15: a long run is told from a hang "
                         "by progress lines written every 5 seconds)")
    ap.add_argument("--out", default=os.path.join(ROOT, "out", "mutate"))
    args = ap.parse_args()
    if args.timeout < 15:
        ap.error("--timeout must be at least 15 seconds")
    bin_dir = os.path.abspath(args.bin)

    base = os.path.join(args.out, "base")
    make_base(bin_dir, base)
    run_base = os.path.join(args.out, "base-run")
    make_run_base(bin_dir, base, run_base)
    result_files = sorted(n for n in os.listdir(run_base) if RESULT_PATTERN.match(n))
    csv_base = os.path.join(args.out, "base-csv")
    make_csv_base(csv_base)
    rng = random.Random(args.seed)
    counts = {k: 0 for k in ("ok", "fatal", "long", "crash", "hang", "nonfinite", "refused")}
    failures = os.path.join(args.out, "failures")
    shutil.rmtree(failures, ignore_errors=True)
    work = os.path.join(args.out, "work")
    per_program = {}
    start = time.monotonic()
    case = 0
    while time.monotonic() - start < args.seconds:
        case += 1
        program = rng.choices(["Tamsell", "Brackwen", "report", "import"], [5, 2, 3, 2])[0]
        files = {"Tamsell": ANALYSIS_FILES, "Brackwen": SIMULATION_FILES,
                 "report": result_files, "import": CSV_FILES}[program]
        source = {"report": run_base, "import": csv_base}.get(program, base)
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(source, work, symlinks=True)
        what = damage(rng, work, files)
        kind, detail = run_case(bin_dir, program, work, args.timeout)
        counts[kind] += 1
        per_program.setdefault(program, {}).setdefault(kind, 0)
        per_program[program][kind] += 1
        if kind not in ("ok", "fatal", "long"):
            keep = os.path.join(failures, f"{case:04d}")
            shutil.copytree(work, keep, symlinks=True)
            with open(os.path.join(keep, "CASE.txt"), "w") as f:
                f.write(f"{program}: {what}\n{kind}: {detail}\n")
            print(f"case {case}: {program} {kind}: {what} {detail}"[:600], flush=True)
    shutil.rmtree(work, ignore_errors=True)
    print(f"mutation runs: {case} "
          + ", ".join(f"{k} {v}" for k, v in counts.items()))
    for program, kinds in sorted(per_program.items()):
        print(f"  {program}: " + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())))
    failed = counts["crash"] + counts["hang"] + counts["nonfinite"] + counts["refused"]
    if failed:
        print(f"{failed} failing cases kept in {failures}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
