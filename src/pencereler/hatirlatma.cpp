/*
 * Runs the reminder dialog: a modal window with quick picks, a day.month.year and hour:minute row
 * of drag values, a repeat choice and the buttons. All of them edit one HatirlatmaDurumu that the
 * caller keeps between frames. hatirlatma_baslat fills that state from a note's record, and the
 * rows change its fields. hatirlatma_kur turns the fields into a moment when "Kur" is clicked. The
 * answer comes back in a HatirlatmaCevabi, which stays ACIK until a button decides or the window
 * closes. The overloads without `simdi` read the clock; the others take it as an argument.
 */
#include "pencereler/hatirlatma.h"

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/soluk_metin.h"
#include "cizim/sayi.h"
#include "model/kimlik.h"
#include "pencereler/dugme.h"

namespace {

// One hour in milliseconds, used by the "1 saat sonra" pick and by the default time of a note
// without a reminder.
constexpr int64_t SAAT_MS = 3'600'000;

void alanlari_koy(HatirlatmaDurumu& d, const YerelZaman& z) {
  d.yil = z.yil;
  d.ay = z.ay;
  d.gun = z.gun;
  d.saat = z.saat;
  d.dakika = z.dakika;
}

YerelZaman alanlar(const HatirlatmaDurumu& d) { return {d.yil, d.ay, d.gun, d.saat, d.dakika}; }

// `simdi` with seconds and their fractions set to zero; unchanged when that minute does not
// resolve (or cannot be converted).
int64_t dakikaya_indir(int64_t simdi, const std::optional<YerelZaman>& yerel) {
  if (!yerel) return simdi;
  return yerel_zamandan_ms(*yerel).value_or(simdi);
}

// Picks flow left to right and wrap: a label joins the line only when it fits before the window's
// right content edge. A pick shows as selected when the fields resolve to exactly its moment.
// Clicking it copies its local fields into the state and clears any earlier error.
void hizli_secimleri_ciz(HatirlatmaDurumu& d, int64_t simdi) {
  const auto secili = hatirlatma_zamani_hesapla(d);
  const float sag_sinir = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  bool ilk = true;
  for (const HizliSecim& s : hizli_secimler(simdi)) {
    const std::string etiket(s.etiket);
    const float genislik = ImGui::CalcTextSize(etiket.c_str()).x;
    if (!ilk) {
      const float sonraki = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
      if (sonraki + genislik <= sag_sinir) ImGui::SameLine();
    }
    ilk = false;
    if (secim_etiketi(etiket.c_str(), secili == s.an)) {
      alanlari_koy(d, s.yerel);
      d.hata.reset();
    }
  }
}

// One drag value of the date and time row: 0.25 per point dragged, kept within its range, and
// typed into with a double click or Ctrl+click.
void surukleme_degeri(const char* kimlik, int32_t& deger, int en_az, int en_cok, bool iki_basamak) {
  // ImGui 1.86 takes a printf format; a format without a conversion prints itself, so the text
  // of iki_basamakli_bicimle is shown as it is (typed input is still read as an integer).
  const std::string bicim = iki_basamak ? iki_basamakli_bicimle(deger) : "%d";
  // The width fits three or five digit characters plus frame padding, so a four-digit year fits in
  // the date parts.
  const float genislik = ImGui::CalcTextSize(iki_basamak ? "000" : "00000").x +
                         2 * ImGui::GetStyle().FramePadding.x;
  ImGui::SetNextItemWidth(genislik);
  // AlwaysClamp also clamps typed input, so 75 typed as minutes becomes 59. The day stays within
  // 1..31 whatever the month.
  ImGui::DragInt(kimlik, &deger, 0.25f, en_az, en_cok, bicim.c_str(),
                 ImGuiSliderFlags_AlwaysClamp);
  if (DUGME_IZLERI) {
    dugme_izi_ekle({kimlik, std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
  }
}

void tarih_satiri_ciz(HatirlatmaDurumu& d) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Tarih");
  ImGui::SameLine();
  surukleme_degeri("##gun", d.gun, 1, 31, false);
  ImGui::SameLine();
  ImGui::TextUnformatted(".");
  ImGui::SameLine();
  surukleme_degeri("##ay", d.ay, 1, 12, false);
  ImGui::SameLine();
  ImGui::TextUnformatted(".");
  ImGui::SameLine();
  surukleme_degeri("##yil", d.yil, 2020, 2100, false);
  ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x + 12);
  ImGui::TextUnformatted("Saat");
  ImGui::SameLine();
  surukleme_degeri("##saat", d.saat, 0, 23, true);
  ImGui::SameLine();
  ImGui::TextUnformatted(":");
  ImGui::SameLine();
  surukleme_degeri("##dakika", d.dakika, 0, 59, true);
}

void tekrar_satiri_ciz(HatirlatmaDurumu& d) {
  const std::pair<const char*, Tekrar> secenekler[] = {
      {"Tekrar yok", Tekrar::YOK}, {"Her gün", Tekrar::GUNLUK}, {"Her hafta", Tekrar::HAFTALIK}};
  bool ilk = true;
  for (const auto& [etiket, deger] : secenekler) {
    if (!ilk) ImGui::SameLine();
    ilk = false;
    if (secim_etiketi(etiket, d.tekrar == deger)) {
      d.tekrar = deger;
    }
  }
}

// "Kur" leaves `cevap` as it was when hatirlatma_kur refuses, so the dialog stays open with the
// error set. "Kaldır" appears only when the note already has a reminder; it answers a decision
// with moment 0 and no repeat.
void dugme_satiri_ciz(HatirlatmaDurumu& d, HatirlatmaCevabi& cevap, int64_t simdi) {
  if (yazi_dugmesi("Kur")) {
    if (auto karar = hatirlatma_kur(d, simdi)) cevap = *karar;
  }
  if (d.var_mi) {
    ImGui::SameLine();
    if (tehlikeli_dugme("Kaldır")) {
      cevap = HatirlatmaCevabi{PencereSonucu::KARAR, 0, Tekrar::YOK};
    }
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) cevap = HatirlatmaCevabi{PencereSonucu::IPTAL, 0, Tekrar::YOK};
}

}  // namespace

