// The fake server's rooms: each holds the sealed items of one note (never opened here), its
// sequence number, the presence and cursors of its participants, and the live channels connected
// to it. The room API over HTTP, the long polls and the WebSocket channel all work on these
// through the functions below; the caller holds HesapDeposu::kilit for every one of them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// The clock of presences, cursors and silences: the steady clock, moved on by
// SahteSunucu::saati_ilerlet, so that a test ages them without waiting (a busy machine stretches
// a wait, not this).
struct SahteSaat {
  using duration = std::chrono::steady_clock::duration;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::steady_clock::time_point;
  static constexpr bool is_steady = true;
  static time_point now() { return std::chrono::steady_clock::now() + duration(ileri()); }
  static std::atomic<rep>& ileri() {
    static std::atomic<rep> d{0};
    return d;
  }
};

// One live channel (a WebSocket session) as the rooms see it. Its functions only queue work for
// the channel's own thread, so they may be called with the store's lock held.
struct KanalUcu {
  virtual ~KanalUcu() = default;
  // Sends one JSON text; `tip` is its "tip" ("veri", "varlik", "onay", "hata", or "ham" for a
  // text a test injects), by which outgoing fault rules are looked up.
  virtual void yaz(std::string tip, std::string metin) = 0;
  // Ends the session: with a close frame, or (sert) by dropping the connection.
  virtual void kapat(bool sert) = 0;
  std::string kisi;  // the participant's person id, set by the join
  std::optional<std::string> hesap;  // the account token of the join
};

// The winning version of one item, as the room keeps it.
struct OdaKaydi {
  std::string d;    // sealed payload, opaque
  int64_t v = 0;    // version ("v")
  int64_t n = 0;    // tie-break ("n")
  int64_t seq = 0;  // the room sequence number this version got
  std::string giris;  // the version as an "ogeler" entry: its JSON text, made once when stored
};

struct SahteImlec {
  std::string d;  // sealed cursor
  SahteSaat::time_point zaman;
};

struct SahteVarlik {
  std::string d;                 // the last sealed presence
  SahteSaat::time_point zaman;   // last join, presence or poll
};

struct SahteOda {
  std::string yetki;                // the access value the room was registered with
  std::string sahip;                // account id of the owner (empty: created without an account)
  std::vector<std::string> uyeler;  // invited members' e-mails, in order
  bool kisitli = false;             // set by an invitation, until "kisit_kaldir"; while set,
                                    // only the owner and the members get in
  int64_t seq = 0;                  // the room's sequence number
  bool kapali = false;              // closed by "kapat": every later use is refused with "kapali"
  std::map<std::string, OdaKaydi> ogeler;       // by item id
  // The items of `ogeler` by the seq of their version. It points into `ogeler`, which a move
  // keeps and a copy would not: rooms are never copied.
  std::map<int64_t, std::map<std::string, OdaKaydi>::const_iterator> sira;
  std::map<std::string, SahteImlec> imlecler;   // by person id
  std::map<std::string, SahteVarlik> varlik;    // by person id
  std::vector<std::shared_ptr<KanalUcu>> kanallar;  // joined live channels
  uint64_t degisim = 0;  // raised by new items, cursors and changes of who is present; long
                         // polls wait for it to move

  SahteOda() = default;
  SahteOda(SahteOda&&) = default;
  SahteOda& operator=(SahteOda&&) = default;
  SahteOda(const SahteOda&) = delete;
  SahteOda& operator=(const SahteOda&) = delete;
};

// Limits and timing of the rooms; tests change them through SahteSunucu::oda_ayari_yaz.
struct OdaAyari {
  size_t boyut_siniri = 0;        // bytes of stored "d" texts per room; 0: no limit ("dolu")
  int yeni_oda_siniri = -1;       // rooms the server may still create; -1: no limit ("sinir")
  std::chrono::milliseconds bekleme{10000};  // how long an "al" with "bekle" is held at most
  size_t sayfa_ogesi = 0;         // items per "al" reply before "devam"; 0: no count limit
  size_t sayfa_baytlari = 4000000;  // "d" bytes per "al" reply or "veri" message (one item always fits)
  // The clients' batch rule: a "gonder" batch closes before an item once the "d" lengths of the
  // items in it have reached this; a batch that goes on is refused as malformed. 0: not checked.
  size_t parti_siniri = 1000000;
  std::chrono::milliseconds ping_araligi{5000};  // pings on every live channel
  std::chrono::milliseconds varlik_omru{30000};  // a polling participant stays present this long
};

// A refusal: the HTTP status and the "hata" word.
struct OdaRetti {
  int durum;
  std::string kelime;
};

