#!/usr/bin/env python3
"""The balance run's driver (scripts/balance installs, builds and calls it).

Plays levels 1..LEVELS headless with three kinds of player, SEEDS times each, JOBS games at
once, and writes balance.csv (one row per level and player) and balance.png (the chart).

- autoplayer: one fresh game per level (--level N --autoplay), no upgrades;
- autoplayer+shop: one game per seed from level 1 on with --autoplay-shop, so each level is met
  with what the wins before it bought; a level's row is its first try (a loss is retried by the
  autoplayer and counted once, as a loss);
- newcomers: each newcomer plan (tests/data/input/newcomer-*.json) on a fresh game per level.

A level plays alike whatever --seed is (each level reseeds from its own data), so the seeds
vary the players: seed 1 plays the plans as shipped, every other seed shifts a plan's start by
up to 2 s and stretches its drags by up to 20 %. The autoplayer's runs are the same on every
seed and are played once.
"""

import argparse
import concurrent.futures
import csv
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SUMMARY = re.compile(
    r"level (\d+) (won|lost) after ([0-9.]+) s: (\d+) enem(?:y|ies) killed, (\d+) archers? left, wall ([0-9]+)/([0-9]+)")
# Longest a level is given before it counts as neither won nor lost (game seconds).
LEVEL_SECONDS = 600.0
PLAYERS = ("autoplayer", "autoplayer+shop", "newcomers")


def varied_plan(plan: dict, seed: int, name: str) -> dict:
    if seed == 1:
        return plan
    rng = random.Random(f"{name}:{seed}")
    shift = rng.uniform(0.0, 2.0)
    stretch = rng.uniform(0.8, 1.2)
    events = []
    for event in plan["events"]:
        event = json.loads(json.dumps(event))
        event["t"] = event["t"] + shift
        if "drag" in event:
            d = event["drag"]
            d["to"] = [d["from"][i] + (d["to"][i] - d["from"][i]) * stretch for i in range(2)]
        events.append(event)
    return {**plan, "events": events}


def play(game, assets, args, stop_after_level, timeout, data=None):
    """Runs the game until it has won level `stop_after_level`, or lost the same level twice
    running (the autoplayer retries a loss), or its --seconds end; returns the summaries seen,
    in order, as dicts. `data`: the data folder to play with (default: a fresh one)."""
    with tempfile.TemporaryDirectory(prefix="volley-balance-") as fresh:
        command = [game, "--headless", "--assets", assets, "--data-dir", data or fresh] + args
        proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        results = []
        errors = []
        finished = False
        try:
            for line in proc.stderr:
                if "[error]" in line:
                    errors.append(line.strip())
                m = SUMMARY.search(line)
                if not m:
                    continue
                result = {"level": int(m.group(1)), "won": m.group(2) == "won", "time": float(m.group(3)),
                          "kills": int(m.group(4)), "archers": int(m.group(5)),
                          "wall": float(m.group(6)) / max(1.0, float(m.group(7)))}
                again = results and not results[-1]["won"] and results[-1]["level"] == result["level"]
                results.append(result)
                if (result["level"] >= stop_after_level and result["won"]) or (again and not result["won"]):
                    break
            else:
                finished = True
            proc.kill()
            code = proc.wait(timeout=timeout)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if errors:
            raise RuntimeError(f"{' '.join(command)}: {errors[0]}")
        if finished and code != 0:
            raise RuntimeError(f"{' '.join(command)} exited with {code}")
        return results


