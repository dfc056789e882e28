/*
 * Decides at start whether this process takes the data folder's lock or hands the command line's
 * link to the process already holding it. Afterwards it keeps links handed over by that lock's
 * listener until the frame loop opens them. baslangic_karari_ver alternates lock attempts and
 * messages until it reaches a decision or its deadline. The listener is given gelen_baglanti_mi
 * and gelen_baglanti_birak, which store one link in a process-wide, mutex-guarded mailbox. On the
 * main thread, gelen_baglantiyi_ac takes the link out only when no dialog waits on the user.
 */
#include "uygulama/tek_program.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <variant>

#include "depo/depo.h"
#include "uygulama/komut_isle.h"
#include "uygulama/komut_satiri.h"

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

namespace {

// Process-wide and never destroyed: the listener's thread may hand a link over at any time.
struct GelenBaglanti {
  std::mutex kilit;
  std::optional<std::string> baglanti;
};

GelenBaglanti& gelen_baglanti() {
  // A heap object reached through a reference has no destructor to run at exit, so a late write
  // from the listener still finds live storage.
  static GelenBaglanti& g = *new GelenBaglanti;
  return g;
}

// True while something the user may be typing into or deciding on is open: a handed link must
// not replace it.
bool pencere_bekletiyor(const Uygulama& app) {
  // The join dialog itself does not hold a link back: a newer link simply replaces the one it
  // shows.
  if (app.acik_pencere && !std::holds_alternative<pencere::OrtakNotaKatil>(*app.acik_pencere)) {
    return true;
  }
  if (app.adlandirma || app.hatirlatma_ayari || app.silme_onayi || app.hatirlatma_uyarisi) {
    return true;
  }
  if (!app.editor) return false;
  const EditorDurumu& e = *app.editor;
  return e.yazi_penceresi || e.adlandirma_penceresi || e.hatirlatma_penceresi ||
         e.paylasim_penceresi || e.yukleme;
}

}  // namespace

