#include "pencereler/hesap_paneli.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include <imgui.h>

#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/soluk_metin.h"
#include "arayuz/tarih.h"
#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/google_giris.h"
#include "hesap/hesap_durumu.h"
#include "hesap/sunucu.h"
#include "pencereler/dugme.h"

namespace {

// What the panel reads of the keyring state, copied under its lock and drawn without it.
struct AnahtarlikGoruntusu {
  AnahtarlikHali hal = AnahtarlikHali::Bilinmiyor;
  int64_t son_esitleme = 0;
  std::optional<std::string> hata;
  bool depo_kilitli = false;   // Kilitli only because the key store is locked
  bool depo_cevapsiz = false;  // Kilitli only because the key store has not answered
  bool esitleniyor = false;
};

AnahtarlikGoruntusu anahtarlik_goruntusu() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return {d.hal,
          d.son_esitleme,
          d.hata,
          d.anahtar_deposu_kilitli,
          d.anahtar_deposu_cevapsiz,
          d.esitleme_suruyor > 0};
}

void etiket_ciz(const std::string& metin) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(metin.c_str());
  ImGui::PopTextWrapPos();
}

void kirmizi_etiket_ciz(const std::string& metin) { renkli_etiket_ciz({metin, SIL_KIRMIZISI}); }

void soluk_ciz(std::string metin) { renkli_etiket_ciz(soluk_metin_olustur(std::move(metin))); }

void oturumsuz_ciz(Komutlar& komutlar) {
  soluk_ciz("Google hesabınızla oturum açın: İsterseniz notlarınızı da uçtan uca şifreli olarak "
            "eşitleyebilirsiniz.");
  giris_satiri_ciz(komutlar);
}

// The offer to set up or unlock sync (Kurulmamis or Kilitli).
void esitleme_teklifi_ciz(AnahtarlikHali hal, Komutlar& komutlar) {
  soluk_ciz("Bütün notlarınız uçtan uca şifrelenmiş olarak hesabınızla eşitlenir; web'de (" +
            sunucu_ana_bilgisayari(SUNUCU_ADRESI) +
            ") ve öteki cihazlarınızda görünür. Anahtarlar Velmor şifrenizle korunur.");
  const char* etiket =
      hal == AnahtarlikHali::Kurulmamis ? "Eşitlemeyi aç" : "Velmor şifresiyle aç";
  if (yazi_dugmesi(etiket)) komutlar.push_back(komut::EsitlemePenceresi{});
}

// A locked key store holds the stored key: unlocking it (its own prompt) opens the keyring with
// that key; the password opens it too, and the key is then kept as without a key store.
void depo_kilidi_ciz(Komutlar& komutlar) {
  etiket_ciz(ANAHTAR_DEPOSU_KILITLI_METNI);
  if (anahtar_deposu_aciliyor()) {
    etiket_ciz(DEPO_ACILIYOR);
  } else if (yazi_dugmesi(DEPO_AC)) {
    komutlar.push_back(komut::AnahtarDeposunuAc{});
  }
  if (yazi_dugmesi("Velmor şifresiyle aç")) komutlar.push_back(komut::EsitlemePenceresi{});
}