def career(game, assets, levels, seed, timeout):
    """The shopping autoplayer from level 1 on, with one data folder, so what it buys stays.
    A level it loses twice running (a retry plays the same) is left for the next one, as a
    player would find some way past it: the first-try results of every level, and the first
    level lost."""
    with tempfile.TemporaryDirectory(prefix="volley-career-") as data:
        first = {}
        level = 1
        while level <= levels:
            args = ["--autoplay", "--autoplay-shop", "--seed", str(seed), "--level", str(level),
                    "--seconds", str(LEVEL_SECONDS * (levels - level + 1))]
            results = play(game, assets, args, levels, timeout, data)
            for r in results:
                first.setdefault(r["level"], r)
            if not results:
                break
            # After a double loss, the next level; after a win, the game's time ran out in the
            # level after it, which never ended: the one after that.
            last = results[-1]
            level = last["level"] + (2 if last["won"] else 1)
        return first

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("levels", nargs="?", type=int, default=30)
    parser.add_argument("seeds", nargs="?", type=int, default=3)
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--plans", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--no-chart", action="store_true", help="the table only (no matplotlib needed)")
    a = parser.parse_args()
    if a.levels < 1 or a.seeds < 1:
        sys.exit("balance: LEVELS and SEEDS must be 1 or more")
    out = Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    plans_dir = out / "plans"
    plans_dir.mkdir(exist_ok=True)

    plans = sorted(Path(a.plans).glob("newcomer-*.json"))
    if not plans:
        sys.exit(f"balance: no newcomer plans in {a.plans}")
    plan_files = {}
    for plan in plans:
        for seed in range(1, a.seeds + 1):
            varied = varied_plan(json.loads(plan.read_text()), seed, plan.stem)
            path = plans_dir / f"{plan.stem}-seed{seed}.json"
            path.write_text(json.dumps(varied))
            plan_files[(plan.stem, seed)] = str(path)

    # Each job: (player, seed, args, stop level, levels it reports for).
    jobs = []
    for level in range(1, a.levels + 1):
        jobs.append(("autoplayer", 1, ["--autoplay", "--level", str(level), "--seconds", str(LEVEL_SECONDS)], level))
        for (stem, seed), path in plan_files.items():
            jobs.append(("newcomers", seed, ["--input", path, "--level", str(level), "--seconds", str(LEVEL_SECONDS)],
                         level))
    for seed in range(1, a.seeds + 1):
        # Seed-alike, as said above; several careers still show the run repeats itself.
        jobs.append(("autoplayer+shop", seed, None, a.levels))
    # The careers are the longest games: start them first.
    jobs.sort(key=lambda j: j[0] != "autoplayer+shop")

    rows = {}  # (level, player) -> list of first-try results
    done = 0
    total = len(jobs)
    started = time.monotonic()

    last_shown = [0.0]

    def progress():
        # At most once a second: a log of the run stays short.
        now = time.monotonic()
        if done not in (0, total) and now - last_shown[0] < 1.0:
            return
        last_shown[0] = now
        elapsed = now - started
        left = elapsed / done * (total - done) if done else 0.0
        print(f"\rbalance: {done}/{total} games done, about {left:.0f} s left   ", end="", file=sys.stderr, flush=True)

    def run(job):
        player, seed, args, stop = job
        if player == "autoplayer+shop":
            return player, seed, stop, career(a.game, a.assets, stop, seed, 30)
        first = {}
        for r in play(a.game, a.assets, args, stop, 30):
            first.setdefault(r["level"], r)
        return player, seed, stop, first

    progress()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        for future in concurrent.futures.as_completed([pool.submit(run, job) for job in jobs]):
            player, seed, stop, first = future.result()
            # Results are gathered here, on the main thread only: no lock needed.
            if player == "autoplayer+shop":
                for level in range(1, a.levels + 1):
                    rows.setdefault((level, player), []).append(first.get(level))
            else:
                rows.setdefault((stop, player), []).append(first.get(stop))
            done += 1
            progress()
    print(file=sys.stderr)

    table = []
    for level in range(1, a.levels + 1):
        for player in PLAYERS:
            results = rows.get((level, player), [])
            wins = [r for r in results if r and r["won"]]
            ended = [r for r in results if r]
            table.append({
                "level": level,
                "player": player,
                "games": len(results),
                "won": len(wins),
                "win_rate": round(len(wins) / len(results), 3) if results else "",
                "time_to_win_s": round(sum(r["time"] for r in wins) / len(wins), 1) if wins else "",
                "wall_left_pct": round(100.0 * sum(r["wall"] for r in ended) / len(ended), 1) if ended else "",
            })
    with open(out / "balance.csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(table[0].keys()))
        writer.writeheader()
        writer.writerows(table)

    for player in ("autoplayer", "autoplayer+shop"):
        lost = [row["level"] for row in table if row["player"] == player and row["won"] < row["games"]]
        print(f"balance: {player} first loses at level {lost[0]}" if lost else
              f"balance: {player} wins every level to {a.levels}", file=sys.stderr)
    nobody = [level for level in range(1, a.levels + 1)
              if all(row["won"] == 0 for row in table if row["level"] == level)]
    print(f"balance: levels won by nobody: {', '.join(map(str, nobody)) if nobody else 'none'}", file=sys.stderr)

    written = [out / "balance.csv"]
    if not a.no_chart:
        scenes = json.loads((Path(a.assets) / "build.json").read_text())["scenes"]
        chart(table, a.levels, a.seeds, max(1, len(scenes) - 2), out / "balance.png")
        written.append(out / "balance.png")
    print(f"balance: wrote {' and '.join(map(str, written))} in {time.monotonic() - started:.0f} s", file=sys.stderr)


def chart(table, levels, seeds, level_scenes, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    styles = {"autoplayer": ("#1f5fa8", "o"), "autoplayer+shop": ("#2e9a4a", "s"), "newcomers": ("#d2691e", "^")}
    fig, axes = plt.subplots(3, 1, figsize=(9, 9), sharex=True)
    panels = (("win_rate", "win rate", 100.0, "%"), ("time_to_win_s", "time to win", 1.0, "s"),
              ("wall_left_pct", "wall left", 1.0, "%"))
    for ax, (key, title, scale, unit) in zip(axes, panels):
        for player, (color, marker) in styles.items():
            points = [(row["level"], row[key] * scale) for row in table if row["player"] == player and row[key] != ""]
            if points:
                xs, ys = zip(*points)
                ax.plot(xs, ys, color=color, marker=marker, markersize=4, linewidth=1.5, label=player)
        ax.set_ylabel(f"{title} ({unit})")
        ax.grid(True, alpha=0.3)
    axes[0].set_ylim(-5, 105)
    axes[0].legend(loc="lower left", fontsize=9)
    # A line at each new round of the level scenes.
    for ax in axes:
        for x in range(level_scenes + 1, levels + 1, level_scenes):
            ax.axvline(x - 0.5, color="#888888", linewidth=0.8, linestyle="--")
    axes[-1].set_xlabel("level")
    axes[-1].set_xticks(range(1, levels + 1, max(1, levels // 15)))
    fig.suptitle(f"Volley balance: levels 1-{levels}, {seeds} seed{'s' if seeds != 1 else ''}")
    fig.tight_layout()
    fig.savefig(path, dpi=110)


if __name__ == "__main__":
    main()