BaslangicSonucu baslangic_karari_ver(const fs::path& taban, const std::optional<std::string>& baglanti,
                               std::chrono::milliseconds bekleme) {
  // The deadline is fixed once, and each pass shortens the send timeout by the time already spent.
  const auto son = Saat::now() + bekleme;
  // An empty message only asks whether the holder is there.
  const std::string ileti = baglanti.value_or(std::string());
  for (;;) {
    KilitSonucu k = klasor_kilidi_al(taban);
    // Holding the lock is enough to run; a listener that fails to start only adds a warning.
    if (k.durum == KilitDurumu::ALINDI) {
      BaslangicSonucu b{BaslangicKarari::BASLA, std::move(k.kilit), {}};
      IletiAlici alici{&gelen_baglanti_mi,
                       [](std::string m) { (void)gelen_baglanti_birak(std::move(m)); }};
      if (auto e = dinleyici_baslat(*b.kilit, std::move(alici))) {
        b.uyari = "bağlantı dinleyicisi açılamadı: " + e.message();
      }
      return b;
    }
    // Without a lock the process still runs, and the warning also says whether notes can be saved
    // there.
    if (k.durum == KilitDurumu::HATA) {
      std::string uyari = "veri klasörü kilitlenemedi: " + k.hata.message();
      if (const std::error_code e = not_yazma_hatasi(taban)) {
        uyari += "; notlar bu klasöre kaydedilemiyor: " + e.message();
      }
      return {BaslangicKarari::BASLA, nullptr, std::move(uyari)};
    }
    // The send timeout is what remains of the wait, clamped: with 8.5 s left it is 3000 ms, and
    // with 40 ms left it is still 100 ms.
    const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - Saat::now());
    switch (ileti_gonder(taban, ileti, std::clamp(kalan, std::chrono::milliseconds{100},
                                                  std::chrono::milliseconds{3000}))) {
      case IletimSonucu::KABUL:
        return {baglanti ? BaslangicKarari::ILETILDI : BaslangicKarari::ZATEN_ACIK, nullptr, {}};
      case IletimSonucu::RED:
        return {BaslangicKarari::ILETILEMEDI, nullptr, {}};
      // The folder is locked but nobody answered, so the lock is tried again after the sleep
      // below.
      case IletimSonucu::ULASILAMADI:
        break;
    }
    // Past the deadline, a start without a link reports the folder as already open, and a start
    // with a link reports it as not delivered.
    if (Saat::now() >= son) {
      return {baglanti ? BaslangicKarari::ILETILEMEDI : BaslangicKarari::ZATEN_ACIK, nullptr, {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{100});
  }
}

namespace {

std::string klasor_adi(const fs::path& taban) {
  std::error_code ec;
  // An empty path is taken as the current folder. If making it absolute fails, the given path is
  // used, so the message always names something.
  fs::path klasor = fs::absolute(taban.empty() ? fs::path(".") : taban, ec);
  if (ec) klasor = taban;
  return klasor.lexically_normal().string();
}

}  // namespace

std::string baslangic_mesaji(BaslangicKarari karar, const fs::path& taban) {
  std::string metin =
      "Velmor bu veri klasörüyle zaten çalışıyor:\n" + klasor_adi(taban) + "\n\n";
  if (karar == BaslangicKarari::ILETILEMEDI) {
    metin +=
        "Bağlantı ona iletilemedi. Açık olan Velmor'da \"Odaya katıl\" düğmesine basıp "
        "bağlantıyı yapıştırın.";
  } else {
    metin +=
        "Aynı notları iki Velmor birlikte açarsa değişiklikler kaybolur. Açık olan Velmor "
        "penceresini kullanın.";
  }
  return metin;
}

std::error_code not_yazma_hatasi(const fs::path& taban) {
  if (const std::error_code e = not_klasoru_olustur(taban)) return e;
  return klasor_yazma_hatasi(not_klasoru_yolu(taban));
}

std::string kilitsiz_baslangic_mesaji(const fs::path& taban) {
  if (const std::error_code e = not_yazma_hatasi(taban)) {
    return "Notlar bu veri klasörüne kaydedilemiyor:\n" + klasor_adi(taban) + "\n(" + e.message() +
           ")\n\nVelmor açılıyor, ama yeni not oluşturulamaz ve yapılan değişiklikler "
           "kaydedilmez. Notlarınızı saklamak için Velmor'u yazılabilen bir veri klasörüyle açın.";
  }
  return "Veri klasörü kilitlenemedi:\n" + klasor_adi(taban) +
         "\n\nVelmor açılıyor, ama bu klasörle açılan ikinci bir Velmor'u fark edemez. İkisi "
         "birlikte açık kalırsa birbirinin değişikliklerinin üzerine yazabilir: Velmor'u bu "
         "klasörle yalnız bir kez açın.";
}

bool gelen_baglanti_mi(const std::string& metin) {
  // The single text is viewed as a one-element span, so it passes the same search as the
  // command-line arguments.
  return baglanti_argumani_bul(std::span<const std::string>(&metin, 1)).has_value();
}

bool gelen_baglanti_birak(std::string metin) {
  if (!gelen_baglanti_mi(metin)) return false;
  {
    GelenBaglanti& g = gelen_baglanti();
    // The mutex is released before ekrani_yenile, so it is not held while the frame loop is woken.
    std::lock_guard kilit(g.kilit);
    g.baglanti = std::move(metin);
  }
  ekrani_yenile();
  return true;
}

std::optional<std::string> gelen_baglanti_al() {
  GelenBaglanti& g = gelen_baglanti();
  std::lock_guard kilit(g.kilit);
  // Exchanging with nullopt empties the mailbox, so each link is opened once.
  return std::exchange(g.baglanti, std::nullopt);
}

void gelen_baglantiyi_ac(Uygulama& app, ArayuzBaglami& ui) {
  // While a dialog waits, the link stays in the mailbox and a later frame tries again.
  if (pencere_bekletiyor(app)) return;
  std::optional<std::string> baglanti = gelen_baglanti_al();
  if (!baglanti) return;
  // The open editor is left first, so the join dialog opens over the list, as it does at start.
  if (app.editor) komut_isle(app, komut::ListeyeDon{});
  komut_isle(app, komut::KatilmaPenceresi{std::move(*baglanti)});
  ui.dikkat_iste();
}
