// The sharing window's body: what it shows and which requests its clicks make. Index of this file:
// [BOLUM] small widgets
// [BOLUM] top, mode and link
// [BOLUM] invitations
// [BOLUM] members
// [BOLUM] name, stop sharing and bottom row
// [BOLUM] the whole body
#include "editor/paylasim_icerigi.h"

#include <algorithm>
#include <string_view>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/soluk_metin.h"
#include "depo/ayarlar.h"
#include "hesap/sunucu.h"
#include "model/metin.h"
#include "ortak/davet_gonderme.h"
#include "ortak/oda_api.h"
#include "pencereler/dugme.h"
#include "platform/yazi_tipi.h"

namespace {

// [BOLUM] small widgets

constexpr const char* DAVET_GONDER_IPUCU = "Davet gönder";

constexpr float DAVET_ALANI_GENISLIGI = 300;
constexpr float KUCUK_ETIKET_BOYUTU = 11.5f;

void bosluk(float yukseklik) { ImGui::Dummy(ImVec2(0, yukseklik)); }

// A label in the text colour, wrapped at the right edge, never read as a format string.
void etiket(const std::string& metin) {
  renkli_etiket_ciz({metin, ImGui::GetStyleColorVec4(ImGuiCol_Text)});
}

void soluk(std::string metin) { renkli_etiket_ciz(soluk_metin_olustur(std::move(metin))); }

// A group heading: smaller type in the full text colour (ImGui 1.86 has one weight per face).
void kucuk_guclu_etiket(const char* metin) {
  ImGui::PushFont(yazi_tipi(KUCUK_ETIKET_BOYUTU));
  ImGui::TextUnformatted(metin);
  ImGui::PopFont();
}

void iz_birak(std::string ad, bool secili) {
  if (!DUGME_IZLERI) return;  // production draws without the test record
  dugme_izi_ekle({std::move(ad), std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                  true, secili});
}

bool radyo(const char* etiket_metni, bool secili) {
  const bool tik = ImGui::RadioButton(etiket_metni, secili);
  iz_birak(etiket_metni, secili);
  return tik;
}

float dugme_genisligi(std::string_view metin) {
  const float yazi = ImGui::CalcTextSize(metin.data(), metin.data() + metin.size(), false).x;
  return yazi + 2 * ImGui::GetStyle().FramePadding.x;
}

// A button whose label is drawn as plain text: an address may hold "##", which ImGui would take
// for the start of a hidden ID. The caller gives the ID scope (PushID).
bool duz_metin_dugmesi(std::string_view metin) {
  const ImGuiStyle& stil = ImGui::GetStyle();
  const ImVec2 boyut(dugme_genisligi(metin), ImGui::GetFrameHeight());
  const bool tik = ImGui::Button("##dugme", boyut);
  const ImVec2 sol_ust = ImGui::GetItemRectMin();
  ImGui::GetWindowDrawList()->AddText(
      ImVec2(sol_ust.x + stil.FramePadding.x, sol_ust.y + stil.FramePadding.y),
      ImGui::GetColorU32(ImGuiCol_Text), metin.data(), metin.data() + metin.size());
  iz_birak(std::string(metin), false);
  return tik;
}

// ImGui 1.86 has no flow layout: a row of buttons goes on the same line while the next one still
// fits before the right edge, else it starts a new line.
struct SarmaliSira {
  float sag_kenar = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  bool ilk = true;

  void yer_ac(float genislik) {
    if (!ilk) {
      const float bosluk_x = ImGui::GetStyle().ItemSpacing.x;
      if (ImGui::GetItemRectMax().x + bosluk_x + genislik <= sag_kenar) ImGui::SameLine();
    }
    ilk = false;
  }
};

bool favori_mi(const std::vector<std::string>& favoriler, const std::string& eposta) {
  return std::find(favoriler.begin(), favoriler.end(), eposta) != favoriler.end();
}

bool enter_basildi() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false); }

}  // namespace

// [BOLUM] top, mode and link

