#!/usr/bin/env python3
"""Gives the stages the built-in player never wins a few more moves.

For every stage (of --from..--to) that the built-in player wins on none of
--seeds seeds, tries the brief's moves plus 4, 8 and 12 and keeps the first
that it wins at least once, as {"moves": N} in tools/levels/overrides.json;
then writes the maps again. A stage it still never wins is listed at the end
and left as the brief makes it (look at it by hand, or with the solver).
An override someone wrote by hand (any field besides "moves", or a "_note")
is never touched.

Usage: tools/levels/tune_moves.py [--tool PATH] [--seeds N] [--from A] [--to B]
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OVERRIDES = os.path.join(HERE, "overrides.json")
STEPS = (4, 8, 12)


def wins(tool, stage, seeds):
    def one(seed):
        out = subprocess.run([tool, "play", str(stage), "--bot", "--seed", str(seed)], capture_output=True, text=True)
        try:
            return json.loads(out.stdout).get("result") == "won"
        except ValueError:
            return False
    with ThreadPoolExecutor(max_workers=8) as pool:
        return sum(pool.map(one, range(1, seeds + 1)))


def generate():
    subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True, capture_output=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", default=os.path.join(ROOT, "build/release/tools/lumo-tool"))
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--from", dest="first", type=int, default=11)
    ap.add_argument("--to", dest="last", type=int, default=380)
    a = ap.parse_args()
    sys.path.insert(0, HERE)
    import make_levels
    over = json.load(open(OVERRIDES)) if os.path.exists(OVERRIDES) else {}
    generate()
    stuck = []
    for stage in range(a.first, a.last + 1):
        if stage in make_levels.HAND_DRAWN:
            continue
        key = str(stage)
        mine = over.get(key, {})
        if set(mine) - {"moves"}:
            continue  # tuned by hand
        if wins(a.tool, stage, a.seeds):
            continue
        over.pop(key, None)
        make_levels.OVERRIDES = {k: v for k, v in over.items() if not k.startswith("_")}
        base = make_levels.plan_stage(stage)[0][0].moves
        found = False
        for step in STEPS:
            over[key] = {"moves": base + step}
            with open(OVERRIDES, "w") as f:
                json.dump(over, f, indent=1, sort_keys=True)
                f.write("\n")
            generate()
            if wins(a.tool, stage, a.seeds):
                found = True
                print("stage %d: %d moves (brief %d)" % (stage, base + step, base))
                break
        if not found:
            over.pop(key, None)
            with open(OVERRIDES, "w") as f:
                json.dump(over, f, indent=1, sort_keys=True)
                f.write("\n")
            generate()
            stuck.append(stage)
    if stuck:
        print("never won, even with %d more moves: %s" % (STEPS[-1], " ".join(map(str, stuck))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
