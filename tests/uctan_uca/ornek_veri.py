#!/usr/bin/env python3
"""Fills a data folder for the end-to-end tests of the notes list.

   ornek_veri.py VERI_KLASORU SIMDI_MS HATIRLATMA_FARKI_MS

Eight notes (so the list shows its search box): one with an item of every kind (a picture among
them), two with text, one whose file is damaged, one with a one-time reminder at SIMDI_MS +
HATIRLATMA_FARKI_MS, one joined shared note, and plain ones; plus an index entry whose id may not
become a file name, which the program must skip. The settings choose the light theme."""
import base64
import json
import os
import struct
import sys
import zlib


def renk(argb):
    """0xAARRGGBB as the signed 32-bit integer the files hold."""
    return argb - (1 << 32) if argb >= 1 << 31 else argb


def png(genislik, yukseklik, rgb):
    """A one-colour RGB PNG."""
    def parca(tur, veri):
        return (struct.pack(">I", len(veri)) + tur + veri +
                struct.pack(">I", zlib.crc32(tur + veri) & 0xFFFFFFFF))
    satir = b"\x00" + bytes(rgb) * genislik
    return (b"\x89PNG\r\n\x1a\n" +
            parca(b"IHDR", struct.pack(">IIBBBBB", genislik, yukseklik, 8, 2, 0, 0, 0)) +
            parca(b"IDAT", zlib.compress(satir * yukseklik)) + parca(b"IEND", b""))


def oge(kimlik, tur, noktalar, argb=0xFF1E1E1E, kalinlik=4, **ek):
    o = {"i": kimlik, "t": tur, "v": 1, "n": 0, "r": renk(argb), "w": kalinlik, "p": noktalar}
    o.update(ek)
    return o


def cizgi(x0, y0, x1, y1, adim=12):
    p = []
    for k in range(adim + 1):
        p += [x0 + (x1 - x0) * k / adim, y0 + (y1 - y0) * k / adim, 0.5]
    return p


def her_turden():
    resim = base64.b64encode(png(40, 30, (47, 158, 68))).decode()
    return [
        oge("a0000000000000001", "k", cizgi(20, 40, 380, 80), 0xFF1971C2, 6),
        oge("a0000000000000002", "f", cizgi(20, 120, 380, 120), 0xFFFFD43B, 24),
        oge("a0000000000000003", "c", [20, 160, 1, 200, 220, 1], 0xFFE03131, 4),
        oge("a0000000000000004", "o", [220, 160, 1, 380, 220, 1], 0xFF2F9E44, 4),
        oge("a0000000000000005", "d", [20, 240, 1, 140, 300, 1], 0xFF7048E8, 4),
        oge("a0000000000000006", "e", [160, 240, 1, 260, 300, 1], 0xFFF08C00, 4),
        oge("a0000000000000007", "y", [20, 320, 1], 0xFF1E1E1E, 28, y="Her tür öğe"),
        oge("a0000000000000008", "r", [280, 240, 1, 380, 315, 1], 0, 1, g=resim),
    ]


def kayit(kimlik, baslik, g, **ek):
    k = {"i": kimlik, "b": baslik, "o": g, "g": g, "m": g, "h": 0, "t": "YOK", "z": "CIZGILI"}
    k.update(ek)
    return k


def main():
    veri, simdi, fark = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    notlar = os.path.join(veri, "notlar")
    os.makedirs(notlar, exist_ok=True)
    dakika = 60_000
    girdiler = [
        kayit("n00000000000cizim", "Çizimler", simdi - 1 * dakika),
        kayit("n0000000000metin1", "Alışveriş listesi", simdi - 2 * dakika),
        kayit("n00000000000bozuk", "Bozuk not", simdi - 3 * dakika),
        kayit("n0000000hatirlat1", "Diş hekimi", simdi - 4 * dakika, h=simdi + fark),
        kayit("n0000000000ortak1", "Ortak plan", simdi - 5 * dakika, oda="AbCdEfGhIjKlMnOpQrSt",
              k="AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8", p="b", sh=False),
        kayit("n0000000000metin2", "Toplantı notları", simdi - 6 * dakika, z="KARELI"),
        kayit("n00000000000duz01", "Karalama", simdi - 7 * dakika, z="DUZ"),
        kayit("../ayarlar", "Geçersiz kimlik", simdi - 8 * dakika),
        kayit("n00000000000nokta", "Noktalı sayfa", simdi - 9 * dakika, z="NOKTALI"),
    ]
    with open(os.path.join(notlar, "notlar.json"), "w", encoding="utf-8") as f:
        json.dump(girdiler, f, ensure_ascii=False, separators=(",", ":"))

    def belge(kimlik, ogeler):
        with open(os.path.join(notlar, kimlik + ".json"), "w", encoding="utf-8") as f:
            json.dump({"kirli": [], "ogeler": ogeler, "seq": 0}, f, ensure_ascii=False)

    belge("n00000000000cizim", her_turden())
    belge("n0000000000metin1", [oge("b0000000000000001", "y", [30, 40, 1], 0xFF1E1E1E, 28,
                                    y="Süt\nEkmek\nÇay")])
    belge("n0000000000metin2", [oge("b0000000000000002", "y", [30, 40, 1], 0xFF1971C2, 20,
                                    y="Gündem: bütçe, takvim")])
    belge("n0000000hatirlat1", [oge("b0000000000000003", "e", [40, 40, 1, 300, 200, 1])])
    belge("n0000000000ortak1", [oge("b0000000000000004", "d", [40, 40, 1, 300, 200, 1],
                                    0xFF2F9E44)])
    belge("n00000000000duz01", [oge("b0000000000000005", "k", cizgi(10, 10, 300, 200))])
    with open(os.path.join(notlar, "n00000000000bozuk.json"), "w") as f:
        f.write('{"ogeler": [bozuk')
    with open(os.path.join(veri, "ayarlar.json"), "w", encoding="utf-8") as f:
        json.dump({"tema": "ACIK", "ad": "Deneme"}, f, ensure_ascii=False, indent=2)


if __name__ == "__main__":
    main()