// Rounds through tamsayiya_cevir, pads the magnitude to two digits and puts any sign in front: 5
// gives "05", -5 gives "-05", 123 gives "123".
std::string iki_basamakli_bicimle(double deger) {
  const int64_t tam = tamsayiya_cevir<int64_t>(deger);
  std::string metin = std::to_string(tam < 0 ? -tam : tam);
  if (metin.size() < 2) metin.insert(0, 1, '0');
  return tam < 0 ? "-" + metin : metin;
}

HatirlatmaDurumu hatirlatma_baslat(const NotKaydi& kayit) {
  return hatirlatma_baslat(kayit, simdi_ms());
}

HatirlatmaDurumu hatirlatma_baslat(const NotKaydi& kayit, int64_t simdi) {
  HatirlatmaDurumu d;
  d.not_id = kayit.kimlik;
  d.tekrar = kayit.tekrar;
  // A stored reminder of 0 or below means none. In that case the fields default to the next whole
  // hour, so at 14:37 they show 15:00.
  d.var_mi = kayit.hatirlatma >= 1;
  std::optional<YerelZaman> z;
  if (d.var_mi) {
    z = yerel_zamana_cevir(kayit.hatirlatma);
  } else {
    z = yerel_zamana_cevir(simdi + SAAT_MS);
    if (z) z->dakika = 0;
  }
  // If the chosen moment cannot be converted, the current local time is used; if that also fails,
  // the fields keep their defaults.
  if (!z) z = yerel_zamana_cevir(simdi);
  if (z) alanlari_koy(d, *z);
  return d;
}

std::optional<int64_t> hatirlatma_zamani_hesapla(const HatirlatmaDurumu& durum) {
  return yerel_zamandan_ms(alanlar(durum));
}

