#include "editor/arac_ayari.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "depo/ayarlar.h"

namespace {

constexpr const char* ARAC_ADLARI[] = {"SEC",    "KALEM",      "FOSFOR", "SILGI", "CIZGI",
                                       "OK",     "DIKDORTGEN", "ELIPS",  "YAZI"};

// Pieces between "|", empty ones included, at most four.
std::vector<std::string_view> parcalara_bol(std::string_view metin) {
  std::vector<std::string_view> parcalar;
  while (parcalar.size() < 4) {
    size_t bar = metin.find('|');
    parcalar.push_back(metin.substr(0, bar));
    if (bar == std::string_view::npos) break;
    metin.remove_prefix(bar + 1);
  }
  return parcalar;
}

bool hepsi_rakam_mi(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// An optional "+" or "-", then digits only; overflow fails.
std::optional<int64_t> isaretli_oku(std::string_view s) {
  bool eksi = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || eksi)) s.remove_prefix(1);
  if (!hepsi_rakam_mi(s)) return std::nullopt;
  std::string metin = (eksi ? "-" : "") + std::string(s);
  int64_t deger = 0;
  auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  if (hata != std::errc() || son != metin.data() + metin.size()) return std::nullopt;
  return deger;
}

// An optional "+", then digits only; overflow fails.
std::optional<uint64_t> isaretsiz_oku(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (!hepsi_rakam_mi(s)) return std::nullopt;
  uint64_t deger = 0;
  auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), deger);
  if (hata != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return deger;
}

std::optional<Arac> cizim_araci_adindan(std::string_view ad) {
  for (size_t i = 1; i < std::size(ARAC_ADLARI); ++i)  // SEC is never read back
    if (ad == ARAC_ADLARI[i]) return static_cast<Arac>(i);
  return std::nullopt;
}

uint32_t renk_oku(const std::vector<std::string_view>& p, size_t i, uint32_t varsayilan) {
  if (i >= p.size()) return varsayilan;
  auto deger = isaretli_oku(p[i]);
  return deger ? static_cast<uint32_t>(static_cast<uint64_t>(*deger)) : varsayilan;
}

}  // namespace

const char* arac_adi(Arac a) { return ARAC_ADLARI[static_cast<size_t>(a)]; }

AracAyari arac_ayari_coz(std::optional<std::string_view> metin) {
  std::vector<std::string_view> p = parcalara_bol(metin.value_or(""));
  AracAyari a;
  a.arac = cizim_araci_adindan(p[0]).value_or(Arac::KALEM);
  a.kalem_rengi = renk_oku(p, 1, VARSAYILAN_KALEM_RENGI);
  a.fosfor_rengi = renk_oku(p, 2, VARSAYILAN_FOSFOR_RENGI);
  std::optional<uint64_t> adim = p.size() > 3 ? isaretsiz_oku(p[3]) : std::nullopt;
  a.kalinlik_adimi = static_cast<uint32_t>(adim ? std::min<uint64_t>(*adim, 3) : 1);
  a.son_sekil = sekil_araci_mi(a.arac) ? a.arac : Arac::DIKDORTGEN;
  return a;
}

std::string arac_ayari_metni(Arac arac, uint32_t kalem_rengi, uint32_t fosfor_rengi,
                             uint32_t kalinlik_adimi) {
  return std::string(arac_adi(arac)) + "|" + std::to_string(static_cast<int32_t>(kalem_rengi)) +
         "|" + std::to_string(static_cast<int32_t>(fosfor_rengi)) + "|" +
         std::to_string(kalinlik_adimi);
}

void arac_ayari_kaydet(EditorDurumu& e, Depo& depo) {
  std::string metin =
      arac_ayari_metni(e.tuval.arac, e.kalem_rengi, e.fosfor_rengi, e.kalinlik_adimi);
  if (ayar_metni_oku(depo, "arac") == metin) return;
  ayar_yaz(depo, "arac", metin);
}

void arac_sec(EditorDurumu& e, Arac arac, TuvalCiktisi& cikti, Depo& depo) {
  if (e.tuval.durum != IsaretciDurumu::Bosta) return;
  if (arac != Arac::SEC && !e.tuval.secim.empty()) {
    e.tuval.secim.clear();
    cikti.secim_sayisi = 0;
  }
  e.tuval.arac = arac;
  if (sekil_araci_mi(arac)) e.son_sekil = arac;
  arac_ayari_kaydet(e, depo);
}

uint32_t tuval_arac_rengi(const EditorDurumu& e) {
  return e.tuval.arac == Arac::FOSFOR ? e.fosfor_rengi : e.kalem_rengi;
}

float tuval_arac_kalinligi(const EditorDurumu& e) {
  switch (e.tuval.arac) {
    case Arac::YAZI: return kalinlik_tablosu(YAZI_BOYLARI, e.kalinlik_adimi);
    case Arac::FOSFOR: return kalinlik_tablosu(FOSFOR_KALINLIKLARI, e.kalinlik_adimi);
    default: return kalinlik_tablosu(CIZGI_KALINLIKLARI, e.kalinlik_adimi);
  }
}
