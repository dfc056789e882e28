// Fuzz harnesses of the reading gates: every way bytes from outside (a file, the clipboard, the
// server, a peer) enter the program. Each harness is a plain function over one input, so the same
// body runs under libFuzzer (one program per harness, libfuzzer_girisi.cpp) and over the committed
// seeds as an ordinary GoogleTest program (tohum_test.cpp).
//
// A harness never fails on hostile input by itself: the gate must answer every input with a value
// or an error. What a harness checks on top are properties that hold for every accepted input
// (what is written back reads back the same), through fuzz_denetle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

using FuzzGirdisi = std::span<const uint8_t>;

// The input's bytes as text, for the gates that take text.
inline std::string_view fuzz_metni(FuzzGirdisi veri) {
  return {reinterpret_cast<const char*>(veri.data()), veri.size()};
}

// Reports a broken property. Under libFuzzer it prints `ne` and aborts, so the input is kept as
// a crash; under GoogleTest it records a failure for the seed being fed.
void fuzz_denetle(bool kosul, const char* ne);

// A folder of this process for the gates that read from files, emptied before each input.
std::filesystem::path fuzz_bos_klasor();

void fuzz_oge(FuzzGirdisi veri);            // item JSON reader
void fuzz_not_dosyasi(FuzzGirdisi veri);    // note file "{id}.json"
void fuzz_not_listesi(FuzzGirdisi veri);    // notes index "notlar.json"
void fuzz_ayarlar(FuzzGirdisi veri);        // settings "ayarlar.json"
void fuzz_resim(FuzzGirdisi veri);          // format sniffing and every decoder behind it
void fuzz_png(FuzzGirdisi veri);
void fuzz_jpeg(FuzzGirdisi veri);
void fuzz_webp(FuzzGirdisi veri);
void fuzz_gif(FuzzGirdisi veri);
void fuzz_bmp(FuzzGirdisi veri);            // BMP file and the clipboard's bare DIB
void fuzz_taban64(FuzzGirdisi veri);        // both base64 decoders
void fuzz_muhur(FuzzGirdisi veri);          // sealed data and room payload opener
void fuzz_genislet(FuzzGirdisi veri);       // zlib inflate with its cap
void fuzz_baglanti(FuzzGirdisi veri);       // shared-note link finder and room key parser
void fuzz_acik_anahtar(FuzzGirdisi veri);   // P-256 SubjectPublicKeyInfo parser
// The network gates, over the stand-in transport of aktarim.h (input format: ag_ortak.h).
void fuzz_hesap_api(FuzzGirdisi veri);      // account API replies, Google's token reply
void fuzz_giris_satiri(FuzzGirdisi veri);   // the loopback sign-in listener's request line
void fuzz_tam_esitleme(FuzzGirdisi veri);   // full sync: keyring entries, room pass, invitations
void fuzz_ortak_oturum(FuzzGirdisi veri);   // live session messages
void fuzz_websocket(FuzzGirdisi veri);      // WebSocket upgrade reply and frames

struct FuzzHasadi {
  std::string_view ad;  // also the folder of its seeds, tohumlar/<ad>
  void (*islev)(FuzzGirdisi);
};

inline constexpr FuzzHasadi FUZZ_HASATLARI[] = {
    {"oge", fuzz_oge},           {"not_dosyasi", fuzz_not_dosyasi},
    {"not_listesi", fuzz_not_listesi}, {"ayarlar", fuzz_ayarlar},
    {"resim", fuzz_resim},       {"png", fuzz_png},
    {"jpeg", fuzz_jpeg},         {"webp", fuzz_webp},
    {"gif", fuzz_gif},           {"bmp", fuzz_bmp},
    {"taban64", fuzz_taban64},   {"muhur", fuzz_muhur},
    {"genislet", fuzz_genislet}, {"baglanti", fuzz_baglanti},
    {"acik_anahtar", fuzz_acik_anahtar},
    {"hesap_api", fuzz_hesap_api},     {"giris_satiri", fuzz_giris_satiri},
    {"tam_esitleme", fuzz_tam_esitleme}, {"ortak_oturum", fuzz_ortak_oturum},
    {"websocket", fuzz_websocket},
};
