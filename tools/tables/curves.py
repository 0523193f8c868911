#!/usr/bin/env python3
"""Writes the four balance tables (MapBean, AtkPowerBean, AtkSpdBean, AtkNumBean) from the curve
parameters below, so that a retuning changes a handful of numbers instead of 950 rows by hand.

    tools/tables/curves.py [OUT_DIR]        # default: content/Config beside this script's repo
    tools/tables/curves.py OUT_DIR key=value ...   # try other parameters (JSON values)

The curves and the figures they give in the real game are in content/Config/README.md. The
fragment counts per location (the collection target grows with the game, not with each building)
come from the level tool's buildings and are not read here.
"""
import json
import math
import os
import sys

PARAMS = {
    # Locations: HP = hp0 × h^n; Price = pricek × pricekg^n × HP²; GoldNum = goldk × Price;
    # CollectNum = cn0 × (cn1 / cn0)^((n / 71)^cnexp).
    "locations": 72, "per_map": 12,
    "hp0": 150, "h": 1.2, "pricek": 0.46, "pricekg": 0.986, "goldk": 5,
    "cn0": 30, "cn1": 160, "cnexp": 1.2,
    # Attack power: PowerVal = p0 × gp^l (at least one more than the level before);
    # Price = min(cp × qp^l, pfirst × qpe^l): a quick first ramp that joins the long curve.
    "prows": 800, "p0": 50, "gp": 1.02, "cp": 937500, "qp": 1.042, "pfirst": 5000, "qpe": 1.3,
    # Attack speed: SpdIntervalTime = s0 × fs^l down to the floor; Price as for power.
    "srows": 70, "s0": 2.5, "fs": 0.977, "sfloor": 0.5, "cs": 120000, "qs": 1.5, "sfirst": 2500, "qse": 1.75,
    # Catapults 2 to 5.
    "cat": [500000, 7000000, 500000000, 20000000000],
}


def sig(x, digits=3):
    """x rounded to `digits` significant digits, as a whole number."""
    if x < 1000:
        return int(round(x))
    e = int(math.floor(math.log10(x))) - (digits - 1)
    return int(round(x / 10 ** e)) * 10 ** e


def write(path, header, rows):
    with open(path, "w", newline="\n") as f:
        f.write(header + "\n")
        for row in rows:
            f.write(",".join(str(v) for v in row) + "\n")


def main(out, p):
    os.makedirs(out, exist_ok=True)
    last = p["locations"] - 1
    maps = []
    for n in range(p["locations"]):
        hp = sig(p["hp0"] * p["h"] ** n)
        price = sig(hp * hp * p["pricek"] * p["pricekg"] ** n)
        collect = round(p["cn0"] * (p["cn1"] / p["cn0"]) ** ((n / last) ** p["cnexp"]))
        maps.append((n, n // p["per_map"] + 1, n, price * p["goldk"], hp, price, collect))
    write(f"{out}/MapBean.csv", "ID,MapID,SceneID,GoldNum,HP,Price,CollectNum", maps)

    power, value = [], p["p0"]
    for level in range(p["prows"]):
        if level > 0:
            value = max(value + 1, int(value * p["gp"]))
        price = 0 if level == p["prows"] - 1 else sig(min(p["cp"] * p["qp"] ** level, p["pfirst"] * p["qpe"] ** level))
        power.append((level, price, value))
    write(f"{out}/AtkPowerBean.csv", "ID,Price,PowerVal", power)

    speed = []
    for level in range(p["srows"]):
        interval = max(p["sfloor"], p["s0"] * p["fs"] ** level)
        price = 0 if level == p["srows"] - 1 else sig(min(p["cs"] * p["qs"] ** level, p["sfirst"] * p["qse"] ** level))
        speed.append((level, price, f"{interval:.3f}"))
    write(f"{out}/AtkSpdBean.csv", "ID,Price,SpdIntervalTime", speed)

    catapults = [(level, sig(price) if price else 0, level + 1) for level, price in enumerate(p["cat"] + [0])]
    write(f"{out}/AtkNumBean.csv", "ID,Price,NumVal", catapults)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "Config")
    params = dict(PARAMS)
    for kv in sys.argv[2:]:
        key, value = kv.split("=", 1)
        params[key] = json.loads(value)
    main(out, params)
