// One entry of the notes index "notlar.json", its paper and reminder repeat, and its JSON form.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Paper of a note, stored by these names.
enum class Zemin : uint8_t { DUZ, CIZGILI, KARELI, NOKTALI };

// Repeat of a reminder, stored by these names.
enum class Tekrar : uint8_t { YOK, GUNLUK, HAFTALIK };

const char* zemin_adi(Zemin z);
// The paper an exact upper-case name stands for; any other text gives absent.
std::optional<Zemin> zemin_adindan(std::string_view ad);

const char* tekrar_adi(Tekrar t);
std::optional<Tekrar> tekrar_adindan(std::string_view ad);

// Times are ms since 1970.
struct NotKaydi {
  std::string kimlik;  // note id; also the name of the note file (see not_yolu.h)
  std::string baslik;
  std::optional<std::string> oda;            // room id
  std::optional<std::string> oda_anahtari;   // 43 characters of unpadded base64url
  std::optional<std::string> paylasim_modu;  // "b": anyone with the link, "h": invited only
  int64_t olusturma = 0;
  int64_t guncelleme = 0;       // last save of the content
  int64_t hatirlatma = 0;       // 0: no reminder
  int64_t ust_veri_zamani = 0;  // last change of title, paper or sharing: the metadata version
  bool oda_sahibi = false;      // this user made the room
  Tekrar tekrar = Tekrar::YOK;
  Zemin zemin = Zemin::CIZGILI;

  bool operator==(const NotKaydi&) const = default;
};

// An independent copy of every field.
NotKaydi not_kaydi_kopyala(const NotKaydi& kayit);

// The entry's object in "notlar.json". The room keys "k", "oda", "p" (the mode, or "") and "sh"
// are written only when both the room id and the room key are present.
nlohmann::json not_kaydi_json_yaz(const NotKaydi& kayit);

// Reads one element of "notlar.json" with the defaults of the index format. An element that is
// not an object, or whose "i" is not a text, gives absent. The id's form is not checked here.
std::optional<NotKaydi> not_kaydi_json_oku(const nlohmann::json& j);
