#include "editor/editor_menusu.h"

#include <malloc.h>

#include <algorithm>
#include <cfloat>
#include <limits>

#include <imgui.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "arayuz/durum_mesaji.h"
#include "cizici/kodlayicilar.h"
#include "cizici/not_resmi.h"
#include "editor/editor_pencereleri.h"
#include "editor/editor_servisleri.h"
#include "pencereler/adlandirma.h"
#include "model/metin.h"
#include "tuval/gorunum.h"

namespace {

constexpr float MENU_EN_AZ_GENISLIK = 230;
constexpr size_t DOSYA_ADI_EN_COK_KARAKTER = 40;

// A horizontal line in the middle of a 6-point band.
void ayirici_ciz() {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float genislik = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(genislik, 6));
  ImGui::GetWindowDrawList()->AddLine(ImVec2(p.x, p.y + 3), ImVec2(p.x + genislik, p.y + 3),
                                      ImGui::GetColorU32(ImGuiCol_Separator));
}

bool menu_dugmesi(const char* yazi) { return ImGui::Button(yazi, ImVec2(-FLT_MIN, 0)); }

void zemin_sec(EditorDurumu& e, Depo& depo, Zemin z) {
  not_kaydini_degistir(e, depo, [z](NotKaydi& k) { k.zemin = z; });
  e.kayitli_sayac = std::numeric_limits<uint64_t>::max();
}

}  // namespace

std::string png_dosya_adi_oner(std::string_view baslik) {
  std::string tutulan;
  const auto* s = reinterpret_cast<const uint8_t*>(baslik.data());
  const int32_t uzunluk = static_cast<int32_t>(std::min<size_t>(baslik.size(), INT32_MAX));
  for (int32_t i = 0; i < uzunluk;) {
    const int32_t bas = i;
    UChar32 c;
    U8_NEXT(s, i, uzunluk, c);
    if (c < 0) continue;  // an ill-formed sequence is dropped like any other character
    if (u_isalnum(c) || c == ' ' || c == '_' || c == '-')
      tutulan.append(baslik.substr(static_cast<size_t>(bas), static_cast<size_t>(i - bas)));
  }
  std::string ad(ilk_karakterler(bosluk_kirp(tutulan), DOSYA_ADI_EN_COK_KARAKTER));
  if (ad.empty()) ad = "not";
  return ad + ".png";
}

namespace {

// The export's work after the dialog, on its own thread: the picture rendered, encoded and
// written, the toast shown (the editor may be gone by then), and the slot filled.
void disa_aktarim_isi(std::vector<Oge> ogeler, Zemin zemin, std::filesystem::path yol,
                      YuvaTutamagi<bool> yuva) {
  {
    const std::optional<PikselHaritasi> resim = disa_aktarim_resmi_ciz(ogeler, zemin);
    ogeler.clear();
    if (!resim)
      durum_goster("Not boş");
    else if (const std::optional<std::string> hata = png_dosyasi_yaz(*resim, yol))
      durum_goster("Kaydedilemedi: " + *hata);
    else
      durum_goster("Kaydedildi: " + yol.string());
  }
  // The copies of the items, the picture and the encoded file are gone now; glibc keeps freed
  // memory of that size in its heap unless asked to give it back.
  malloc_trim(0);
  sonucu_koy(std::move(yuva), true);
}

// Whether an export runs; takes the slot of one that has ended.
bool disa_aktarim_suruyor(EditorDurumu& e) {
  if (e.disa_aktarim && is_sonucu_al(*e.disa_aktarim)) e.disa_aktarim.reset();
  return e.disa_aktarim != nullptr;
}

}  // namespace

void png_olarak_kaydet(EditorDurumu& e) {
  if (disa_aktarim_suruyor(e)) return;
  std::vector<Oge> ogeler;
  {
    std::lock_guard kilit(e.belge->kilit);
    ogeler = silinmemis_ogeler_al(e.belge->belge);
  }
  if (!cizilecek_oge_var(ogeler)) {
    durum_goster("Not boş");
    return;
  }
  DosyaSecimIstegi istek{true, "PNG resmi", {"png"}, png_dosya_adi_oner(e.not_kaydi.baslik)};
  std::optional<std::filesystem::path> yol = editor_servisleri().dosya_sec(istek);
  if (!yol) return;
  auto yuva = sonuc_yuvasi_olustur<bool>();
  editor_servisleri().is_baslat(
      [ogeler = std::move(ogeler), zemin = e.not_kaydi.zemin, yol = *yol, yuva]() mutable {
        disa_aktarim_isi(std::move(ogeler), zemin, std::move(yol), std::move(yuva));
      });
  e.disa_aktarim = std::move(yuva);
}

void editor_menusu_goster(ArayuzBaglami&, float en_az_genislik, EditorDurumu& e, Depo& depo,
                          Komutlar& komutlar) {
  ImGui::Dummy(ImVec2(std::max(en_az_genislik, MENU_EN_AZ_GENISLIK), 0));
  for (Zemin z : {Zemin::DUZ, Zemin::CIZGILI, Zemin::KARELI, Zemin::NOKTALI}) {
    const std::string yazi = "Kâğıt: " + std::string(ZEMIN_ADLARI[static_cast<size_t>(z)]);
    if (ImGui::Selectable(yazi.c_str(), e.not_kaydi.zemin == z)) {
      zemin_sec(e, depo, z);
      ImGui::CloseCurrentPopup();
    }
  }
  ayirici_ciz();
  if (menu_dugmesi("Tümünü göster (Ctrl+0)")) {
    {
      std::lock_guard kilit(e.belge->kilit);
      gorunum_sigdir(e.tuval, e.belge->belge, true);
    }
    ImGui::CloseCurrentPopup();
  }
  // One export at a time, as one picture insertion: the entry waits while one runs.
  ImGui::BeginDisabled(disa_aktarim_suruyor(e));
  if (menu_dugmesi("Resim olarak kaydet…")) {
    ImGui::CloseCurrentPopup();
    png_olarak_kaydet(e);
  }
  ImGui::EndDisabled();
  if (menu_dugmesi("Yeniden adlandır")) {
    e.adlandirma_penceresi = adlandirma_baslat(e.not_kaydi);
    ImGui::CloseCurrentPopup();
  }
  ayirici_ciz();
  if (!ayar_metni_oku(depo, "hesap_eposta") && menu_dugmesi("Google ile oturum aç")) {
    komutlar.push_back(komut::OturumAc{});
    ImGui::CloseCurrentPopup();
  }
}