std::string paylasim_ust_metni(const PaylasimBaglami& b) {
  if (!b.paylasildi)
    return "Bu notu arkadaşlarınızla aynı anda yazıp çizebilirsiniz. İçerik uçtan uca "
           "şifrelenir; sunucu notu okuyamaz.";
  if (b.ortak_ozeti) {
    switch (b.ortak_ozeti->baglanti) {
      case BaglantiDurumu::Bagli:
        return "Bağlı. Değişiklikler anında karşıya gider.";
      case BaglantiDurumu::Kopuk:
        // Connected or not, these two say why changes do not go out, and what becomes of them.
        if (b.ortak_ozeti->mesaj == ERISIM_YOK_MESAJI)
          return "Bu ortak nota artık erişiminiz yok. Not bu bilgisayarda kaldı; yaptığınız "
                 "değişiklikler yalnız burada saklanıyor.";
        if (b.ortak_ozeti->mesaj == ODA_DOLU_DURUMU)
          return "Ortak not dolu: değişiklikler gönderilmiyor. Hepsi bu bilgisayarda "
                 "saklanıyor; notta yer açılınca gönderilecek.";
        // The room answers but refuses for now: the session is there, so not "Bağlantı yok".
        if (b.ortak_ozeti->mesaj == ODA_SINIR_METNI)
          return "Sunucu şimdilik yeni değişiklik almıyor (" + *b.ortak_ozeti->mesaj +
                 "). Hepsi bu bilgisayarda saklanıyor; biraz sonra yeniden gönderilecek.";
        return "Bağlantı yok (" + b.ortak_ozeti->mesaj.value_or("?") +
               "). Değişiklikler saklanıyor, bağlanınca gönderilecek.";
      case BaglantiDurumu::Baglaniyor:
      case BaglantiDurumu::Kapali:
        break;
    }
  }
  return "Bağlanıyor…";
}

std::string paylasim_baglantisi(const OdaAnahtari& oda) {
  return oda_baglantisi_yaz(oda, SUNUCU_ADRESI);
}

std::string davet_mesaji(const std::string& baslik, const OdaAnahtari& oda) {
  return "Velmor'da birlikte çizelim: \"" + baslik + "\"\n" + paylasim_baglantisi(oda);
}

void paylasim_modu_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  ImGui::BeginDisabled(b.paylasildi && !b.sahip);
  // Link mode is the window's decision: it may have to lift the room's restriction first.
  if (radyo("Bağlantıyla", d.mod == "b")) b.baglanti_istegi = true;
  soluk("Bağlantıya sahip herkes katılabilir.");
  if (radyo("Google hesabıyla", d.mod == "h")) d.mod = "h";
  soluk("Yalnız e-postasıyla davet ettiğiniz kişiler, kendi Google hesaplarıyla girebilir.");
  ImGui::EndDisabled();
}

void baglanti_satiri_ciz(const PaylasimBaglami& b) {
  if (!b.oda_anahtari) return;
  if (yazi_dugmesi("Kopyala")) {
    ImGui::SetClipboardText(paylasim_baglantisi(*b.oda_anahtari).c_str());
    durum_metni_goster("Bağlantı kopyalandı");
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Mesaj olarak kopyala")) {
    ImGui::SetClipboardText(davet_mesaji(b.not_kaydi.baslik, *b.oda_anahtari).c_str());
    durum_metni_goster("Davet metni kopyalandı");
  }
}

namespace {

void baglanti_bolumu_ciz(const PaylasimDurumu& d, const PaylasimBaglami& b) {
  if (!b.paylasildi || d.mod != "b" || !b.oda_anahtari) return;
  bosluk(6);
  renkli_etiket_ciz({paylasim_baglantisi(*b.oda_anahtari), baglanti_rengi()});
  baglanti_satiri_ciz(b);
}

}  // namespace

// [BOLUM] invitations

