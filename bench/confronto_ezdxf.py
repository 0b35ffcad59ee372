#!/usr/bin/python3
"""The DXF reader against ezdxf's streaming reader on the benchmark's plan, side by side.

    confronto_ezdxf.py [--volte N] [--file PIANTA] LETTORE [LETTORE ...]

Each LETTORE is a bench_dxf_processo program (for example the one of a build before a change
and the one after it). The plan is written by the first one when the file is missing. In each
of N rounds (5 by default) every reader and then ezdxf read the whole plan, each as a process of
its own; the medians are printed: the process's time, the reading's time inside the process
and its speed, and how many times faster than ezdxf each reader is, as a process and as a
reading. ezdxf's reading is its iterdxf.single_pass_modelspace over the file, every entity
of the model space built once; its time inside the process leaves out Python's start.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

EZDXF = r"""
import sys, time
from ezdxf.addons import iterdxf
inizio = time.perf_counter()
n = 0
with open(sys.argv[1], "rb") as f:
    for _ in iterdxf.single_pass_modelspace(f):
        n += 1
print("entita", n, "ms", (time.perf_counter() - inizio) * 1000)
"""


def processo(comando):
    inizio = time.perf_counter()
    uscita = subprocess.run(comando, check=True, capture_output=True, text=True).stdout
    totale = (time.perf_counter() - inizio) * 1000
    campi = uscita.split()
    return totale, float(campi[campi.index("ms") + 1])


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--volte", type=int, default=5)
    a.add_argument("--file", default=os.path.join(tempfile.gettempdir(),
                                                  "talvo_bench_pianta.dxf"))
    a.add_argument("lettori", nargs="+")
    arg = a.parse_args()
    if not os.path.exists(arg.file):
        subprocess.run([arg.lettori[0], "--genera", arg.file], check=True)
    mb = os.path.getsize(arg.file) / 1e6
    nomi = arg.lettori + ["ezdxf"]
    misure = {n: [] for n in nomi}
    with open(arg.file, "rb") as f:
        f.read()  # in the page cache for everyone
    for giro in range(arg.volte):
        for n in nomi:
            comando = ([sys.executable, "-c", EZDXF, arg.file] if n == "ezdxf"
                       else [n, arg.file])
            misure[n].append(processo(comando))
        print(f"giro {giro + 1} di {arg.volte}", file=sys.stderr)
    mediane = {n: (statistics.median(p for p, _ in m), statistics.median(l for _, l in m))
               for n, m in misure.items()}
    ez_p, ez_l = mediane["ezdxf"]
    print(f"{arg.file}: {mb:.1f} MB, mediane di {arg.volte}")
    for n in nomi:
        p, l = mediane[n]
        print(f"{n}\n  processo {p:9.1f} ms   lettura {l:9.1f} ms   {mb / l * 1000:7.1f} MB/s"
              f"   volte ezdxf: processo {ez_p / p:6.1f}, lettura {ez_l / l:6.1f}")


if __name__ == "__main__":
    main()
