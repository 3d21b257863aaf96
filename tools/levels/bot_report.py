#!/usr/bin/env python3
"""Plays every stage with the built-in player on several seeds and prints,
per stage, the games won and the stars of the won games, then the worlds'
totals. A quick look at a brief's change; the solver's
`lumo-tool level check-all` is the real proof once it exists.

Usage: tools/levels/bot_report.py [--tool PATH] [--seeds N] [--from A] [--to B] [--rewards]
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORLD_LAST = [60, 118, 175, 219, 250, 300, 380]


def play(tool, stage, seed, reward):
    cmd = [tool, "play", str(stage), "--bot", "--seed", str(seed)] + (["--reward"] if reward else [])
    out = subprocess.run(cmd, capture_output=True, text=True)
    try:
        d = json.loads(out.stdout)
    except ValueError:
        return ("error", 0, out.stderr.strip()[:200])
    return (d.get("result"), d.get("stars", 0), "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", default=os.path.join(ROOT, "build/release/tools/lumo-tool"))
    ap.add_argument("--seeds", type=int, default=6)
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=380)
    ap.add_argument("--rewards", action="store_true")
    ap.add_argument("--json", action="store_true", help="one JSON object per stage")
    a = ap.parse_args()
    stages = [("R%d" % n, n, True) for n in range(1, 13)] if a.rewards else \
             [(str(s), s, False) for s in range(a.first, a.last + 1)]
    jobs = [(name, s, r, seed) for name, s, r in stages for seed in range(1, a.seeds + 1)]
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda j: (j, play(a.tool, j[1], j[3], j[2])), jobs))
    per = {}
    for (name, s, r, seed), res in results:
        per.setdefault((name, s), []).append(res)
    worlds = {}
    for (name, s), games in per.items():
        won = [g for g in games if g[0] == "won"]
        stars = sum(g[1] for g in won) / len(won) if won else 0.0
        errors = [g[2] for g in games if g[0] == "error"]
        if a.json:
            print(json.dumps({"stage": name, "won": len(won), "games": len(games), "stars": round(stars, 2)}))
        else:
            print("%5s  won %d/%d  stars %.1f%s" % (name, len(won), len(games), stars,
                                                   ("  ERROR " + errors[0]) if errors else ""))
        w = 0 if name.startswith("R") else next(i for i, last in enumerate(WORLD_LAST) if s <= last) + 1
        t = worlds.setdefault(w, [0, 0, 0])
        t[0] += len(won)
        t[1] += len(games)
        t[2] += sum(1 for g in games if g[0] == "won") and 1
    if not a.json:
        for w, (won, games, any_won) in sorted(worlds.items()):
            label = "rewards" if w == 0 else "world %d" % w
            print("%s: won %d of %d games (%.0f%%)" % (label, won, games, 100.0 * won / games))
    return 0


if __name__ == "__main__":
    sys.exit(main())
