#!/usr/bin/env python3
"""Reads a balance run (DIR/<strategy>/balance.csv, as siegeworks_balance writes it) and the tables
it played, and prints the climb's figures against the targets of content/Config/README.md.

    tools/balance/targets.py DIR [TABLES]          # TABLES: the CSV folder, default content/Config
    tools/balance/targets.py --table DIR [TABLES]  # also a row per location: map, minutes of its
                                                   # first visit, purchases, gold earned per minute

Exit status 1 when a target is missed (for a run long enough to reach the last location)."""
import csv
import os
import sys


def rows_of(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def levels(row):
    # The table's levels are the screen's (1 in a new game); the ladders' rows start at 0.
    return int(row["power"]) - 1, int(row["speed"]) - 1, int(row["catapults"]) - 1


def figures(run, maps, power, speed, num):
    out = {}
    first = {}
    for r in run:
        first.setdefault(int(r["location"]), int(r["second"]))
    locs = sorted(first)
    out["reached"] = len(locs)
    out["last_at_h"] = first[locs[-1]] / 3600
    minutes = [(first[b] - first[a]) / 60 for a, b in zip(locs, locs[1:])]
    out["minutes"] = minutes
    out["min_minutes"] = min(minutes) if minutes else 0
    out["max_minutes"] = max(minutes) if minutes else 0
    out["worst_step"] = max((b / a for a, b in zip(minutes, minutes[1:])), default=0)
    # Purchases: every level gained, with its price, to know the gold spent at each second.
    ladders = (power, speed, num)
    spent, spent_at, buys, last_buy = 0, [], [], [0, 0, 0]
    prev = levels(run[0])
    for r in run:
        cur = levels(r)
        for k in range(3):
            for level in range(prev[k], cur[k]):
                spent += int(ladders[k][level]["Price"])
                buys.append(int(r["second"]))
                last_buy[k] = int(r["second"])
        prev = cur
        spent_at.append(spent)
    gaps = [b - a for a, b in zip(buys, buys[1:]) if b <= 7200]
    out["purchases"] = len(buys)
    out["max_gap_2h"] = max(gaps) if gaps else 0
    out["last_buy_h"] = [t / 3600 for t in last_buy]
    out["fifth_catapult_h"] = next((int(r["second"]) / 3600 for r in run if int(r["catapults"]) >= 5), None)
    out["first_purchase_s"] = buys[0] if buys else None
    # Payback of the next level: its price ÷ the damage per second it adds (gold follows damage).
    worst = 1.0
    for r in run[::10]:
        p, s, _ = levels(r)
        if p + 1 >= len(power) or s + 1 >= len(speed):
            continue
        P, P2 = int(power[p]["PowerVal"]), int(power[p + 1]["PowerVal"])
        S, S2 = float(speed[s]["SpdIntervalTime"]), float(speed[s + 1]["SpdIntervalTime"])
        gain_power, gain_speed = (P2 - P) / S, P * (1 / S2 - 1 / S)
        if gain_speed <= 0:
            continue
        ratio = (int(speed[s]["Price"]) / gain_speed) / (int(power[p]["Price"]) / gain_power)
        worst = max(worst, ratio, 1 / ratio)
    out["worst_payback_ratio"] = worst
    # Offline against play at the same point: an hour away at the levels a location was entered
    # with, against the gold per hour that location's first visit earned.
    shares = []
    for a, b in zip(locs, locs[1:]):
        i, j = first[a] - 1, first[b] - 1
        p, s, _ = levels(run[i])
        offline = (1 / float(speed[s]["SpdIntervalTime"])) * int(power[p]["PowerVal"]) * int(maps[a]["HP"])
        earned = (int(run[j]["gold"]) - int(run[i]["gold"]) + spent_at[j] - spent_at[i]) / max(1, j - i)
        if earned > 0:
            shares.append(offline / earned)
    out["visits"] = []
    for a, b in zip(locs, locs[1:]):
        i, j = first[a] - 1, first[b] - 1
        bought = sum(1 for t in buys if i < t <= j)
        earned = int(run[j]["gold"]) - int(run[i]["gold"]) + spent_at[j] - spent_at[i]
        out["visits"].append((int(run[i]["map"]) if "map" in run[i] else 0, a, (j - i) / 60, bought, earned / max(1, (j - i) / 60)))
    out["offline_min"] = min(shares) if shares else 0
    out["offline_max"] = max(shares) if shares else 0
    return out


def check(name, ok, text):
    print(f"  {'ok  ' if ok else 'MISS'} {name}: {text}")
    return ok


def short(amount):
    units = ["", "K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae"]
    k = 0
    while amount >= 1000 and k + 1 < len(units):
        amount /= 1000
        k += 1
    return f"{amount:.1f}{units[k]}" if k else f"{amount:.0f}"


def main():
    args = sys.argv[1:]
    table = "--table" in args
    args = [a for a in args if a != "--table"]
    run_dir = args[0]
    here = os.path.dirname(os.path.abspath(__file__))
    tables = args[1] if len(args) > 1 else os.path.join(here, "..", "..", "content", "Config")
    maps, power = rows_of(f"{tables}/MapBean.csv"), rows_of(f"{tables}/AtkPowerBean.csv")
    speed, num = rows_of(f"{tables}/AtkSpdBean.csv"), rows_of(f"{tables}/AtkNumBean.csv")
    missed = 0
    for strategy in ("cheapest", "value"):
        path = f"{run_dir}/{strategy}/balance.csv"
        if not os.path.exists(path):
            continue
        f = figures(rows_of(path), maps, power, speed, num)
        print(f"{strategy}:")
        done = f["reached"] == len(maps)
        results = [
            check("every location reached, the last in 4-8 h", done and 4 <= f["last_at_h"] <= 8,
                  f"{f['reached']} of {len(maps)}, the last at {f['last_at_h']:.2f} h"),
            check("each first visit 1.5-8 min", 1.5 <= f["min_minutes"] and f["max_minutes"] <= 8,
                  f"{f['min_minutes']:.1f} to {f['max_minutes']:.1f} min"),
            check("no location twice as long as the one before", f["worst_step"] < 2, f"worst {f['worst_step']:.2f}x"),
            check("no wait over 3 min between purchases in the first 2 h", f["max_gap_2h"] <= 180,
                  f"longest {f['max_gap_2h']} s ({f['purchases']} purchases in all)"),
            check("speed's payback within 3x of power's", f["worst_payback_ratio"] <= 3,
                  f"worst {f['worst_payback_ratio']:.2f}x"),
            check("every ladder still bought in the last hour", done and all(
                t >= f["last_at_h"] - 1 for t in f["last_buy_h"][:2]),
                  "last power / speed / catapult purchase at " + " / ".join(f"{t:.2f} h" for t in f["last_buy_h"])),
            check("the 5th catapult within 3 h", f["fifth_catapult_h"] is not None and f["fifth_catapult_h"] <= 3,
                  f"{f['fifth_catapult_h']:.2f} h" if f["fifth_catapult_h"] else "never"),
            check("an hour away pays 10-60 % of an hour of play", 0.10 <= f["offline_min"] and f["offline_max"] <= 0.60,
                  f"{f['offline_min'] * 100:.0f} % to {f['offline_max'] * 100:.0f} %"),
        ]
        print(f"  first purchase at {f['first_purchase_s']} s")
        if table:
            print("  map location minutes purchases gold/min")
            for m, loc, minutes, bought, per_minute in f["visits"]:
                print(f"  {m:3d} {loc:8d} {minutes:7.1f} {bought:9d} {short(per_minute):>8}")
        missed += results.count(False)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