std::vector<HizliSecim> hizli_secimler(int64_t simdi) {
  const auto bugun = yerel_zamana_cevir(simdi);
  // Picks are counted from the start of the current minute, so at 14:37:42 "1 saat sonra" is
  // 15:37:00. This lets them match fields that hold no seconds.
  const int64_t s = dakikaya_indir(simdi, bugun);
  std::vector<HizliSecim> secimler;
  if (auto bir_saat = yerel_zamana_cevir(s + SAAT_MS)) {
    if (auto an = yerel_zamandan_ms(*bir_saat)) {
      secimler.push_back({"1 saat sonra", *bir_saat, *an});
    }
  }
  if (!bugun) return secimler;
  // Today's 20:00 when it is still ahead, else tomorrow's; whichever day is meant, a 20:00 the
  // zone skips leaves the pick out rather than standing in for the other day.
  YerelZaman aksam{bugun->yil, bugun->ay, bugun->gun, 20, 0};
  auto aksam_an = yerel_zamandan_ms(aksam);
  // A 20:00 at or before the current minute moves to the next day.
  if (aksam_an && *aksam_an <= s) {
    aksam = gun_ekle(aksam, 1);
    aksam_an = yerel_zamandan_ms(aksam);
  }
  if (aksam_an) secimler.push_back({"Bu akşam 20:00", aksam, *aksam_an});
  // Tomorrow's 09:00 comes from gun_ekle; the pick is left out when that time does not resolve.
  const YerelZaman sabah = gun_ekle({bugun->yil, bugun->ay, bugun->gun, 9, 0}, 1);
  if (auto an = yerel_zamandan_ms(sabah)) secimler.push_back({"Yarın 09:00", sabah, *an});
  return secimler;
}

std::optional<HatirlatmaCevabi> hatirlatma_kur(HatirlatmaDurumu& durum, int64_t simdi) {
  auto zaman = hatirlatma_zamani_hesapla(durum);
  if (!zaman) {
    durum.hata = "Geçersiz tarih";
    return std::nullopt;
  }
  // A moment equal to `simdi` also counts as past. A past one-off reminder is refused. A repeating
  // one is moved by sonraki_tekrar, using the daily or weekly period counted from `simdi`.
  if (*zaman <= simdi) {
    if (durum.tekrar == Tekrar::YOK) {
      durum.hata = "Geçmiş bir zaman seçildi.";
      return std::nullopt;
    }
    const int64_t p = durum.tekrar == Tekrar::GUNLUK ? GUNLUK_PERIYOT_MS : HAFTALIK_PERIYOT_MS;
    zaman = sonraki_tekrar(*zaman, p, simdi);
  }
  return HatirlatmaCevabi{PencereSonucu::KARAR, *zaman, durum.tekrar};
}

void hatirlatma_icerigi_ciz(HatirlatmaDurumu& d, HatirlatmaCevabi& cevap, int64_t simdi) {
  ImGui::TextUnformatted("Hızlı seçim");  // ImGui's text colour is its strongest one
  hizli_secimleri_ciz(d, simdi);
  ImGui::Dummy(ImVec2(0, 6));
  tarih_satiri_ciz(d);
  ImGui::Dummy(ImVec2(0, 6));
  tekrar_satiri_ciz(d);
  if (d.hata) {
    ImGui::PushStyleColor(ImGuiCol_Text, SIL_KIRMIZISI);
    ImGui::TextWrapped("%s", d.hata->c_str());
    ImGui::PopStyleColor();
  }
  renkli_etiket_ciz(soluk_metin_olustur("Hatırlatma, Velmor açıkken bu bilgisayarda gösterilir."));
  ImGui::Dummy(ImVec2(0, 6));
  dugme_satiri_ciz(d, cevap, simdi);
}

HatirlatmaCevabi hatirlatma_penceresi_goster(ArayuzBaglami& ui, HatirlatmaDurumu& durum) {
  return hatirlatma_penceresi_goster(ui, durum, simdi_ms());
}

HatirlatmaCevabi hatirlatma_penceresi_goster(ArayuzBaglami& ui, HatirlatmaDurumu& durum,
                                             int64_t simdi) {
  HatirlatmaCevabi cevap;
  const bool kapat = modal_pencere_goster(ui, "hatirlatma", "Hatırlatma", 400,
                                          [&] { hatirlatma_icerigi_ciz(durum, cevap, simdi); });
  // A window that closed without any button deciding in this frame counts as cancelled; a button's
  // answer in the same frame stands.
  if (cevap.sonuc == PencereSonucu::ACIK && kapat) cevap.sonuc = PencereSonucu::IPTAL;
  return cevap;
}