void davet_alani_satiri_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  const bool degisti = metin_alani("##davet_alani", d.davet_alani, DAVET_ALANI_EN_COK, "E-posta",
                                   DAVET_ALANI_GENISLIGI);
  const bool birakildi = ImGui::IsItemDeactivated();
  if (degisti) d.hata.reset();
  if (birakildi && enter_basildi()) b.davet_istegi = d.davet_alani;
  if (!b.anahtarlik_acik) return;
  const std::string e = kucuk_harfe_cevir(bosluk_kirp(d.davet_alani));
  ImGui::SameLine();
  if (yazi_dugmesi(favori_mi(b.favoriler, e) ? "★" : "☆")) {
    if (eposta_denetle(e))
      b.favori_istegi = e;
    else
      d.hata = "Önce e-posta adresini yazın";
  }
  ipucu_goster(ImGui::IsItemHovered(), "Arkadaşlarıma ekle");
}

void favori_listesi_ciz(const std::vector<std::string>& favoriler, PaylasimBaglami& b) {
  ImGui::PushID("favoriler");
  SarmaliSira sira;
  for (size_t i = 0; i < favoriler.size(); ++i) {
    const std::string etiket_metni = "★ " + favoriler[i];
    ImGui::PushID(static_cast<int>(i));
    sira.yer_ac(dugme_genisligi(etiket_metni));
    if (duz_metin_dugmesi(etiket_metni)) b.davet_istegi = favoriler[i];
    ipucu_goster(ImGui::IsItemHovered(), DAVET_GONDER_IPUCU);
    ImGui::PopID();
  }
  ImGui::PopID();
}

void eski_davetliler_ciz(const std::vector<std::string>& kisiler, PaylasimBaglami& b) {
  ImGui::PushID("eski_davetliler");
  SarmaliSira sira;
  const float yildiz = dugme_genisligi("☆") + ImGui::GetStyle().ItemSpacing.x;
  for (size_t i = 0; i < kisiler.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    // The "+" tells the button from a plain tag: a click sends an invitation.
    const std::string etiket_metni = "+ " + kisiler[i];
    sira.yer_ac(dugme_genisligi(etiket_metni) + yildiz);  // the star stays beside its address
    if (duz_metin_dugmesi(etiket_metni)) b.davet_istegi = kisiler[i];
    ipucu_goster(ImGui::IsItemHovered(), DAVET_GONDER_IPUCU);
    ImGui::SameLine();
    if (yazi_dugmesi("☆")) b.favori_istegi = kisiler[i];
    ipucu_goster(ImGui::IsItemHovered(), "Arkadaşlarıma ekle");
    ImGui::PopID();
  }
  ImGui::PopID();
}

namespace {

void davet_dugmesi_ciz(const PaylasimDurumu& d, PaylasimBaglami& b) {
  const bool gonderiliyor = d.davet_isi != nullptr;
  ImGui::BeginDisabled(gonderiliyor);
  if (yazi_dugmesi(gonderiliyor ? "Gönderiliyor…" : "Davet et")) b.davet_istegi = d.davet_alani;
  ImGui::EndDisabled();
}

// True when `eposta` is listed under "Davet edilenler" already (addresses compare lower-cased).
bool uye_mi(const PaylasimDurumu& d, const std::string& eposta) {
  if (!d.uyeler) return false;
  const std::string aranan = kucuk_harfe_cevir(eposta);
  return std::any_of(d.uyeler->uyeler.begin(), d.uyeler->uyeler.end(),
                     [&](const std::string& u) { return kucuk_harfe_cevir(u) == aranan; });
}

// Favourites who are not members yet: a member shows once, in the member list.
std::vector<std::string> davet_edilebilir_favoriler(const PaylasimDurumu& d,
                                                    const PaylasimBaglami& b) {
  std::vector<std::string> sonuc;
  for (const std::string& f : b.favoriler)
    if (!uye_mi(d, f)) sonuc.push_back(f);
  return sonuc;
}

// People invited before who are neither favourites nor members, in the order of `kisiler`.
std::vector<std::string> eski_davetliler(const PaylasimDurumu& d, const PaylasimBaglami& b) {
  std::vector<std::string> sonuc;
  for (const std::string& k : d.kisiler)
    if (!favori_mi(b.favoriler, k) && !uye_mi(d, k)) sonuc.push_back(k);
  return sonuc;
}

void uye_listesi_ciz(const PaylasimDurumu& d, PaylasimBaglami& b);

// The owner's invitation tools.
void davet_araclari_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  soluk("İlk davetle birlikte not yalnız davet edilenlere açılır; bağlantıyı daha önce alanlar "
        "artık giremez. Davet edilen kişi Velmor'da (uygulama ya da web) aynı Google hesabıyla "
        "oturum açınca daveti görür.");
  davet_alani_satiri_ciz(d, b);
  ImGui::SameLine();
  davet_dugmesi_ciz(d, b);
  const std::vector<std::string> favoriler = davet_edilebilir_favoriler(d, b);
  if (!favoriler.empty()) {
    kucuk_guclu_etiket("Favoriler");
    favori_listesi_ciz(favoriler, b);
  }
  const std::vector<std::string> eskiler = eski_davetliler(d, b);
  if (!eskiler.empty()) {
    kucuk_guclu_etiket("Daha önce davet ettikleriniz");
    eski_davetliler_ciz(eskiler, b);
    soluk("☆ ile arkadaşlarınıza (favorilere) ekleyin.");
  }
  if (!b.anahtarlik_acik) soluk("Arkadaş listesi için Ayarlar'dan not eşitlemeyi açın.");
  uye_listesi_ciz(d, b);
}