struct HesapDeposu;

// The room of a request, checked in this order: created when missing (when `olustur`, within
// the new-room limit, owned by the account of `hesap`), the access value, closed, and for a
// restricted room the account of `hesap` (owner or member).
std::variant<SahteOda*, OdaRetti> oda_erisimi(HesapDeposu& d, const std::string& oda,
                                             const std::string& yetki,
                                             const std::optional<std::string>& hesap, bool olustur);

// Checks the shape of an "ogeler" list: objects with exactly "d" (text), "i" (text), "n" and "v"
// (signed 32-bit integers).
bool oda_ogeleri_gecerli_mi(const nlohmann::json& ogeler);

// Whether a well-formed "ogeler" list keeps the clients' batch rule (OdaAyari::parti_siniri):
// no item follows once the "d" lengths before it have reached the limit. The first item always
// fits, whatever its size.
bool oda_partisi_gecerli_mi(const nlohmann::json& ogeler, const OdaAyari& ayar);

// Stores the entries that win over the room's versions (higher "v", or equal "v" and lower "n"),
// each with the next sequence number, and returns the texts of those that did (OdaKaydi::giris),
// in list order; nothing when the room's size limit would be passed ("dolu": the whole batch is
// refused).
std::optional<std::vector<std::string>> oda_ogelerini_yaz(SahteOda& o, const nlohmann::json& ogeler,
                                                          const OdaAyari& ayar);

// Stores a cursor {"k", "d"}.
void oda_imleci_yaz(SahteOda& o, const nlohmann::json& imlec, SahteSaat::time_point simdi);

// Records a participant as present; `d` replaces the sealed presence when given. True when who
// is present (or what they announce) changed.
bool oda_varligi_yaz(SahteOda& o, const std::string& kisi, const std::optional<std::string>& d,
                     SahteSaat::time_point simdi);

// Removes a participant whose last channel closed, with its cursor. True when it was present.
bool oda_varligini_sil(SahteOda& o, const std::string& kisi);

// The lists every reply carries: presence [{"k","d"}] and cursors [{"d","k","yas"}] of the
// participants present now (a live channel, or seen within `omur`).
nlohmann::json oda_varlik_listesi(const SahteOda& o, SahteSaat::time_point simdi,
                                  std::chrono::milliseconds omur);
nlohmann::json oda_imlec_listesi(const SahteOda& o, SahteSaat::time_point simdi,
                                 std::chrono::milliseconds omur);

// One page of the items newer than `sonra`, in sequence order: "ogeler", the "seq" after them
// and whether more are left ("devam").
struct OdaSayfasi {
  nlohmann::json ogeler = nlohmann::json::array();
  int64_t seq = 0;
  bool devam = false;
};
OdaSayfasi oda_sayfasi(const SahteOda& o, int64_t sonra, size_t en_cok_oge, size_t en_cok_bayt);

// An item as an "ogeler" entry.
nlohmann::json oda_kaydi_json(const std::string& kimlik, const OdaKaydi& k);

// [BOLUM] what the live channels are told

// One page of a join's catch-up after `sonra` (no item count limit) as its "veri" text: the dump
// of {"tip":"veri","seq","varlik","imlecler"} with "ogeler" when there are items, made from the
// kept entry texts and the given dumps of the two lists. "seq" and "devam" as in oda_sayfasi.
struct OdaYetismeSayfasi {
  std::string metin;
  int64_t seq = 0;
  bool devam = false;
};
OdaYetismeSayfasi oda_yetisme_sayfasi(const SahteOda& o, int64_t sonra, size_t en_cok_bayt,
                                      const std::string& varlik, const std::string& imlecler);

// A "veri" to every channel of the room but `haric`: the entries given (their texts), the room's
// "seq", the presence list, and when `imlecler_de` the cursor list.
void oda_veri_yayinla(SahteOda& o, const std::vector<std::string>& girisler, bool imlecler_de,
                      const KanalUcu* haric, const OdaAyari& ayar);
// A "varlik" with the presence list to every channel of the room but `haric`.
void oda_varlik_yayinla(SahteOda& o, const KanalUcu* haric, const OdaAyari& ayar);
// Closes the room: every channel gets {"tip":"hata","hata":"kapali"} and is closed.
void oda_kapat(SahteOda& o);
// Takes a member off a restricted room ("uye_cikar"): the live channels of accounts the room no
// longer admits get {"tip":"hata","hata":"hesap"} and are closed, as their next push would be.
void oda_uyesini_cikar(HesapDeposu& d, SahteOda& o, const std::string& eposta);
