#!/usr/bin/env python3
"""Tiles a design N x N times into one larger board, for the preview's benchmarks.

    bench/tile_design.py N INPUT OUTPUT

Each copy is moved by the design's width (or height) plus a gap of 100 mils.
The coordinates of every record, of component header lines and of free text
are moved; net lists, which come last, are dropped, since their names would repeat. The lines
keep the input's CR LF ends.
"""

import sys

# Data lines whose leading integers are x y pairs: how many pairs.
PAIRS = {"T": 2, "A": 1, "V": 1, "P": 1, "F": 2, "S": 1}


def records(lines):
    """Yields (keyword, [lines]) for the design's records after its header."""
    i = 1
    while i < len(lines):
        key = lines[i].strip()
        if key == "ENDPCB":
            return
        if key == "COMP":
            yield key, lines[i:i + 7]
            i += 7
        elif key == "ENDCOMP":
            yield key, lines[i:i + 1]
            i += 1
        elif len(key) == 2 and key[0] in "FC" and key[1] in PAIRS:
            size = 3 if key[1] in "PS" else 2
            yield key, lines[i:i + size]
            i += size
        elif key == "NETDEF":
            return  # the net lists come last
        else:
            yield key, lines[i:i + 1]
            i += 1


def moved(line, pairs, dx, dy):
    ending = line[len(line.rstrip("\r\n")):]
    fields = line.split()
    for p in range(pairs):
        fields[2 * p] = str(int(fields[2 * p]) + dx)
        fields[2 * p + 1] = str(int(fields[2 * p + 1]) + dy)
    return " ".join(fields) + ending


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: tile_design.py N INPUT OUTPUT")
    n = int(sys.argv[1])
    with open(sys.argv[2], newline="") as f:
        lines = f.readlines()
    parsed = list(records(lines))
    xs, ys = [], []
    for key, body in parsed:
        if len(key) == 2 and key[1] in PAIRS:
            fields = body[1].split()
            for p in range(PAIRS[key[1]]):
                xs.append(int(fields[2 * p]))
                ys.append(int(fields[2 * p + 1]))
    width = max(xs) - min(xs) + 100
    height = max(ys) - min(ys) + 100
    with open(sys.argv[3], "w", newline="") as out:
        out.write(lines[0])
        for row in range(n):
            for column in range(n):
                dx, dy = column * width, row * height
                for key, body in parsed:
                    if key == "COMP":
                        out.writelines(body[:4])
                        out.writelines(moved(line, 1, dx, dy) for line in body[4:])
                    elif len(key) == 2 and key[1] in PAIRS:
                        out.write(body[0])
                        out.write(moved(body[1], PAIRS[key[1]], dx, dy))
                        out.writelines(body[2:])
                    else:
                        out.writelines(body)
        out.write("ENDPCB" + lines[0][len(lines[0].rstrip("\r\n")):])


if __name__ == "__main__":
    main()
