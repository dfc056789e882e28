#!/usr/bin/env python3
"""Pixel questions about a screenshot, for the end-to-end scripts (ImageMagick decodes it).

   goruntu.py oran RESIM X Y G Y RRGGBB [PAY]
       the share (0..1) of the pixels of the rectangle whose colour lies within PAY (default 24)
       of RRGGBB in every channel
   goruntu.py kutu RESIM X Y G Y RRGGBB [PAY]
       the bounding box "x y g y" of those pixels in window coordinates; nothing when none
"""
import subprocess
import sys


def bolge(resim, x, y, g, h):
    """The rectangle (clipped to the picture) as its width, height and RGB bytes."""
    ppm = subprocess.run(["convert", resim, "-crop", f"{g}x{h}+{x}+{y}", "+repage", "-depth", "8",
                          "ppm:-"], check=True, capture_output=True).stdout
    # Binary PPM: "P6", width, height, maximum value, each followed by one white-space byte.
    alanlar, son = [], 0
    while len(alanlar) < 4:
        bas = son
        while ppm[bas:bas + 1].isspace():
            bas += 1
        son = bas
        while not ppm[son:son + 1].isspace():
            son += 1
        alanlar.append(ppm[bas:son])
    return int(alanlar[1]), int(alanlar[2]), ppm[son + 1:]


def eslesenler(resim, x, y, g, h, renk, pay):
    gen, yuk, veri = bolge(resim, x, y, g, h)
    r, gr, b = (int(renk[i:i + 2], 16) for i in (0, 2, 4))
    n = min(len(veri) // 3, gen * yuk)
    for j, (pr, pg, pb) in enumerate(zip(veri[0:3 * n:3], veri[1:3 * n:3], veri[2:3 * n:3])):
        if abs(pr - r) <= pay and abs(pg - gr) <= pay and abs(pb - b) <= pay:
            yield x + j % gen, y + j // gen


def main():
    islem, resim = sys.argv[1], sys.argv[2]
    x, y, g, h = (int(a) for a in sys.argv[3:7])
    renk = sys.argv[7]
    pay = int(sys.argv[8]) if len(sys.argv) > 8 else 24
    noktalar = list(eslesenler(resim, x, y, g, h, renk, pay))
    if islem == "oran":
        print(f"{len(noktalar) / max(g * h, 1):.5f}")
    elif islem == "kutu" and noktalar:
        xs = [p[0] for p in noktalar]
        ys = [p[1] for p in noktalar]
        print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


if __name__ == "__main__":
    main()
