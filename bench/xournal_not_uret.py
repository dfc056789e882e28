#!/usr/bin/env python3
"""Writes the same pen strokes twice: as a Velmor note in a data folder and as a Xournal++ file.

   xournal_not_uret.py CIZGI_SAYISI VERI_KLASORU XOPP_DOSYASI [--basinc] [--nokta N] [--karalama]

Strokes of 100 points (about 20 x 16 units each, like handwriting) in rows and columns over a
page about 1.5 times as wide as it is high, so that both programs' PNG of the page is 2400 pixels
wide: Velmor scales the longer side of the content (plus 24 units of margin) to 2400 pixels, and
the Xournal++ page is the content's box with that same margin. Every stroke has one width and
full pressure, so both programs stroke a plain path; with --basinc the pressure varies along
each stroke (0.35 to 1, as a pen writes), which Velmor draws as a filled outline and Xournal++ as
segments of varying width (its file carries one width per segment after the stroke's width).
--nokta gives the points per stroke (100 unless given; the cell stays the same).
With --karalama the strokes are scribbles instead: random walks of short steps that start
anywhere on one 2400 x 2400 page, each point with a pressure of its own (0.2 to 1), drawn from a
fixed seed so that every run writes the same note.

The data folder gets "notlar/notlar.json" with one entry, the note file "notlar/<id>.json" and
"ayarlar.json" (light theme); the note id is printed on stdout. The .xopp file is gzip'd XML
(Xournal++ file format version 4) with one page, one layer and the strokes in the same order."""
import gzip
import json
import math
import os
import random
import sys

NOKTA = 100
HUCRE_X, HUCRE_Y = 24.0, 30.0  # units per stroke cell
PAY = 24.0                     # Velmor's margin around the content
KALINLIK = 1.41                # Xournal++'s default pen width
RENK = 0xFF1E1E1E
ALFABE = "0123456789abcdefghijklmnopqrstuvwxyz"


def taban36(sayi, uzunluk):
    yazi = ""
    while sayi > 0 or not yazi:
        yazi = ALFABE[sayi % 36] + yazi
        sayi //= 36
    return yazi.rjust(uzunluk, "0")


def kimlik(i):
    """Ids as the program makes them: the creation time in base 36, then 7 more characters."""
    return taban36(1_600_000_000_000 + i * 1000, 9) + taban36(i, 7)


