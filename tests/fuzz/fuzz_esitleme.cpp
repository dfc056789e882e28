// Harness of the full sync: the keyring record with its note entries, the room pass's "seqler",
// "gonder" and "al" replies with wire items, and the invitation exchange that ends the sync, all
// run by esitleme_calistir over a data folder with notes in rooms.
#include <string>

#include "ag_ortak.h"
#include "belge/belge_dosyasi.h"
#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/dosya.h"
#include "depo/not_listesi.h"
#include "hasatlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "ortak/esitleme_calistirma.h"

using nlohmann::json;

namespace {

constexpr const char* ODASIZ_NOT = "odasiz1";          // no room yet
constexpr std::string_view BOZUK_LISTE = "[{\"i\":";       // a notes index cut short

const json KALEM = {{"i", "0lq2x9k0aaaaaaa1"}, {"n", -1234}, {"p", {10.5, 20.25, 0.5, 30, 40, 1}},
                    {"r", -14803426}, {"t", "k"}, {"v", 3}, {"w", 2.5}};
const json YAZI = {{"i", "0lq2x9k0aaaaaaa3"}, {"n", 0}, {"p", {5, 5, 1}}, {"r", -16776961},
                   {"t", "y"}, {"v", 2}, {"w", 16}, {"y", "Çizim ğüşıö"}};

NotKaydi not_kaydi(const char* kimlik, const OdaAnahtari* oda, bool sahip) {
  NotKaydi k;
  k.kimlik = kimlik;
  k.baslik = std::string("Not ") + kimlik;
  if (oda) {
    k.oda = oda->oda;
    k.oda_anahtari = oda_anahtar_metni_yaz(*oda);
    k.paylasim_modu = sahip ? "b" : "h";
  }
  k.oda_sahibi = sahip;
  k.olusturma = k.guncelleme = k.ust_veri_zamani = FUZZ_SAAT - 60'000;
  return k;
}

void not_dosyasi_yaz(const FuzzVeriKlasoru& v, const char* kimlik, const json& icerik) {
  fuzz_denetle(!belge_dosyasi_yaz(v.depo->klasor, kimlik, icerik.dump()), "not dosyası yazılamadı");
}

}  // namespace

// The first record holds option letters: "a" the shared note is open in the editor, "s" a note
// deleted here waits in "silinen_notlar", "b" the notes index on disk is damaged (so a copy kept
// aside is expected). The rest is the script of replies.
void fuzz_tam_esitleme(FuzzGirdisi veri) {
  static const bool hazir = [] {
    hesap_kancalarini_kur({});
    return true;
  }();
  (void)hazir;
  const std::vector<std::string_view> kayitlar = kayitlara_bol(fuzz_metni(veri));
  const std::string_view secenekler = kayitlar[0].substr(0, 16);
  const bool bozuk_liste = secenekler.find('b') != std::string_view::npos;
  const FuzzAnahtarlari& a = fuzz_anahtarlari();

  anahtarlik_durumu_sifirla();
  const FuzzVeriKlasoru v =
      veri_klasoru_hazirla(json{{"hesap_jeton", std::string(FUZZ_JETON)}, {"hesap_kimlik", "hesap1"}});
  ana_anahtar_yaz(*v.depo, a.ana);
  not_kaydi_guncelle(*v.depo, not_kaydi(PAYLASILAN_NOT, &a.odalar[0], true));
  not_kaydi_guncelle(*v.depo, not_kaydi(KATILINAN_NOT, &a.odalar[1], false));
  not_kaydi_guncelle(*v.depo, not_kaydi(ODASIZ_NOT, nullptr, true));
  // The shared note has an unsent item, so the room pass pushes before it pulls.
  not_dosyasi_yaz(v, PAYLASILAN_NOT, {{"kirli", {KALEM["i"]}}, {"ogeler", {KALEM, YAZI}}, {"seq", 4}});
  not_dosyasi_yaz(v, KATILINAN_NOT, {{"ogeler", {YAZI}}, {"seq", 7}});
  not_dosyasi_yaz(v, ODASIZ_NOT, {{"ogeler", {KALEM}}, {"seq", 0}});
  if (secenekler.find('s') != std::string_view::npos) silinen_not_ekle(*v.depo, "silinen1", FUZZ_SAAT - 5000);
  if (secenekler.find('a') != std::string_view::npos) {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    d.acik_not = PAYLASILAN_NOT;
  }
  if (bozuk_liste) {
    fuzz_denetle(!dosya_guvenli_yaz(v.depo->klasor / "notlar.json", BOZUK_LISTE), "liste bozulamadı");
  }

  aktarim_betigi_kur(betik_oku(kayitlar, 1));
  (void)esitleme_calistir(*v.depo);

  veri_klasorunu_denetle(v, bozuk_liste ? std::optional(BOZUK_LISTE) : std::nullopt);
  istekleri_denetle();
}
