// The room API: POST {server}/api with one JSON object naming its operation in "islem" ("al",
// "gonder", "kapat") and carrying the room id "oda" and its access value "yetki", plus the
// account token "hesap" while the user is signed in.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "hesap/istek.h"
#include "model/sonuc.h"
#include "ortak/ortak_durum.h"

inline constexpr const char* ODA_DOLU_METNI = "Oda dolu (boyut sınırı)";
inline constexpr const char* ODA_YETKI_METNI = "Oda anahtarı geçersiz";
inline constexpr const char* ODA_HESAP_METNI = "Yalnız davet edilen Google hesapları girebilir";
inline constexpr const char* ODA_SINIR_METNI = "Çok fazla yeni oda, sonra deneyin";

// Why a room request gave no result: the room was closed by its sharer (`kapali`), or the user
// text in `metin`; `kelime` is the refusal word the server sent ("" when there was none).
struct OdaHatasi {
  bool kapali = false;
  std::string metin;
  std::string kelime;
};

// The room turned this user away ("hesap": the account is not admitted, or no longer; "yetki": the
// key does not open it). Recorded and asked again later (erisim_kaydi.h), not at once.
bool erisim_reddi_mi(std::string_view kelime);

// The room API's address under the server in use.
std::string oda_api_adresi();

// The user text of a refusal word: "dolu", "yetki", "hesap" and "sinir" have their own; any other
// word, and no word, is "Sunucu hatası ({durum})". "kapali" is not a text (see OdaHatasi).
std::string oda_hatasi_metni(std::string_view kelime, uint16_t durum);

// A room request's reply as the room's: a 2xx whose body is not whole JSON (a captive portal's
// page, a cut body) did not come from the room and counts as no reply, "İnternet bağlantısı yok",
// so nothing is taken for accepted.
Sonuc<ApiYaniti> oda_yaniti(Sonuc<ApiYaniti> yanit);

// What a room request's outcome means (oda_yaniti first): a 2xx reply's body as it came (even one holding a
// "hata"); no reply, or a 2xx whose body is not whole JSON: "İnternet bağlantısı yok";
// any other status by its "hata", compared as a whole word, case-sensitive.
Sonuc<nlohmann::json, OdaHatasi> oda_yaniti_coz(Sonuc<ApiYaniti> yanit);

// Sends `govde` (the caller's fields with "islem") with the room's own "oda" and "yetki" (they
// replace fields of those names) and "hesap" read from the settings at this call (absent while
// signed out), and reads the outcome with oda_yaniti_coz. Keeps no state; may run on two threads
// at once.
Sonuc<nlohmann::json, OdaHatasi> oda_api_cagir(OrtakDurum& ortak, nlohmann::json govde,
                                               std::chrono::milliseconds zaman_asimi);