def cizgi(i, sutun, nokta):
    """Points (x, y) of stroke i: a loop-and-wave squiggle inside its cell."""
    x0 = (i % sutun) * HUCRE_X
    y0 = (i // sutun) * HUCRE_Y
    faz = 0.37 * (i % 11)
    a = 100.0 / nokta  # the same curve whatever the number of points
    return [(round(x0 + 20.0 * k / max(nokta - 1, 1) + 2.0 * math.sin(0.5 * a * k + faz), 2),
             round(y0 + 8.0 + 7.0 * math.sin(0.21 * a * k + faz), 2)) for k in range(nokta)]


def basinclar(nokta, basinc):
    """The pressure of each point: 1 throughout, or rising from 0.35 and falling back, wavering."""
    if not basinc:
        return [1.0] * nokta
    return [round(min(1.0, 0.35 + 0.65 * math.sin(math.pi * (k + 0.5) / nokta)
                      * (0.85 + 0.15 * math.sin(0.3 * k))), 3) for k in range(nokta)]


KARALAMA_SAYFA = 2400.0  # units: the side of the scribbles' page
KARALAMA_ADIM = 3.0      # units: the longest step of a scribble in x or y


def karalamalar(adet, nokta):
    """Random-walk scribbles and a random pressure for each of their points, from a fixed seed."""
    zar = random.Random(20261215)
    cizgiler, baskilar = [], []
    for _ in range(adet):
        x, y = zar.uniform(0, KARALAMA_SAYFA), zar.uniform(0, KARALAMA_SAYFA)
        c = []
        for _ in range(nokta):
            x = min(KARALAMA_SAYFA, max(0.0, x + zar.uniform(-KARALAMA_ADIM, KARALAMA_ADIM)))
            y = min(KARALAMA_SAYFA, max(0.0, y + zar.uniform(-KARALAMA_ADIM, KARALAMA_ADIM)))
            c.append((round(x, 2), round(y, 2)))
        cizgiler.append(c)
        baskilar.append([round(zar.uniform(0.2, 1.0), 3) for _ in range(nokta)])
    return cizgiler, baskilar


def main():
    adet, veri, xopp = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    secenekler = sys.argv[4:]
    basinc = "--basinc" in secenekler
    nokta = int(secenekler[secenekler.index("--nokta") + 1]) if "--nokta" in secenekler else NOKTA
    if "--karalama" in secenekler:
        basinc = True
        cizgiler, baskilar = karalamalar(adet, nokta)
    else:
        sutun = max(1, round(math.sqrt(adet * HUCRE_Y * 1.5 / HUCRE_X)))
        cizgiler = [cizgi(i, sutun, nokta) for i in range(adet)]
        baskilar = [basinclar(nokta, basinc)] * adet
    xs = [x for c in cizgiler for x, _ in c]
    ys = [y for c in cizgiler for _, y in c]
    x0, y0 = min(xs) - PAY, min(ys) - PAY
    genislik, yukseklik = max(xs) + PAY - x0, max(ys) + PAY - y0

    notlar = os.path.join(veri, "notlar")
    os.makedirs(notlar, exist_ok=True)
    not_kimligi = "n" + taban36(adet, 15)
    with open(os.path.join(notlar, not_kimligi + ".json"), "w", encoding="utf-8") as f:
        f.write('{"kirli":[],"ogeler":[')
        for i, (c, baski) in enumerate(zip(cizgiler, baskilar)):
            p = []
            for (x, y), z in zip(c, baski):
                p += [x, y, z]
            renk = RENK - (1 << 32)
            f.write((',' if i else '') + json.dumps(
                {"i": kimlik(i), "n": 0, "p": p, "r": renk, "t": "k", "v": 1, "w": KALINLIK},
                separators=(",", ":")))
        f.write('],"seq":0}')
    zaman = 1_700_000_000_000
    girdi = {"i": not_kimligi, "b": f"{adet} çizgi", "o": zaman, "g": zaman, "m": zaman, "h": 0,
             "t": "YOK", "z": "DUZ"}
    with open(os.path.join(notlar, "notlar.json"), "w", encoding="utf-8") as f:
        json.dump([girdi], f, ensure_ascii=False, separators=(",", ":"))
    with open(os.path.join(veri, "ayarlar.json"), "w", encoding="utf-8") as f:
        json.dump({"tema": "ACIK", "ad": "Deneme"}, f, ensure_ascii=False, indent=2)

    with gzip.open(xopp, "wt", encoding="utf-8", compresslevel=6) as f:
        f.write('<?xml version="1.0" standalone="no"?>\n'
                '<xournal creator="Xournal++ 1.1.3" fileversion="4">\n'
                '<title>Xournal++ document</title>\n'
                f'<page width="{genislik:.2f}" height="{yukseklik:.2f}">\n'
                '<background type="solid" color="#fffdf7ff" style="plain"/>\n<layer>\n')
        # Xournal++'s width of a segment: the pen width times the pressure at its start.
        for c, baski in zip(cizgiler, baskilar):
            genislikler = "".join(f" {KALINLIK * z:.3f}" for z in baski[:-1]) if basinc else ""
            f.write(f'<stroke tool="pen" color="#1e1e1eff" width="{KALINLIK}{genislikler}">')
            f.write(" ".join(f"{x - x0:.2f} {y - y0:.2f}" for x, y in c))
            f.write("</stroke>\n")
        f.write("</layer>\n</page>\n</xournal>\n")
    print(not_kimligi)


if __name__ == "__main__":
    main()