// A key store that has not answered for a while holds the stored key still (kept for when it is
// back); meanwhile the password opens the keyring.
void depo_cevapsiz_ciz(Komutlar& komutlar) {
  etiket_ciz(ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  if (yazi_dugmesi("Velmor şifresiyle aç")) komutlar.push_back(komut::EsitlemePenceresi{});
}

// The status line of an open keyring, saying also when its key is kept only for this run.
std::string acik_durum_satiri(const AnahtarlikGoruntusu& g, Depo& depo) {
  if (!ana_anahtar_bellekte_mi(depo)) return esitleme_durum_satiri(g.son_esitleme, g.hata);
  std::string satir = esitleme_durum_satiri(g.son_esitleme, std::nullopt);
  satir += std::string(" · ") + ANAHTAR_SAKLANAMIYOR_METNI;
  if (g.hata) satir += " · " + *g.hata;
  return satir;
}

void hareketsizlik_notu_ciz(Depo& depo) {
  const std::optional<nlohmann::json> silinme = ayar_oku(depo, "esitleme_silinme");
  const int64_t simdi = std::max<int64_t>(depo.saat(), 0);
  if (silinme_uyarisi_mi(silinme, simdi)) {
    kirmizi_etiket_ciz("Hesap uzun süredir kullanılmıyor: eşitlenen notlar " +
                       tarih_saat_bicimle(silinme->get<int64_t>(), true) +
                       " tarihinde sunucudan silinecek. Eşitlemek süreyi yeniler.");
    return;
  }
  soluk_ciz("Hesap bir yıl hiç kullanılmazsa sunucudaki eşitlenmiş notlar silinir; "
            "bilgisayardakiler kalır.");
}

void esitleme_bolumu_ciz(Depo& depo, Komutlar& komutlar) {
  const AnahtarlikGoruntusu g = anahtarlik_goruntusu();
  switch (g.hal) {
    case AnahtarlikHali::Kilitli:
      if (g.depo_kilitli) return depo_kilidi_ciz(komutlar);
      if (g.depo_cevapsiz) return depo_cevapsiz_ciz(komutlar);
      [[fallthrough]];
    case AnahtarlikHali::Kurulmamis:
      esitleme_teklifi_ciz(g.hal, komutlar);
      return;
    case AnahtarlikHali::Acik:
      // Open only while the key is kept here: whatever left the state behind without it (a job
      // that wrote the state after a close), the panel offers to open the keyring again.
      if (!ana_anahtar_var_mi(depo))
        return esitleme_teklifi_ciz(AnahtarlikHali::Kilitli, komutlar);
      etiket_ciz(acik_durum_satiri(g, depo));
      hareketsizlik_notu_ciz(depo);
      esitleme_dugmeleri_ciz(komutlar, depo, g.esitleniyor);
      return;
    case AnahtarlikHali::Bilinmiyor:
      break;
    case AnahtarlikHali::OturumYok:
      // The server no longer knows the token (signed out or deleted elsewhere): the line says
      // to sign in again, so the way to do it is right under it.
      etiket_ciz(g.hata.value_or("Denetleniyor…"));
      giris_satiri_ciz(komutlar);
      return;
  }
  etiket_ciz(g.hata.value_or("Denetleniyor…"));
}

void oturumlu_ciz(const std::string& eposta, Depo& depo, Komutlar& komutlar) {
  etiket_ciz("Google hesabı: " + eposta);
  ImGui::Dummy(ImVec2(0, 6));
  // ImGui 1.86 has one weight per face: the heading is set off by the full text colour, which
  // is the strongest the style has.
  ImGui::TextUnformatted("Not eşitleme");
  esitleme_bolumu_ciz(depo, komutlar);
  hesap_dugmeleri_ciz(komutlar);
}

void silme_penceresi_ciz(ArayuzBaglami& ui, Komutlar& komutlar) {
  bool kapat = false;
  const bool istek = modal_pencere_goster(ui, "hesap-sil", "Hesap silinsin mi?",
                                          HESAP_SILME_GENISLIGI,
                                          [&] { hesap_silme_metni_ciz(komutlar, kapat); });
  if (istek || kapat) HESAP_SILME_ACIK = false;
}

}  // namespace

void giris_satiri_ciz(Komutlar& komutlar) {
  const GirisDurumu g = giris_durumu_oku();
  if (g.asama == GirisAsamasi::YOK) {
    if (yazi_dugmesi("Google ile oturum aç")) komutlar.push_back(komut::OturumAc{});
    if (g.hata) kirmizi_etiket_ciz(*g.hata);
    return;
  }
  // The cancel takes the sign-in button's place, what the sign-in waits for beside it. Named
  // apart from the settings window's "Vazgeç", which closes the window.
  if (yazi_dugmesi(GIRISI_IPTAL_ET)) giris_iptal_et();
  ImGui::SameLine();
  const bool tarayici = g.asama == GirisAsamasi::TARAYICI;
  etiket_ciz(tarayici ? GIRIS_TARAYICI_BEKLENIYOR : GIRIS_SURUYOR);
  if (tarayici) {
    soluk_ciz("Tarayıcı sekmesini kapattıysanız vazgeçip yeniden oturum açabilirsiniz.");
  }
}

