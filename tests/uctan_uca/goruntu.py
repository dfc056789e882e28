#!/usr/bin/env python3
"""Pixel questions about a screenshot, for the end-to-end scripts (ImageMagick decodes it).

   goruntu.py oran RESIM X Y G Y RRGGBB [PAY]
       the share (0..1) of the pixels of the rectangle whose colour lies within PAY (default 24)
       of RRGGBB in every channel
   goruntu.py kutu RESIM X Y G Y RRGGBB [PAY]
       the bounding box "x y g y" of those pixels in window coordinates; nothing when none
   goruntu.py kayma RESIM
       how far (points, down positive) the open dialog's middle lies below the middle of the
       1200 x 820 window: a dialog opens centred and then keeps its top-left while it grows
       downward, so a control laid out at y when centred is at y + kayma. The dialog is found by
       its white (light theme): 0 when there is none.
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


def eslesme_maskesi(resim, x, y, g, h, renk, pay):
    """The rectangle's width and height and one byte per pixel: 1 where the pixel's colour lies
    within `pay` of `renk` in every channel, else 0. Done with byte tables rather than a loop
    over pixels, which costs seconds per screenshot on a busy machine."""
    gen, yuk, veri = bolge(resim, x, y, g, h)
    n = min(len(veri) // 3, gen * yuk)
    maske = -1
    for kanal, hedef in enumerate(int(renk[i:i + 2], 16) for i in (0, 2, 4)):
        tablo = bytes(1 if abs(v - hedef) <= pay else 0 for v in range(256))
        maske &= int.from_bytes(veri[kanal:3 * n:3].translate(tablo), "big")
    return gen, yuk, maske.to_bytes(n, "big") if n else b""


PENCERE_ORTASI = 410  # the middle row of the 1200 x 820 window
ARALIK_EN_COK = 4  # rows of a separator across a dialog's left padding


def kayma(resim):
    """The dialog's top edge is the first white row of a strip down the middle of the window (only
    the dialog is pure white while it dims the rest). Its bottom edge is where its left padding
    ends: a column just inside the dialog's left edge is white all the way down, where the middle
    strip is crossed by buttons and fields, and a toast below the dialog does not reach it."""
    gen, yuk, maske = eslesme_maskesi(resim, 596, 0, 8, 2 * PENCERE_ORTASI, "FFFFFF", 2)
    satirlar = [j for j in range(yuk) if 1 in maske[j * gen:(j + 1) * gen]]
    if not satirlar:
        return 0
    ust = satirlar[0]
    # The left edge: the white of the dialog's top rows, followed leftwards from the middle.
    sol = 600
    for j in range(ust + 1, ust + 4):
        _, _, satir = eslesme_maskesi(resim, 0, j, 600, 1, "FFFFFF", 2)
        sol = min(sol, satir.rfind(b"\0") + 1)
    _, boy, sutun = eslesme_maskesi(resim, sol + 2, ust, 2, 2 * PENCERE_ORTASI - ust, "FFFFFF", 2)
    alt = ust
    for j in range(boy):
        if sutun[2 * j] and sutun[2 * j + 1]:
            if j - (alt - ust) > ARALIK_EN_COK:
                break
            alt = ust + j
    return (ust + alt + 1) // 2 - PENCERE_ORTASI


def main():
    islem, resim = sys.argv[1], sys.argv[2]
    if islem == "kayma":
        print(kayma(resim))
        return
    x, y, g, h = (int(a) for a in sys.argv[3:7])
    renk = sys.argv[7]
    pay = int(sys.argv[8]) if len(sys.argv) > 8 else 24
    gen, yuk, maske = eslesme_maskesi(resim, x, y, g, h, renk, pay)
    if islem == "oran":
        print(f"{maske.count(1) / max(g * h, 1):.5f}")
    elif islem == "kutu":
        satirlar = [j for j in range(yuk) if 1 in maske[j * gen:(j + 1) * gen]]
        if not satirlar:
            return
        sol = min(maske.find(1, j * gen, (j + 1) * gen) - j * gen for j in satirlar)
        sag = max(maske.rfind(1, j * gen, (j + 1) * gen) - j * gen for j in satirlar)
        print(x + sol, y + satirlar[0], sag - sol + 1, satirlar[-1] - satirlar[0] + 1)


if __name__ == "__main__":
    main()
