#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into tohumlar/<harness>/: a handful of small
valid inputs of each gate and the edges around its rules. Pictures come from ImageMagick's
convert and keys from the openssl command; the rest is written here. Run it again after a gate's
format changes and commit what changed (keys and some pictures differ from run to run)."""
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

KOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tohumlar")


def yaz(hasat, ad, veri):
    klasor = os.path.join(KOK, hasat)
    os.makedirs(klasor, exist_ok=True)
    if isinstance(veri, str):
        veri = veri.encode("utf-8")
    with open(os.path.join(klasor, ad), "wb") as f:
        f.write(veri)


def sikistir(j):
    return json.dumps(j, separators=(",", ":"), ensure_ascii=False, sort_keys=True)


# --- items and the note file ---------------------------------------------------------------
OGELER = {
    "kalem": {"i": "0lq2x9k0aaaaaaa1", "n": -1234, "p": [10.5, 20.25, 0.5, 30, 40, 1],
              "r": -14803426, "t": "k", "v": 3, "w": 2.5},
    "dikdortgen": {"a": -2.2832, "i": "0lq2x9k0aaaaaaa2", "n": 7, "p": [0, 0, 1, 100, 50, 1],
                   "r": -16777216, "t": "d", "v": 1, "w": 3},
    "yazi": {"i": "0lq2x9k0aaaaaaa3", "n": 0, "p": [5, 5, 1], "r": -16776961, "t": "y", "v": 2,
             "w": 16, "y": "Çizim ğüşıö İ\nikinci satır"},
    "resim": {"g": "/9j/4AAQ", "i": "0lq2x9k0aaaaaaa4", "n": 5, "p": [0, 0, 1, 64, 48, 1],
              "r": -1, "t": "r", "v": 1, "w": 1},
    "fosfor_silinmis": {"i": "0lq2x9k0aaaaaaa5", "n": 99, "p": [], "r": -14803426, "s": 1,
                        "t": "f", "v": 4, "w": 12},
    "elips": {"a": 3.1415, "i": "0lq2x9k0aaaaaaa6", "n": 1, "p": [-5, -5, 1, 5, 5, 1],
              "r": -65536, "t": "e", "v": 2147483647, "w": 0.01},
    "ok": {"i": "0lq2x9k0aaaaaaa7", "n": -2147483648, "p": [0, 0, 1, 1e4, -1e4, 0], "r": 0,
           "t": "o", "v": 1, "w": 500},
    "cizgi": {"i": "0lq2x9k0aaaaaaa8", "n": 0, "p": [1, 2, 0.25, 3, 4, 1], "r": -1, "t": "c",
              "v": 1, "w": 1},
}
for ad, oge in OGELER.items():
    yaz("oge", ad + ".json", sikistir(oge))
yaz("oge", "buyuk_sayi.json", sikistir(OGELER["kalem"]).replace("10.5", "1e400"))
yaz("oge", "bilinmeyen_tur.json", sikistir(dict(OGELER["kalem"], t="z")))
yaz("oge", "eksik_kimlik.json", sikistir({k: v for k, v in OGELER["kalem"].items() if k != "i"}))
yaz("oge", "tek_nokta_eksik.json", sikistir(dict(OGELER["kalem"], p=[1, 2])))
yaz("oge", "dizi.json", "[1,2,3]")

not_dosyasi = {"kirli": ["0lq2x9k0aaaaaaa2", "0lq2x9k0aaaaaaa5", "yok0000000000000"],
               "ogeler": list(OGELER.values()), "seq": 1234}
yaz("not_dosyasi", "tum_turler.json", sikistir(not_dosyasi))
yaz("not_dosyasi", "bos_nesne.json", "{}")
yaz("not_dosyasi", "dizi.json", "[]")
yaz("not_dosyasi", "json_degil.json", "{\"ogeler\": [")
yaz("not_dosyasi", "bozuk_oge_arada.json",
    sikistir({"ogeler": [OGELER["kalem"], {"i": 5}, OGELER["yazi"]], "seq": -1}))
yaz("not_dosyasi", "ayni_kimlik.json",
    sikistir({"ogeler": [OGELER["kalem"], dict(OGELER["kalem"], v=9)], "seq": 9007199254740993}))
yaz("not_dosyasi", "utf8_degil.json", b'{"ogeler":[],"x":"\xff\xfe"}')
# A file whose tail was zero-filled (a write cut short by a power failure): the text ends at the
# first NUL byte.
yaz("not_dosyasi", "sonu_nul.json", sikistir({"seq": 7}).encode() + bytes(64) + b"[[x")

# --- notes index and settings ---------------------------------------------------------------
kayit = {"i": "not1", "b": "İlk not", "o": 1700000000000, "g": 1700000001000, "h": 0, "t": "YOK",
         "z": "KARELI", "m": 1700000000500}
odali = dict(kayit, i="not-2_b", b="Ortak", oda="abcdefghijklmnop1234",
             k="A" * 42 + "E", p="b", sh=True, h=1800000000000, t="HAFTALIK")
yaz("not_listesi", "iki_not.json", sikistir([kayit, odali]))
yaz("not_listesi", "bos.json", "[]")
yaz("not_listesi", "nesne.json", "{}")
yaz("not_listesi", "gecersiz_kimlik.json", sikistir([dict(kayit, i="../disari"), {"i": 7}, 3]))
yaz("not_listesi", "anahtarsiz_oda.json", sikistir([dict(kayit, oda="abcdefghijklmnop1234")]))
yaz("not_listesi", "sinir_sayilar.json",
    sikistir([dict(kayit, o=-9223372036854775808, g=9223372036854775807)]).replace(
        "1700000000500", "1e400"))

ayarlar = {"ad": "Ayşe", "zemin": "NOKTALI", "tema": "Koyu",
           "silinen_notlar": {"not1": 1700000000000, "not2": -5, "not3": "x"},
           "kapatilacak_odalar": ["oda1.anahtar", 5, "oda2"], "hesap_jeton": "a" * 64}
yaz("ayarlar", "dolu.json", json.dumps(ayarlar, indent=2, ensure_ascii=False, sort_keys=True))
yaz("ayarlar", "bos.json", "{}")
yaz("ayarlar", "dizi.json", "[1]")
yaz("ayarlar", "buyuk_sayi.json", '{"hesap_jeton": "' + "b" * 64 + '", "x": 1e400}')
yaz("ayarlar", "ic_ice.json", '{"a": ' + "[" * 40 + "]" * 40 + "}")
yaz("ayarlar", "cok_derin.json", '{"a": ' + "[" * 100 + "]" * 100 + "}")

# --- pictures -------------------------------------------------------------------------------
def convert(girdi_args, bicim):
    with tempfile.TemporaryDirectory() as d:
        cikti = os.path.join(d, "r." + bicim.split(":")[-1].lower())
        subprocess.run(["convert", *girdi_args, "-strip", f"{bicim}:{cikti}"], check=True)
        with open(cikti, "rb") as f:
            return f.read()


KARE = ["-size", "3x2", "gradient:red-blue"]
SAYDAM = ["-size", "4x4", "xc:none", "-fill", "#00ff0080", "-draw", "point 1,1"]
resimler = {
    "png": {"rgb.png": convert(KARE, "PNG24"), "saydam.png": convert(SAYDAM, "PNG32"),
            "paletli.png": convert(KARE, "PNG8"), "16bit.png": convert(KARE, "PNG48")},
    "jpeg": {"renkli.jpg": convert(KARE, "JPEG"),
             "gri.jpg": convert(KARE + ["-colorspace", "Gray"], "JPEG"),
             "asamali.jpg": convert(KARE + ["-interlace", "JPEG"], "JPEG")},
    "webp": {"kayipli.webp": convert(KARE, "WEBP"),
             "kayipsiz.webp": convert(SAYDAM + ["-define", "webp:lossless=true"], "WEBP")},
    "gif": {"tek.gif": convert(KARE, "GIF"), "saydam.gif": convert(SAYDAM, "GIF"),
            "iki_kare.gif": convert(KARE + KARE, "GIF")},
    "bmp": {"24bit.bmp": convert(KARE, "BMP3"), "32bit.bmp": convert(SAYDAM, "BMP"),
            "paletli.bmp": convert(KARE + ["-type", "Palette"], "BMP3")},
}
for hasat, dosyalar in resimler.items():
    for ad, veri in dosyalar.items():
        yaz(hasat, ad, veri)
        yaz(hasat, "kesik_" + ad, veri[: len(veri) * 2 // 3])
        yaz("resim", ad, veri)
yaz("bmp", "dib_24bit.bin", resimler["bmp"]["24bit.bmp"][14:])
yaz("resim", "dib_32bit.bin", resimler["bmp"]["32bit.bmp"][14:])
yaz("resim", "taninmayan.bin", b"\x00\x01\x02\x03")

# --- base64, inflate, sealed data ------------------------------------------------------------
for ad, metin in {"bos": "", "tek": "Zg==", "iki": "Zm8=", "uc": "Zm9v", "url": "-_8", "bosluk": " Zm9v",
                  "artik_bit": "Zh==", "fazla_dolgu": "Zg===", "karisik": "+/-_"}.items():
    yaz("taban64", ad + ".txt", metin)

akis = zlib.compress("merhaba dünya ".encode() * 20, 6)
yaz("genislet", "merhaba.z", akis)
yaz("genislet", "bos.z", zlib.compress(b"", 6))
yaz("genislet", "sonra_cop.z", akis + b"cop")
yaz("genislet", "yanlis_adler.z", akis[:-1] + bytes([akis[-1] ^ 1]))
yaz("genislet", "saklanan_blok.z", zlib.compress(os.urandom(64), 0))
yaz("genislet", "kesik.z", akis[:10])

yaz("muhur", "oda_verisi.bin", b"\x01" + zlib.compress(sikistir({"ogeler": [OGELER["kalem"]]}).encode()))
yaz("muhur", "utf8_degil.bin", b"\x01" + zlib.compress(b"\xff\xfe"))
yaz("muhur", "sikistirilmamis.bin", b"\x01merhaba")
yaz("muhur", "metin_kisa.bin", b"\x00" + base64.b64encode(bytes(28)))
yaz("muhur", "metin_etiket_yanlis.bin", b"\x00 " + base64.b64encode(bytes(40)) + b"\n")
yaz("muhur", "metin_base64_degil.bin", b"\x00" + b"!!!!" * 10)

# --- links and public keys ------------------------------------------------------------------
anahtar = base64.urlsafe_b64encode(bytes(range(32))).decode().rstrip("=")
yaz("baglanti", "baglanti.txt", f"https://velmor.invalid/#abcdefghij0123456789.{anahtar}")
yaz("baglanti", "mesaj.txt", f"Şu nota bak: x.y https://a.b/#Oda1234567890ABCDEFG.{anahtar}!")
yaz("baglanti", "kisa_kimlik.txt", f"kisa.{anahtar}")
yaz("baglanti", "alanlar.txt", f"abcdefghij0123456789\n{anahtar}=")
yaz("baglanti", "alanlar_kisa_anahtar.txt", f"abcdefghij0123456789\n{anahtar[:-1]}")


def openssl_der(egri, sikisik):
    ozel = subprocess.run(["openssl", "ecparam", "-name", egri, "-genkey", "-noout"],
                          check=True, capture_output=True).stdout
    args = ["openssl", "ec", "-pubout", "-outform", "DER"]
    if sikisik:
        args += ["-conv_form", "compressed"]
    return subprocess.run(args, input=ozel, check=True, capture_output=True).stdout


p256 = openssl_der("prime256v1", False)
yaz("acik_anahtar", "p256.der", p256)
yaz("acik_anahtar", "p256_sikisik.der", openssl_der("prime256v1", True))
yaz("acik_anahtar", "p384.der", openssl_der("secp384r1", False))
yaz("acik_anahtar", "kesik.der", p256[:60])
yaz("acik_anahtar", "egri_disi.der", p256[:-1] + bytes([p256[-1] ^ 1]))
print("tohumlar yazıldı:", KOK, file=sys.stderr)
