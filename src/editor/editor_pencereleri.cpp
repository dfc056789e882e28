#include "editor/editor_pencereleri.h"

#include <limits>

#include "arayuz/durum_mesaji.h"
#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/soluk_metin.h"
#include "arayuz/tarih.h"
#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "editor/kaydetme.h"
#include "editor/paylasim_penceresi.h"
#include "pencereler/dugme.h"
#include "hesap/anahtarlik_durumu.h"
#include "pencereler/adlandirma.h"
#include "pencereler/hatirlatma.h"
#include "editor/yazi_penceresi.h"
#include "model/kimlik.h"
#include "model/metin.h"
#include "ortak/oda_kapatma.h"

namespace {

constexpr uint64_t KAYDI_ZORLA = std::numeric_limits<uint64_t>::max();

// T without its trailing white space; empty when T is blank.
std::string sondaki_boslugu_at(const std::string& metin) {
  std::string_view kirpik = bosluk_kirp(metin);
  if (kirpik.empty()) return {};
  return metin.substr(0, static_cast<size_t>(kirpik.data() - metin.data()) + kirpik.size());
}

void eylem_tek(EditorDurumu& e, std::optional<Oge> once, Oge sonra) {
  eylem_uygula(e.belge->belge, {OgeDegisimi{std::move(once), std::move(sonra)}});
}

void yeni_yazi_ekle(EditorDurumu& e, const YaziPenceresi& p, std::string metin) {
  const float boy = kalinlik_tablosu(YAZI_BOYLARI, e.kalinlik_adimi);
  Oge oge = oge_olustur(kimlik_uret(), OgeTuru::Yazi, e.tuval.arac_rengi, boy,
                        nokta_listesi_olustur({p.konum.x, p.konum.y - 0.6f * boy, 1}),
                        std::move(metin));
  eylem_tek(e, std::nullopt, std::move(oge));
}

void yaziyi_duzenle(EditorDurumu& e, const Oge& acilan, const std::string& metin) {
  const auto& ogeler = e.belge->belge.ogeler;
  auto it = ogeler.find(acilan.kimlik);
  if (it == ogeler.end() || it->second.silindi) return;  // gone or deleted meanwhile
  const Oge& bulunan = it->second;
  if (metin.empty()) {
    Oge silinmis = oge_kopyala(bulunan);
    silinmis.silindi = true;
    eylem_tek(e, bulunan, std::move(silinmis));
  } else if (metin != bulunan.yazi) {
    eylem_tek(e, bulunan, oge_yazisi_degistir(bulunan, metin));
  }
}

void yazi_penceresini_goster(EditorDurumu& e, ArayuzBaglami& ui) {
  YaziPenceresi& p = *e.yazi_penceresi;
  YaziKarari karar;
  const bool kapat = modal_pencere_goster(
      ui, "yazi", p.oge ? "Yazıyı düzenle" : "Yazı ekle", 420,
      [&] { yazi_penceresi_icerigi_goster(ui, p, karar); });
  if (karar.sonuc == PencereSonucu::KARAR) {
    yazi_sonucunu_uygula(e, p, karar.metin);
    e.yazi_penceresi.reset();
  } else if (karar.sonuc == PencereSonucu::IPTAL || kapat) {
    e.yazi_penceresi.reset();
  }
}

void adlandirma_penceresini_goster(EditorDurumu& e, ArayuzBaglami& ui, Depo& depo) {
  AdlandirmaCevabi c = adlandirma_penceresi_goster(ui, *e.adlandirma_penceresi);
  if (c.sonuc == PencereSonucu::ACIK) return;
  if (c.sonuc == PencereSonucu::KARAR)
    not_kaydini_degistir(e, depo, [&](NotKaydi& k) { k.baslik = c.ad; });
  e.adlandirma_penceresi.reset();
}

void hatirlatma_penceresini_goster(EditorDurumu& e, ArayuzBaglami& ui, Depo& depo) {
  HatirlatmaCevabi c = hatirlatma_penceresi_goster(ui, *e.hatirlatma_penceresi);
  if (c.sonuc == PencereSonucu::ACIK) return;
  e.hatirlatma_penceresi.reset();
  if (c.sonuc != PencereSonucu::KARAR) return;
  const bool yazildi = not_kaydini_degistir(e, depo, [&](NotKaydi& k) {
    k.hatirlatma = c.zaman;
    k.tekrar = c.tekrar;
  });
  if (yazildi && c.zaman > 0) durum_goster("Hatırlatma: " + tarih_saat_bicimle(c.zaman, false));
}

void paylasim_penceresini_goster(EditorDurumu& e, ArayuzBaglami& ui,
                                 const std::shared_ptr<Depo>& depo,
                                 Komutlar& komutlar) {
  PaylasimDurumu durum = std::move(*e.paylasim_penceresi);
  e.paylasim_penceresi.reset();
  std::optional<PaylasimOrtakBilgisi> ortak;
  if (e.ortak_ozeti) ortak = PaylasimOrtakBilgisi{e.ortak_ozeti->baglanti_durumu,
                                                  e.ortak_ozeti->mesaj};
  const NotKaydi kayit = e.not_kaydi;
  PaylasimSonucu sonuc = paylasim_penceresi_goster(durum, ui, depo, kayit, ortak, komutlar);
  paylasim_sonucunu_uygula(e, depo, std::move(durum), std::move(sonuc));
}

// The buttons of the question asked when leaving the note found its last save failing.
enum class KayitHatasiKarari { YENIDEN_DENE, KAYDETMEDEN_CIK, NOTTA_KAL };

void kayit_hatasi_icerigi_ciz(const std::string& hata, std::optional<KayitHatasiKarari>& karar) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted((std::string(KAYDEDILEMEDI_YAZISI) + hata).c_str());
  renkli_etiket_ciz(soluk_metin_olustur(KAYDEDILEMEDI_ACIKLAMASI));
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0, 6));
  if (yazi_dugmesi("Yeniden dene")) karar = KayitHatasiKarari::YENIDEN_DENE;
  ImGui::SameLine();
  if (tehlikeli_dugme("Kaydetmeden çık")) karar = KayitHatasiKarari::KAYDETMEDEN_CIK;
  ImGui::SameLine();
  if (yazi_dugmesi("Notta kal")) karar = KayitHatasiKarari::NOTTA_KAL;
}

