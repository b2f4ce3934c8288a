#!/usr/bin/env python3
"""Loads both stores of a data directory as the game writes them (JSON objects of typed values) and
prints the stored coins and level as the game reads them: "COINS LEVEL". Exits 1 naming the problem when
a store is missing its parts or a value does not match its type tag."""
import json
import os
import sys

TYPES = {
    "int": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "bool": lambda v: isinstance(v, bool),
    "float": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "string": lambda v: isinstance(v, str),
    "datetime": lambda v: isinstance(v, str),
    "int_list": lambda v: isinstance(v, list) and all(isinstance(x, int) for x in v),
}


def load(path, required):
    if not os.path.exists(path):
        if required:
            raise ValueError(f"{os.path.basename(path)} is missing")
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict):
        raise ValueError(f"{os.path.basename(path)} is not an object")
    for key, entry in data.items():
        if not isinstance(entry, dict) or "type" not in entry or "value" not in entry:
            raise ValueError(f"{os.path.basename(path)}: {key} has no type and value")
        check = TYPES.get(entry["type"])
        if check and not check(entry["value"]):
            raise ValueError(f"{os.path.basename(path)}: {key} does not hold a {entry['type']}")
    return data


def main():
    folder = sys.argv[1]
    try:
        settings = load(os.path.join(folder, "settings.json"), True)
        load(os.path.join(folder, "SaveFile.es3"), True)
    except (ValueError, json.JSONDecodeError) as e:
        print(e)
        return 1
    coins = settings.get("Money", {}).get("value", 100)
    level = settings.get("Level", {}).get("value", 0)
    print(coins, level)
    return 0


if __name__ == "__main__":
    sys.exit(main())