std::string sunucu_ana_bilgisayari(std::string_view adres) {
  if (const size_t sema = adres.find("://"); sema != std::string_view::npos) {
    adres.remove_prefix(sema + 3);
  }
  adres = adres.substr(0, adres.find_first_of("/?#"));
  if (adres.starts_with('[')) return std::string(adres.substr(0, adres.find(']') + 1));
  return std::string(adres.substr(0, adres.find(':')));
}

std::string esitleme_durum_satiri(int64_t son_esitleme, const std::optional<std::string>& hata) {
  std::string satir = "Açık";
  if (son_esitleme >= 1) satir += " · son eşitleme " + tarih_saat_bicimle(son_esitleme, true);
  if (hata) satir += " · " + *hata;
  return satir;
}

bool silinme_uyarisi_mi(const std::optional<nlohmann::json>& silinme, int64_t simdi) {
  if (!silinme || !silinme->is_number_integer()) return false;
  if (silinme->is_number_unsigned() && silinme->get<uint64_t>() > uint64_t{INT64_MAX}) {
    return false;  // far beyond any date: more than 30 days ahead
  }
  const int64_t zaman = silinme->get<int64_t>();
  if (zaman < 1) return false;
  // Both sides are at least 0 here, so the difference cannot overflow.
  return zaman - std::max<int64_t>(simdi, 0) < SILINME_UYARI_SURESI_MS;
}

void hesap_paneli_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar) {
  const std::optional<std::string> eposta = ayar_metni_oku(depo, "hesap_eposta");
  if (eposta) {
    oturumlu_ciz(*eposta, depo, komutlar);
  } else {
    oturumsuz_ciz(komutlar);
  }
  if (HESAP_SILME_ACIK) silme_penceresi_ciz(ui, komutlar);
}

void hesap_dugmeleri_ciz(Komutlar& komutlar) {
  if (yazi_dugmesi("Oturumu kapat")) komutlar.push_back(komut::OturumKapat{});
  ImGui::SameLine();
  if (tehlikeli_dugme("Hesabı sil")) HESAP_SILME_ACIK = true;
}

void esitleme_dugmeleri_ciz(Komutlar& komutlar, Depo& depo, bool esitleniyor) {
  // While a sync runs the button says so and takes no click (a second one would only queue).
  ImGui::BeginDisabled(esitleniyor);
  if (yazi_dugmesi(esitleniyor ? ESITLENIYOR_DUGMESI : "Şimdi eşitle")) {
    komutlar.push_back(komut::SimdiEsitle{});
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (yazi_dugmesi("Şifreyi değiştir")) komutlar.push_back(komut::SifreDegistirmePenceresi{});
  ImGui::SameLine();
  if (yazi_dugmesi("Bu bilgisayarda kapat")) anahtarligi_burada_kapat(depo);
}

void hesap_silme_metni_ciz(Komutlar& komutlar, bool& kapat) {
  etiket_ciz("Sunucudaki Velmor hesabınız (e-posta, ad, şifreli not anahtarlığı) kalıcı olarak "
             "silinir ve tüm cihazlarda oturum kapanır. Bu bilgisayardaki notlar etkilenmez.");
  hesap_silme_dugmeleri_ciz(komutlar, kapat);
}

void hesap_silme_dugmeleri_ciz(Komutlar& komutlar, bool& kapat) {
  if (tehlikeli_dugme("Sil")) {
    komutlar.push_back(komut::HesapSil{});
    kapat = true;
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) kapat = true;
}
