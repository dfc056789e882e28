/*
 * Runs the editor's side of a note's live collaboration each frame. ortak_adimlarini_isle resolves
 * the note's room, starts a new OrtakDurum through the editor services when the room differs, and
 * copies the thread's status block into ortak_ozeti for the header. A closed room stops the
 * thread, strips the room fields from the index entry and from the editor's copy, and marks every
 * item dirty. The person id and cursor colour are settings made once and then reused.
 */
#include "editor/ortak_izleme.h"

#include <memory>
#include <string>

#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "editor/editor_servisleri.h"
#include "model/kimlik.h"
#include "model/metin.h"

namespace {

constexpr size_t KISI_UZUNLUGU = 12;

void ortagi_birak(EditorDurumu& e) {
  // The thread is stopped before the editor drops its handle and the copied status.
  ortak_durdur(*e.ortak_durum);
  e.ortak_durum.reset();
  e.ortak_ozeti.reset();
}

void ortak_baslat(EditorDurumu& e, const std::shared_ptr<Depo>& depo, ArayuzBaglami& ui,
                  OdaAnahtari oda) {
  auto ortak = std::make_shared<OrtakDurum>();
  ortak->oda_anahtari = std::move(oda);
  ortak->kisi = kisi_kimligi_al(*depo);
  ortak->ad = gorunen_ad_bul(*depo);
  ortak->renk = static_cast<int32_t>(imlec_rengi_al(*depo));
  ortak->belge = e.belge;
  // The UI context is a process-wide object that is never destroyed.
  ArayuzBaglami* baglam = &ui;
  ortak->arayuz = [baglam] { baglam->yenile(); };
  ortak->depo = depo;
  editor_servisleri().ortak_baslat(ortak);
  // The new collaboration is started before the old one is stopped; resetting ortak_ozeti keeps
  // the previous room's status off the header.
  if (e.ortak_durum) ortak_durdur(*e.ortak_durum);
  e.ortak_durum = std::move(ortak);
  e.ortak_ozeti.reset();
}

// The sharer closed the room: the note stays here as an ordinary note.
void kapali_odayi_birak(EditorDurumu& e, Depo& depo) {
  ortagi_birak(e);
  auto odasiz = [](NotKaydi& k) {
    k.oda.reset();
    k.oda_anahtari.reset();
    k.paylasim_modu.reset();
    k.oda_sahibi = true;
  };
  if (auto yazilan = not_kaydi_degistir(depo, e.not_kaydi.kimlik, odasiz))
    e.not_kaydi = std::move(*yazilan);
  else
    odasiz(e.not_kaydi);  // no new thread may start for the closed room
  std::lock_guard kilit(e.belge->kilit);
  Belge& b = e.belge->belge;
  // Every item is marked dirty and seq is set to 0, so the next save treats the whole note as
  // changed.
  for (const auto& [kimlik, oge] : b.ogeler) b.kirli.insert(kimlik);
  b.seq = 0;
  b.imlecler.clear();
  durum_goster(std::string(ODA_KAPATILDI_MESAJI) + ". Not bu bilgisayarda kaldı.");
}

}  // namespace

std::string kisi_kimligi_al(Depo& depo) {
  if (auto kisi = ayar_metni_oku(depo, "kisi")) return *kisi;
  std::string yeni = rastgele_metin_uret(KISI_UZUNLUGU);
  ayar_yaz(depo, "kisi", yeni);
  return yeni;
}

uint32_t imlec_rengi_al(Depo& depo) {
  if (auto deger = ayar_oku(depo, "renk"))
    if (auto sayi = int64_oku(*deger)) return static_cast<uint32_t>(static_cast<uint64_t>(*sayi));
  const uint8_t bayt = rastgele_bayt_uret(1).at(0);
  // A random byte modulo the palette size picks the colour, so byte 13 over a palette of 8 picks
  // index 5.
  const uint32_t renk = IMLEC_RENKLERI[bayt % IMLEC_RENKLERI.size()];
  ayar_yaz(depo, "renk", static_cast<int32_t>(renk));
  return renk;
}

void ortak_adimlarini_isle(EditorDurumu& e, const std::shared_ptr<Depo>& depo, ArayuzBaglami& ui) {
  std::optional<OdaAnahtari> oda = oda_baglantisi_coz(e.not_kaydi.oda, e.not_kaydi.oda_anahtari);
  if (!oda) {
    // With no room and no collaboration running, there is nothing to stop.
    if (!e.ortak_durum) return;
    ortagi_birak(e);
    std::lock_guard kilit(e.belge->kilit);
    // Other people's cursors are cleared so none stay drawn once the room is gone.
    e.belge->belge.imlecler.clear();
    return;
  }
  // Only a thread for a different room is replaced; the same room keeps the running one.
  if (!e.ortak_durum || e.ortak_durum->oda_anahtari.oda != oda->oda)
    ortak_baslat(e, depo, ui, std::move(*oda));
  DurumBlogu d = durum_blogu_oku(*e.ortak_durum);
  if (d.baglanti == BaglantiDurumu::Kapali) {
    kapali_odayi_birak(e, *depo);
    return;
  }
  // The toast shows once per collaboration because ortak_ozeti, which holds the last message, is
  // reset whenever a collaboration starts.
  if (d.erisim_yok && !(e.ortak_ozeti && e.ortak_ozeti->mesaj == ERISIM_YOK_MESAJI)) {
    // Once per collaboration: the header keeps saying it, the note keeps its room fields (an
    // invitation may let the user back in) and every change stays in the note file.
    durum_goster(std::string(ERISIM_YOK_MESAJI) + ". Değişiklikleriniz gönderilmiyor.");
  }
  e.ortak_ozeti = OrtakOzeti{std::move(d.mesaj), d.digerleri, d.baglanti};
}

void kendi_imlecini_yaz(EditorDurumu& e, const TuvalCiktisi& cikti) {
  if (!cikti.isaretci || !e.ortak_durum) return;
  std::lock_guard kilit(e.ortak_durum->imlec_kilidi);
  YerelImlec& i = e.ortak_durum->yerel_imlec;
  i.x = cikti.isaretci->dunya.x;
  i.y = cikti.isaretci->dunya.y;
  i.c = cikti.isaretci->basili;
  // degisti tells the thread that a new position is waiting to be taken.
  i.degisti = true;
}