void davet_bolumu_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  if (d.mod != "h") return;
  bosluk(6);
  if (!b.oturum_acik) {
    etiket("Google hesabıyla davet için önce oturum açın.");
    if (yazi_dugmesi("Google ile oturum aç")) b.komutlar.push_back(komut::OturumAc{});
    return;
  }
  if (!b.paylasildi) return;
  if (!b.sahip) {
    etiket("Bu notu yalnız sahibi davet edebilir.");
    return;
  }
  davet_araclari_ciz(d, b);
}

// [BOLUM] members

// Members not known yet: while the data job runs, and after its read failed, the section says
// so instead of being missing (the window reads again by itself).
void uye_listesi_bekleniyor_ciz(const PaylasimDurumu& d, const PaylasimBaglami& b) {
  if (!b.oda_anahtari || (!d.bilgi_isi && !d.uyeler_hatasi)) return;
  bosluk(4);
  kucuk_guclu_etiket("Davet edilenler");
  soluk(d.bilgi_isi ? UYELER_YUKLENIYOR_METNI : uyeler_alinamadi_metni(*d.uyeler_hatasi));
}

void uye_listesi_ciz(const PaylasimDurumu& d, PaylasimBaglami& b) {
  if (!d.uyeler) return uye_listesi_bekleniyor_ciz(d, b);
  if (d.uyeler->uyeler.empty()) return;
  bosluk(4);
  kucuk_guclu_etiket("Davet edilenler");
  ImGui::PushID("uyeler");
  for (size_t i = 0; i < d.uyeler->uyeler.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    uye_satiri_ciz(d.uyeler->uyeler[i], b);
    ImGui::PopID();
  }
  ImGui::PopID();
}

}  // namespace

std::string uyeler_alinamadi_metni(const std::string& hata) {
  return "Alınamadı (" + hata + "). Biraz sonra yeniden denenecek.";
}

void uye_satiri_ciz(const std::string& eposta, PaylasimBaglami& b) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(eposta.data(), eposta.data() + eposta.size());
  uye_dugmeleri_ciz(eposta, b);
}

