#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into tohumlar/<harness>/: a handful of small
valid inputs of each gate and the edges around its rules. Pictures come from ImageMagick's
convert and keys from the openssl command; the rest is written here. Run it again after a gate's
format changes and commit what changed (keys and some pictures differ from run to run). Names
of harnesses as arguments write only their folders."""
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

KOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tohumlar")
SECILEN = set(sys.argv[1:])


def yaz(hasat, ad, veri):
    if SECILEN and hasat not in SECILEN:
        return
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
            "paletli.png": convert(KARE, "PNG8"), "16bit.png": convert(KARE, "PNG48"),
            "16bit_serpistirilmis.png": convert(KARE + ["-interlace", "PNG"], "PNG48")},
    "jpeg": {"renkli.jpg": convert(KARE, "JPEG"),
             "gri.jpg": convert(KARE + ["-colorspace", "Gray"], "JPEG"),
             "asamali.jpg": convert(KARE + ["-interlace", "JPEG"], "JPEG")},
    "webp": {"kayipli.webp": convert(KARE, "WEBP"),
             "kayipsiz.webp": convert(SAYDAM + ["-define", "webp:lossless=true"], "WEBP")},
    "gif": {"tek.gif": convert(KARE, "GIF"), "saydam.gif": convert(SAYDAM, "GIF"),
            "iki_kare.gif": convert(KARE + KARE, "GIF")},
    "bmp": {"24bit.bmp": convert(KARE, "BMP3"), "32bit.bmp": convert(SAYDAM, "BMP"),
            "paletli.bmp": convert(KARE + ["-type", "Palette"], "BMP3"),
            "rle8.bmp": convert(KARE + ["-type", "Palette", "-compress", "RLE"], "BMP3"),
            "os2.bmp": convert(KARE + ["-type", "Palette"], "BMP2")},
}


def bmp_yap(genislik, yukseklik, bit, sikistirma, palet, govde):
    """A BMP with a 40-byte info header, for the forms convert does not write."""
    dib = struct.pack("<IiiHHIIiiII", 40, genislik, yukseklik, 1, bit, sikistirma, len(govde),
                      2835, 2835, len(palet) // 4, 0) + palet + govde
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40 + len(palet)) + dib


# RLE4 with every escape: an absolute run with its padding, end of line, a run, a delta, end of
# bitmap. Palette red, green, blue, white.
resimler["bmp"]["rle4.bmp"] = bmp_yap(
    5, 2, 4, 2, bytes.fromhex("0000ff00" "00ff0000" "ff000000" "ffffff00"),
    bytes.fromhex("000501230000" "0000" "0321" "00020100" "0130" "0001"))
for hasat, dosyalar in resimler.items():
    for ad, veri in dosyalar.items():
        yaz(hasat, ad, veri)
        yaz(hasat, "kesik_" + ad, veri[: len(veri) * 2 // 3])
        yaz("resim", ad, veri)


def animasyonlu_webp(tek, genislik, yukseklik):
    """An animated WebP of two frames, each the VP8L chunk of the still lossless file `tek`: the
    first at (0, 0), the second at (2, 2) and written over what is below."""
    def parca(tur, veri):
        return tur + struct.pack("<I", len(veri)) + veri + b"\0" * (len(veri) % 2)

    def u24(v):
        return struct.pack("<I", v)[:3]

    kare_w, kare_h = 4, 4  # the size of SAYDAM
    govde = b"WEBP" + parca(b"VP8X", b"\x12\0\0\0" + u24(genislik - 1) + u24(yukseklik - 1))
    govde += parca(b"ANIM", b"\0" * 6)
    for x, y, bayrak in ((0, 0, 0), (2, 2, 2)):
        govde += parca(b"ANMF", u24(x // 2) + u24(y // 2) + u24(kare_w - 1) + u24(kare_h - 1) +
                       u24(100) + bytes([bayrak]) + tek[12:])
    return b"RIFF" + struct.pack("<I", len(govde)) + govde


ANIMASYON = animasyonlu_webp(resimler["webp"]["kayipsiz.webp"], 6, 6)
for hasat in ("webp", "resim"):
    yaz(hasat, "animasyonlu.webp", ANIMASYON)
yaz("webp", "kesik_animasyonlu.webp", ANIMASYON[: len(ANIMASYON) * 2 // 3])
yaz("bmp", "dib_24bit.bin", resimler["bmp"]["24bit.bmp"][14:])
yaz("bmp", "dib_rle8.bin", resimler["bmp"]["rle8.bmp"][14:])
yaz("bmp", "dib_os2.bin", resimler["bmp"]["os2.bmp"][14:])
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
# --- network gates (input format: ag_ortak.h) ----------------------------------------------------
# Records are split by the line "%%"; a reply record starts with "200", "200k" (cut), "yok" or
# "ret". "\x01<letter>...\x02" is sealed by the harness with the fixed keys: A keyring content,
# O<d> a room payload of room d, Z an envelope for the account, K the vault, P the public key,
# I<d> and R<d> room d's id and key text.
AYRAC = "\n%%\n"


def m(harf, ic=""):
    return "\x01" + harf + ic + "\x02"


def betik(*kayitlar):
    return AYRAC.join(kayitlar)


def yanit(durum, govde=""):
    if not isinstance(govde, str):
        govde = sikistir(govde)
    return f"{durum}\n{govde}"


JETON = "0123456789abcdef" * 4
GIRIS = {"ad": "Ayşe", "eposta": "ayse@ornek.com", "jeton": JETON, "kimlik": "hesap1"}
GOOGLE = {"access_token": "ya29.a0Af", "expires_in": 3599, "id_token": "eyJhbGciOi.eyJzdWIi.c2ln",
          "scope": "openid email profile", "token_type": "Bearer"}


def oda_ogesi(oda, oge):
    return ('{"d":' + m("O" + str(oda), sikistir(oge)) + f',"i":"{oge["i"]}","n":{oge["n"]},'
            f'"v":{oge["v"]}}}')


def anahtarlik_kaydi(icerik, surum=5, silinme=0):
    return ('{"kasa":' + m("K") + f',"silinme":{silinme},"surum":{surum},"veri":' +
            m("A", icerik) + "}")


def not_girdisi(kimlik, oda, baslik, g, sahip=True, p="b", s=None):
    e = ('{"b":"' + baslik + '","g":' + str(g) + ',"i":"' + kimlik + '","k":' +
         (m("R" + str(oda)) if oda is not None else "null") + ',"o":' +
         (m("I" + str(oda)) if oda is not None else "null") + ',"p":"' + p + '","sh":' +
         ("true" if sahip else "false") + ',"y":1749999940000,"z":"KARELI"')
    if s is not None:
        e += ',"s":' + ("true" if s else "false")
    return e + "}"


ICERIK = ('{"f":[{"e":"arkadas@ornek.com","g":1700000000000,"s":false},{"e":"eski@ornek.com","s":true}],'
          '"n":[' + not_girdisi("paylasilan1", 0, "Not paylasilan1", 1749999940000) + "," +
          not_girdisi("katilinan1", 1, "Not katilinan1", 1749999940000, False, "h") + "," +
          not_girdisi("baskasi1", 2, "Başka bilgisayardan", 1749999950000, False, "h") + "," +
          not_girdisi("silinmis1", None, "", 1749999000000, s=True) + "]}")
DAVETLER = ('{"bekleyen":[{"acik":' + m("P") + ',"id":"d2","oda":' + m("I0") + '}],"gelen":[{"ad":"Ali",'
            '"eposta":"ali@ornek.com","id":"d3","zarf":' +
            m("Z", '{"b":"Ortak başlık","k":' + m("R2") + ',"o":' + m("I2") + ',"z":"NOKTALI"}') + "}]}")
UYELER = {"kisitli": True, "sahip_mi": True, "uyeler": ["uye@ornek.com", "ikinci@ornek.com"]}

hesap_tohumlari = {
    "giris": betik("g", yanit(200, GOOGLE), yanit(200, GIRIS)),
    "giris_jetonsuz": betik("g", yanit(200, GOOGLE), yanit(200, dict(GIRIS, jeton="kisa"))),
    "giris_google_red": betik("g", yanit(400, {"error": "invalid_grant"})),
    "giris_google_kesik": betik("g", yanit("200k", sikistir(GOOGLE)[:40])),
    "giris_kapali": betik("g", yanit(200, GOOGLE), yanit(503, {"hata": "kapali"})),
    "durum": betik("dd", yanit(200, {"kimlik": "hesap2"}), yanit(200, {})),
    "durum_401": betik("dk", yanit(401, {"hata": "jeton"})),
    "sil": betik("s", yanit(200, {})),
    "sil_hata": betik("sc", yanit(500, "<html>Internal Server Error</html>"), "yok"),
    "yenile": betik("h", yanit(200, {"kimlik": "hesap1"}), yanit(200, {"surum": 0})),
    "denetle_ac": betik("koa", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, anahtarlik_kaydi(ICERIK)),
                        yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {})),
    "denetle_bozuk": betik("kk", yanit(200, '{"kasa":"{","surum":2,"veri":"AAAA"}'),
                           yanit(200, anahtarlik_kaydi('{"f":5,"n":{}}'))),
    "favori": betik("fF", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {"surum": 6}),
                    yanit(200, anahtarlik_kaydi(ICERIK, 6)), yanit(409, {"hata": "surum"}),
                    yanit(200, anahtarlik_kaydi(ICERIK, 7)), yanit(200, {"surum": 8})),
    "uyeler": betik("uxrp", yanit(200, UYELER), yanit(200, {}), yanit(200, UYELER),
                    yanit(404, {"hata": "yetki"}), yanit(200, UYELER), yanit(200, {"kisiler": ["a@b.co", 5]})),
    "davet_gonder": betik("v", yanit(200, '{"acik":' + m("P") + "}"), yanit(404, {}), yanit(200, {}),
                          yanit(200, {"bekliyor": False}), yanit(200, UYELER)),
    "davet_anahtarsiz": betik("v", yanit(200, {"acik": ""}), yanit(403, {"hata": "sahip"})),
    "davetler": betik("i", yanit(200, DAVETLER), yanit(200, {})),
    "davet_kabul_ret": betik("eE", yanit(200, {}), yanit(500, {"hata": "x"})),
    "kesik_ve_yok": betik("kou", "200k\n" + anahtarlik_kaydi(ICERIK)[:30], "yok", "ret"),
}
for ad, icerik in hesap_tohumlari.items():
    yaz("hesap_api", ad + ".txt", icerik)

giris_tohumlari = {
    "kodlu": "GET /?code=4%2F0AeanS0a&scope=email+openid&state=$D HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
    "iptal": "GET /?state=$D HTTP/1.1\r\n",
    "hata": "GET /?error=access_denied&state=$D HTTP/1.1\r\n",
    "favicon": "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
    "yanlis_durum": "GET /?code=abc&state=yanlis HTTP/1.1\r\n",
    "kod_icinde_alan": "GET /?code=%26client_id%3Dkotu%26x&state=$D HTTP/1.1\r\n",
    "bosluklu": "  GET\t/?state=$D&code=x+y%zz%4 HTTP/1.1\n",
    "utf8_degil": b"GET /?code=\xff\xfe&state=$D HTTP/1.1\r\n",
    "satirsiz": "GET /?code=1&state=$D",
    "bos": "",
}
for ad, icerik in giris_tohumlari.items():
    yaz("giris_satiri", ad + ".txt", icerik)

# The full sync's requests in order: anahtarlik_al, anahtarlik_yaz (the roomless note got a room),
# seqler, gonder and al of the shared note, al of the joined note, gonder of the new room,
# davetler and the envelope it completes.
ALINAN = [OGELER["dikdortgen"], dict(OGELER["kalem"], v=4, p=[1, 2, 1])]
AL = '{"devam":false,"ogeler":[' + ",".join(oda_ogesi(0, o) for o in ALINAN) + '],"seq":9}'
AL1 = '{"devam":false,"ogeler":[' + oda_ogesi(1, OGELER["elips"]) + "],\"seq\":9}"
SEQLER = '{"seq":{' + m("I0") + ":9," + m("I1") + ":9}}"
esitleme_tohumlari = {
    "tam": betik("", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {"surum": 6}), yanit(200, SEQLER),
                 yanit(200, {}), yanit(200, AL), yanit(200, AL1), yanit(200, {}), yanit(200, DAVETLER),
                 yanit(200, {})),
    "acik_not_silinen": betik("as", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {"surum": 6}),
                              yanit(200, SEQLER), yanit(200, AL1), yanit(200, {}), yanit(200, DAVETLER)),
    "cakisma": betik("", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(409, {"hata": "surum"}),
                     yanit(200, anahtarlik_kaydi(ICERIK, 6)), yanit(200, {"surum": 7}), yanit(401, {})),
    "devamli_al": betik("", yanit(200, anahtarlik_kaydi('{"n":[]}')), yanit(200, {"surum": 6}),
                        yanit(200, SEQLER), yanit(200, {}),
                        yanit(200, '{"devam":true,"ogeler":[' + oda_ogesi(0, OGELER["yazi"]) + '],"seq":6}'),
                        yanit(200, AL), yanit(200, '{"devam":true,"seq":9}'), "yok"),
    "oda_kapali": betik("", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {"surum": 6}),
                        yanit(200, SEQLER), yanit(410, {"hata": "kapali"}), yanit(200, AL1),
                        "200k\n{\"ogeler\":["),
    "anahtarlik_yok": betik("", yanit(200, {"surum": 0})),
    "baska_anahtar": betik("b", yanit(200, '{"kasa":' + m("K") + ',"surum":3,"veri":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}')),
    "bozuk_liste": betik("b", yanit(200, anahtarlik_kaydi(ICERIK)), yanit(200, {"surum": 6}),
                         yanit(200, SEQLER)),
}
for ad, icerik in esitleme_tohumlari.items():
    yaz("tam_esitleme", ad + ".txt", icerik)

VARLIK = '[{"d":' + m("O0", '{"h":"hesap2"}') + ',"k":"kisi00000002"},{"d":' + m("O0", "{}") + ',"k":"kisi00000001"}]'
IMLECLER = ('[{"d":' + m("O0", '{"a":"Ali Veli","c":true,"r":-65536,"x":10.5,"y":20}') +
            ',"k":"kisi00000002","yas":2},{"d":' + m("O0", '{"a":5,"x":1e300,"y":"q"}') +
            ',"k":"kisi00000003","yas":-9223372036854775808}]')
VERI = ('{"imlecler":' + IMLECLER + ',"ogeler":[' + ",".join(oda_ogesi(0, o) for o in ALINAN) +
        '],"seq":12,"tip":"veri","varlik":' + VARLIK + "}")
oturum_tohumlari = {
    "veri_onay": betik("m\n" + VERI, "m\n{\"tip\":\"onay\"}", "-", "m\n{\"tip\":\"varlik\",\"varlik\":" + VARLIK + "}"),
    "sinir_dolu": betik("m\n{\"hata\":\"sinir\",\"tip\":\"hata\"}", "-", "m\n{\"hata\":\"dolu\",\"tip\":\"hata\"}",
                        "d", "m\n{\"tip\":\"onay\"}"),
    "gonderim_bozuk": betik("g", "-", "m\n" + VERI, "x"),
    "yetki": betik("m\n{\"hata\":\"yetki\",\"tip\":\"hata\"}"),
    "kapali": betik("-", "m\n{\"hata\":\"kapali\",\"tip\":\"hata\"}"),
    "hesap": betik("m\n{\"hata\":\"hesap\",\"tip\":\"hata\"}"),
    "hata": betik("d", "h"),
    "bozuk_mesajlar": betik("m\n[1,2]", "m\n{\"tip\":5}", "m\n{\"tip\":\"veri\",\"ogeler\":{},\"imlecler\":[],\"seq\":1.5}",
                            "m\n{\"tip\":\"veri\",\"ogeler\":[{\"d\":\"AAAA\",\"i\":\"x\",\"v\":1}]}"),
}
for ad, icerik in oturum_tohumlari.items():
    yaz("ortak_oturum", ad + ".txt", icerik)


def cerceve(op, yuk, son=True):
    bas = bytes([(0x80 if son else 0) | op])
    if len(yuk) < 126:
        bas += bytes([len(yuk)])
    elif len(yuk) < 65536:
        bas += bytes([126]) + struct.pack(">H", len(yuk))
    else:
        bas += bytes([127]) + struct.pack(">Q", len(yuk))
    return bas + yuk


YUKSELTME = (b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             b"Sec-WebSocket-Accept: $K\r\n\r\n")
AYRAC_B = AYRAC.encode()
websocket_tohumlari = {
    "metinler": YUKSELTME + AYRAC_B + cerceve(1, b'{"tip":"onay"}') + cerceve(1, "çğü".encode()) +
    cerceve(1, b"x" * 300),
    "parcali": YUKSELTME + AYRAC_B + cerceve(1, b'{"tip":', False) + cerceve(9, b"p") +
    cerceve(0, b'"onay"}'),
    "ping_pong_kapat": YUKSELTME + AYRAC_B + cerceve(9, b"") + cerceve(10, b"x") + cerceve(2, b"\x00\x01") +
    cerceve(8, struct.pack(">H", 1000) + b"bitti"),
    "utf8_degil": YUKSELTME + AYRAC_B + cerceve(1, b"\xff\xfe"),
    # A character cut by the end of the message, whose last frame is an empty continuation.
    "utf8_bos_devamla_biter": YUKSELTME + AYRAC_B + cerceve(1, b"\xc3", False) + cerceve(0, b""),
    "maskeli": YUKSELTME + AYRAC_B + bytes([0x81, 0x84, 1, 2, 3, 4]) + b"abcd",
    "dev_boy": YUKSELTME + AYRAC_B + bytes([0x81, 127]) + struct.pack(">Q", 1 << 40) + b"abc",
    "yukseltme_yok": b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nmerha",
    # A body of about 2^62 bytes announced, its first bytes in the same read as the head.
    "dev_govde": b"HTTP/1.1 200 OK\r\nContent-Length: 7335613193048642902\r\n\r\ngovde",
    "kabul_yanlis": YUKSELTME.replace(b"$K", b"dGhlIHNhbXBsZSBub25jZQ==") + AYRAC_B + cerceve(1, b"a"),
    "kesik_yukseltme": YUKSELTME[:40],
    # Frames in the same read as the upgrade reply, the last one cut short.
    "yanitla_gelen_cerceveler": YUKSELTME + cerceve(1, b'{"tip":"onay"}') + cerceve(1, "çğü".encode()) +
    cerceve(1, b"x" * 300)[:40],
    "sikistirmali": YUKSELTME.replace(b"\r\n\r\n", b"\r\nSec-WebSocket-Extensions: permessage-deflate\r\n\r\n") +
    AYRAC_B + bytes([0xc1, 3]) + b"\xca\x00\x00",
}
for ad, icerik in websocket_tohumlari.items():
    yaz("websocket", ad + ".bin", icerik)

print("tohumlar yazıldı:", KOK, file=sys.stderr)