// The note leaves by the frame's next step (cikisi_izle) once it is written or given up.
void kayit_hatasi_penceresini_goster(EditorDurumu& e, ArayuzBaglami& ui, Depo& depo) {
  std::optional<KayitHatasiKarari> karar;
  const bool kapat = modal_pencere_goster(ui, "kaydedilemedi", "Not kaydedilemedi", 440, [&] {
    kayit_hatasi_icerigi_ciz(*e.cikis->hata, karar);
  });
  if (!karar && kapat) karar = KayitHatasiKarari::NOTTA_KAL;
  if (!karar) return;
  switch (*karar) {
    case KayitHatasiKarari::YENIDEN_DENE: (void)cikisa_hazirla(e, depo); break;
    case KayitHatasiKarari::KAYDETMEDEN_CIK: e.cikis->kaydetmeden = true; break;
    case KayitHatasiKarari::NOTTA_KAL: e.cikis.reset(); break;
  }
}

// A new room of the note's own, owned by this user.
void yeni_oda_ver(EditorDurumu& e, Depo& depo, std::optional<std::string> mod) {
  const OdaAnahtari yeni = oda_anahtari_uret();
  not_kaydini_degistir(e, depo, [&](NotKaydi& k) {
    k.oda = yeni.oda;
    k.oda_anahtari = oda_anahtar_metni_yaz(yeni);
    k.oda_sahibi = true;
    k.paylasim_modu = mod;
  });
  tum_ogeleri_kirlet(e);
}

// The owner's room is closed for everyone: its close is queued before the index leaves it (so a
// kill in between cannot lose it) and sent only once the index names it no more. When the close
// cannot be queued the note stays shared; when the index cannot be written it is taken back.
void paylasmayi_birak(EditorDurumu& e, const std::shared_ptr<Depo>& depo_tutamagi) {
  Depo& depo = *depo_tutamagi;
  std::optional<AyrilanOdaKapatma> kapatma;
  if (e.not_kaydi.oda_sahibi)
    if (auto oda = oda_baglantisi_coz(e.not_kaydi.oda, e.not_kaydi.oda_anahtari))
      kapatma = oda_kapatmayi_ayir(depo, *oda);
  if (kapatma && kapatma->hata) {
    kaydedilemedi_goster(kapatma->hata);
    return;
  }
  const std::optional<std::string> eski_oda = e.not_kaydi.oda;
  if (ana_anahtar_var_mi(depo) && anahtarlik_acik_mi()) {
    yeni_oda_ver(e, depo, std::nullopt);
  } else {
    not_kaydini_degistir(e, depo, [](NotKaydi& k) {
      k.oda.reset();
      k.oda_anahtari.reset();
      k.paylasim_modu.reset();
      k.oda_sahibi = false;
    });
    // The old room's collaboration must not touch the document from here on.
    if (e.ortak_durum) ortak_durdur(*e.ortak_durum);
    std::lock_guard kilit(e.belge->kilit);
    e.belge->belge.seq = 0;
  }
  e.kayitli_sayac = KAYDI_ZORLA;
  if (!kapatma) return;
  if (e.not_kaydi.oda != eski_oda)  // the record changes only once the index is written
    ayrilan_oda_kapatmayi_baslat(depo_tutamagi, *kapatma);
  else
    (void)ayrilan_oda_kapatmayi_geri_al(depo, *kapatma);
}

}  // namespace

