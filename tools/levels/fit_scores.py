#!/usr/bin/env python3
"""Sets each generated level's score bar from the solver's games, so that
three stars are within reach and take skill: the bar (MaxScore) is made so
that the solver's median score over the seeds passes the third threshold
(90 % of the bar) by a little, at SOLVER_SHARE of the bar.

Usage: fit_scores.py [--seeds K] [--jobs J]
Runs lumo-tool level check-all with --json, writes tools/levels/scores.json
(stage -> MaxScore; reward stages as "R1" ...), then run make_levels.py to
write the maps and check-all again to see the stars. The hand-drawn stages
keep their own bars."""
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TOOL = os.path.join(ROOT, "build", "release", "tools", "lumo-tool")
SOLVER_SHARE = 0.93
sys.path.insert(0, HERE)
from make_levels import HAND_DRAWN  # noqa: E402


def main(argv):
    seeds = argv[argv.index("--seeds") + 1] if "--seeds" in argv else "10"
    jobs = argv[argv.index("--jobs") + 1] if "--jobs" in argv else str(os.cpu_count() or 2)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "check.json")
        subprocess.run([TOOL, "level", "check-all", "--seeds", seeds, "--jobs", jobs, "--json", out],
                       stdout=subprocess.DEVNULL, check=False)
        with open(out) as f:
            report = json.load(f)
    fitted = {"_about": "MaxScore of each generated level, fitted to the solver's median score by fit_scores.py"}
    for level in report["levels"]:
        key = level["stage"]
        if not level["reward"] and level["number"] in HAND_DRAWN:
            continue
        median = level["medianScore"]
        if not level["proven"] or median <= 0:
            print("level %s is not proven: its bar is left to the estimate" % key)
            continue
        fitted[key] = max(1000, int(math.ceil(median / SOLVER_SHARE / 100.0)) * 100)
    with open(os.path.join(HERE, "scores.json"), "w") as f:
        json.dump(fitted, f, indent=1, sort_keys=True)
        f.write("\n")
    print("fitted %d levels" % (len(fitted) - 1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
