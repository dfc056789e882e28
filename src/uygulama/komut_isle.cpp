#include "uygulama/komut_isle.h"

#include <utility>

#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "editor/editor_acma.h"
#include "hesap/google_giris.h"
#include "hesap/hesap_durumu.h"
#include "platform/pencere.h"
#include "platform/tarayici.h"
#include "uygulama/cikis_penceresi.h"
#include "uygulama/servisler.h"

namespace {

void listeyi_yenile(Uygulama& app) {
  ++app.liste_nesli;
  app.liste_anahtari.reset();
}

// Drops the watched sync and starts a new one (it waits for one still running).
void esitlemeyi_yeniden_baslat(Uygulama& app) {
  app.esitleme_yuvasi.reset();
  uygulama_servisleri().esitleme_baslat(app.depo, app.esitleme_yuvasi, app.son_esitleme);
}

void not_ac(Uygulama& app, const komut::NotAc& k) {
  auto editor = editor_ac(*app.depo, k.not_kimligi);
  if (!editor) return;
  acik_not_yaz(k.not_kimligi);
  // An editor still open here was opened earlier in this frame (or covered by the join dialog
  // since Ctrl+N) and holds no change of the user: it is replaced without closing.
  app.editor.emplace(std::move(*editor));
}

// The note stays open until everything in it is written (acik_notu_birak); its editor asks again
// with ListeyeDon once it is. Then the list comes back, or the window closes when that was asked
// meanwhile, and the commands that waited for the note to close follow.
void listeye_don(Uygulama& app) {
  if (!acik_notu_birak(app)) return;
  acik_not_yaz(std::nullopt);
  listeyi_yenile(app);
  std::vector<Komut> sonra = std::exchange(app.cikis_sonrasi, {});
  if (app.pencere_kapanacak) {
    pencere_kapatma_iste();
    return;
  }
  esitlemeyi_yeniden_baslat(app);
  for (Komut& k : sonra) komut_isle(app, std::move(k));
}

// Leaving the open note waits for its last save: what comes after waits with it.
bool cikis_bekliyor_mu(const Uygulama& app) { return app.editor && app.editor->cikis; }

// The sign-in's browser: xdg-open through the platform layer.
std::optional<std::string> tarayicida_goster(const std::string& adres) {
  if (tarayicida_ac(adres)) return std::nullopt;
  return "xdg-open başlatılamadı";
}

// One sign-in at a time, as the sign-in state knows it. A slot still held here belongs to an
// attempt the user cancelled (its worker may still wait for a reply): it is dropped unread, and
// the cancelled attempt's result goes nowhere.
void oturum_ac(Uygulama& app) {
  if (giris_durumu_oku().asama != GirisAsamasi::YOK) return;
  durum_metni_goster("Tarayıcıda Google hesabınızı seçin…");
  app.giris_yuvasi = sonuc_yuvasi_olustur<GirisSonucu>();
  uygulama_servisleri().is_baslat([depo = app.depo, yuva = app.giris_yuvasi,
                                   deneme = giris_denemesi_baslat(),
                                   tarayici = giris_tarayicisi()] {
    oturum_ac_isi(depo, tarayici, [yuva](GirisSonucu r) { sonucu_koy(yuva, std::move(r)); },
                  deneme);
  });
}

// At once, or through the recovery-code window of a set-up kept for the account.
void oturum_kapat(Uygulama& app) {
  if (auto pencere = oturum_kapatmayi_baslat(app.depo)) app.acik_pencere = std::move(*pencere);
}

void odaya_katil(Uygulama& app, const komut::OdayaKatil& k) {
  for (const auto& kayit : not_listesi_yukle(*app.depo)) {
    if (kayit.oda && *kayit.oda == k.anahtar.oda) {
      listeyi_yenile(app);
      komut_isle(app, komut::NotAc{kayit.kimlik});
      return;
    }
  }
  const NotKaydi yeni = yeni_not_kaydi(*app.depo, "Ortak not",
                                       NotOdasi{k.anahtar.oda, oda_anahtar_metni_yaz(k.anahtar)});
  const std::error_code hata = not_kaydi_guncelle(*app.depo, yeni);
  listeyi_yenile(app);
  // Unwritten, the room's key would live only in an editor that forgets it on leaving.
  if (hata) return kaydedilemedi_goster(hata);
  durum_metni_goster("Odaya katıldınız");
  komut_isle(app, komut::NotAc{yeni.kimlik});
}

// One overload per command: std::visit refuses to compile when a command has none.
struct Isleyici {
  Uygulama& app;
  void operator()(const komut::NotAc& k) { not_ac(app, k); }
  void operator()(const komut::ListeyeDon&) { listeye_don(app); }
  void operator()(const komut::OturumAc&) { oturum_ac(app); }
  void operator()(const komut::OturumKapat&) { oturum_kapat(app); }
  void operator()(const komut::HesapSil&) {
    uygulama_servisleri().is_baslat([depo = app.depo] { hesap_sil_isi(depo); });
  }
  void operator()(const komut::SimdiEsitle&) { esitlemeyi_yeniden_baslat(app); }
  void operator()(const komut::KatilmaPenceresi& k) {
    app.acik_pencere = pencere::OrtakNotaKatil{k.baglanti};
  }
  void operator()(const komut::OdayaKatil& k) { odaya_katil(app, k); }
  void operator()(const komut::AyarlarPenceresi&) {
    app.acik_pencere = pencere::Ayarlar{gorunen_ad_bul(*app.depo), zemin_ayari_oku(*app.depo)};
  }
  void operator()(const komut::EsitlemePenceresi&) { app.acik_pencere = pencere::Esitleme{}; }
  void operator()(const komut::SifreDegistirmePenceresi&) {
    app.acik_pencere = pencere::SifreDegistir{};
  }
  void operator()(const komut::AnahtarDeposunuAc&) {
    uygulama_servisleri().is_baslat([depo = app.depo] { anahtar_deposunu_ac_isi(depo); });
  }
};

}  // namespace

TarayiciAcici& giris_tarayicisi() {
  static TarayiciAcici& acici = *new TarayiciAcici(&tarayicida_goster);
  return acici;
}

void komut_isle(Uygulama& app, Komut komut) {
  if (cikis_bekliyor_mu(app) && !std::holds_alternative<komut::ListeyeDon>(komut)) {
    app.cikis_sonrasi.push_back(std::move(komut));
    return;
  }
  std::visit(Isleyici{app}, komut);
}

void komutlari_isle(Uygulama& app, Komutlar& komutlar) {
  // The user stayed in the note ("Notta kal"): what waited for it to close is dropped.
  if (!cikis_bekliyor_mu(app)) {
    app.cikis_sonrasi.clear();
    app.pencere_kapanacak = false;
  }
  for (auto& k : komutlar) komut_isle(app, std::move(k));
  komutlar.clear();
}