void yazi_sonucunu_uygula(EditorDurumu& e, const YaziPenceresi& p, const std::string& metin) {
  std::string sonu_kirpik = sondaki_boslugu_at(metin);
  std::lock_guard kilit(e.belge->kilit);
  if (p.oge)
    yaziyi_duzenle(e, *p.oge, sonu_kirpik);
  else if (!sonu_kirpik.empty())
    yeni_yazi_ekle(e, p, std::move(sonu_kirpik));
}

bool not_kaydini_degistir(EditorDurumu& e, Depo& depo,
                          const std::function<void(NotKaydi&)>& degisim) {
  KayitYazimi yazilan = not_kaydi_degistir(depo, e.not_kaydi.kimlik, degisim);
  kaydedilemedi_goster(yazilan.hata);
  if (!yazilan) return false;
  e.not_kaydi = std::move(*yazilan);
  return true;
}

void tum_ogeleri_kirlet(EditorDurumu& e) {
  // The note moved to a new room: the old room's collaboration stops before the document is
  // prepared for the new one, so it cannot drain or merge into it meanwhile.
  if (e.ortak_durum) ortak_durdur(*e.ortak_durum);
  std::lock_guard kilit(e.belge->kilit);
  Belge& b = e.belge->belge;
  for (const auto& [kimlik, oge] : b.ogeler) b.kirli.insert(kimlik);
  b.seq = 0;
}

void paylasim_sonucunu_uygula(EditorDurumu& e, const std::shared_ptr<Depo>& depo,
                              PaylasimDurumu durum,
                              PaylasimSonucu sonuc) {
  e.paylasim_penceresi.reset();  // the window's state is `durum` now
  if (std::holds_alternative<paylasim::Surer>(sonuc)) {
    e.paylasim_penceresi = std::move(durum);
  } else if (auto* p = std::get_if<paylasim::Paylas>(&sonuc)) {
    if (!e.not_kaydi.oda || !e.not_kaydi.oda_anahtari) {
      yeni_oda_ver(e, *depo, p->mod);
      e.kayitli_sayac = KAYDI_ZORLA;
    } else {
      not_kaydini_degistir(e, *depo, [&](NotKaydi& k) { k.paylasim_modu = p->mod; });
    }
    e.paylasim_penceresi = paylasim_penceresi_ac(depo, e.not_kaydi);
  } else if (auto* m = std::get_if<paylasim::ModDegistir>(&sonuc)) {
    not_kaydini_degistir(e, *depo, [&](NotKaydi& k) { k.paylasim_modu = m->mod; });
    e.paylasim_penceresi = std::move(durum);
  } else if (std::holds_alternative<paylasim::Birak>(sonuc)) {
    paylasmayi_birak(e, depo);
  }
  // Kapandi: the state is dropped.
}

void editor_pencerelerini_goster(EditorDurumu& e, ArayuzBaglami& ui,
                                 const std::shared_ptr<Depo>& depo,
                                 Komutlar& komutlar) {
  if (e.cikis && e.cikis->hata) kayit_hatasi_penceresini_goster(e, ui, *depo);
  if (e.yazi_penceresi) yazi_penceresini_goster(e, ui);
  if (e.adlandirma_penceresi) adlandirma_penceresini_goster(e, ui, *depo);
  if (e.hatirlatma_penceresi) hatirlatma_penceresini_goster(e, ui, *depo);
  if (e.paylasim_penceresi) paylasim_penceresini_goster(e, ui, depo, komutlar);
}