void uye_dugmeleri_ciz(const std::string& eposta, PaylasimBaglami& b) {
  const bool cikar = b.sahip && b.oda_anahtari;
  const std::string kucuk = kucuk_harfe_cevir(eposta);
  const char* yildiz = favori_mi(b.favoriler, kucuk) ? "★" : "☆";
  float genislik = 0;
  if (cikar) genislik += dugme_genisligi("Çıkar");
  if (cikar && b.anahtarlik_acik) genislik += ImGui::GetStyle().ItemSpacing.x;
  if (b.anahtarlik_acik) genislik += dugme_genisligi(yildiz);
  if (genislik == 0) return;
  // Laid out from the right edge; a long address pushes them right after itself instead.
  const float sol = ImGui::GetWindowContentRegionMax().x - genislik;
  ImGui::SameLine();
  if (ImGui::GetCursorPosX() < sol) ImGui::SetCursorPosX(sol);
  if (cikar && tehlikeli_dugme("Çıkar")) b.cikarma_istegi = eposta;
  if (!b.anahtarlik_acik) return;
  if (cikar) ImGui::SameLine();
  if (yazi_dugmesi(yildiz)) b.favori_istegi = kucuk;
}

// [BOLUM] name, stop sharing and bottom row

namespace {

// Under the error line that refused an address as already invited: the way to send it anyway.
void yeniden_davet_ciz(const PaylasimDurumu& d, PaylasimBaglami& b) {
  if (!d.yeniden_davet || d.hata != zaten_davetli_metni(*d.yeniden_davet)) return;
  soluk(YENIDEN_DAVET_METNI);
  ImGui::BeginDisabled(d.davet_isi != nullptr);
  if (yazi_dugmesi(YENIDEN_GONDER_DUGMESI)) {
    b.davet_istegi = *d.yeniden_davet;
    b.yeniden_gonder = true;
  }
  ImGui::EndDisabled();
}

void ad_alani_ciz(PaylasimDurumu& d) {
  bosluk(8);
  etiket("Adınız (imlecinizde görünür)");
  metin_alani("##ad", d.ad, AD_EN_COK_KARAKTER);
}

// The confirmation of stopping, above the bottom row. The button that asks for it stands at the
// right end of the bottom row (alt_dugmeler_ciz), where neither "Paylaşmaya başla" before it nor
// "Evet, bırak" after it is drawn: no click lands on a destructive button that just took the
// place of the one clicked.
void birakma_bolumu_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  if (!b.paylasildi || !d.birakma_onayi) return;
  bosluk(4);
  etiket(b.not_kaydi.oda_sahibi
             ? "Not sizde kalır. Paylaşım herkes için kapatılır: bağlantıyla ya da davetle artık "
               "kimse katılamaz, diğer kişilerin kopyaları onlarda kalır."
             : "Not bu bilgisayarda kalır ama artık ortaklarla eşitlenmez. Yeniden katılmak için "
               "davet gerekir.");
  if (tehlikeli_dugme("Evet, bırak")) b.sonuc = paylasim::Birak{};
}

}  // namespace

void alt_dugmeler_ciz(PaylasimDurumu& d, PaylasimBaglami& b) {
  if (b.paylasildi) {
    // Under the stop-sharing question, closing is the way not to stop: it says so.
    if (yazi_dugmesi(d.birakma_onayi ? "Vazgeç" : "Tamam")) b.sonuc = paylasim::Kapandi{};
    if (d.birakma_onayi) return;
    const char* birak = "Ortak çalışmayı bırak";
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - dugme_genisligi(birak));
    if (tehlikeli_dugme(birak)) d.birakma_onayi = true;
    return;
  }
  if (yazi_dugmesi("Paylaşmaya başla")) b.sonuc = paylasim::Paylas{d.mod};
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) b.sonuc = paylasim::Kapandi{};
}

// [BOLUM] the whole body

void paylasim_icerigi_ciz(ArayuzBaglami&, PaylasimDurumu& d, PaylasimBaglami& b) {
  etiket(paylasim_ust_metni(b));
  bosluk(8);
  ImGui::TextUnformatted("Davet nasıl kabul edilsin?");
  paylasim_modu_ciz(d, b);
  baglanti_bolumu_ciz(d, b);
  davet_bolumu_ciz(d, b);
  if (d.hata) renkli_etiket_ciz({*d.hata, SIL_KIRMIZISI});
  yeniden_davet_ciz(d, b);
  ad_alani_ciz(d);
  birakma_bolumu_ciz(d, b);
  bosluk(8);
  alt_dugmeler_ciz(d, b);
}
