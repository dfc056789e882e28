#include "ortak/oda_kapatma.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/istek.h"
#include "ortak/oda_api.h"

std::mutex& ODA_KAPATMA_KILIDI = *new std::mutex;

namespace {

std::atomic<int64_t>& zaman_asimi_ms() {
  static auto* ms = new std::atomic<int64_t>(15'000);  // never destroyed, like the lock
  return *ms;
}

// Queue entries held back from closers (oda_kapatmayi_ayir), with the count of holds on each.
// Never destroyed, like the lock.
std::mutex& tutulanlar_kilidi() {
  static auto* m = new std::mutex;
  return *m;
}
std::multiset<std::string>& tutulanlar() {
  static auto* s = new std::multiset<std::string>;
  return *s;
}

void tut(const std::string& giris) {
  std::lock_guard kilit(tutulanlar_kilidi());
  tutulanlar().insert(giris);
}

void birak(const std::string& giris) {
  std::lock_guard kilit(tutulanlar_kilidi());
  if (const auto it = tutulanlar().find(giris); it != tutulanlar().end()) tutulanlar().erase(it);
}

// True when the server answered the close request with a status from 200 to 499: closed now,
// closed before, or refused for good (unknown room, wrong access value). No answer and 5xx are
// worth another try.
bool oda_kapatma_istegi_gonder(const OdaAnahtari& oda) {
  nlohmann::json govde = {{"islem", "kapat"}, {"oda", oda.oda}, {"yetki", oda.yetki}};
  // A 2xx that is not JSON (a captive portal's page) is no answer from the server (oda_yaniti).
  const auto yanit =
      oda_yaniti(json_istek_gonder(oda_api_adresi(), std::move(govde), oda_kapatma_zaman_asimi()));
  return yanit && yanit->durum >= 200 && yanit->durum <= 499;
}

// What a closer does with an entry that holds a room token, decided when it is its turn.
enum class GirisKarari {
  Gonder,     // no note in the index names the room: its close is sent
  Bekle,      // held back, or the index cannot be read: stays queued, unsent
  Birakildi,  // a note in the index still names the room: dropped from the queue, unsent
};

// Decided under the lock of the holds, so a deletion that holds the entry from now on finds it
// either still queued or dropped before it queues it again; the index is read under its own lock
// (the notes lock, then the settings lock to drop). Every change of this process that queues a
// close ahead of the index write it goes with holds the entry until that write is settled, so an
// entry that is not held while a note still names its room belongs to a change that will never
// finish (cut short by a kill, or failed with its take-back unwritten): the note stays, so does
// its room.
GirisKarari girisi_tart(Depo& depo, const std::string& giris, const OdaAnahtari& oda) {
  std::lock_guard kilit(tutulanlar_kilidi());
  if (tutulanlar().count(giris) != 0) return GirisKarari::Bekle;
  const NotListesiOkumasi dizin = not_listesi_oku(depo);
  if (dizin.okunamadi) return GirisKarari::Bekle;
  const bool adlandiriliyor = std::any_of(dizin.notlar.begin(), dizin.notlar.end(),
                                          [&](const NotKaydi& k) { return k.oda == oda.oda; });
  if (!adlandiriliyor) return GirisKarari::Gonder;
  (void)kapatilacak_odalardan_cikar(depo, giris);
  return GirisKarari::Birakildi;
}

// Works through one entry of the queue.
void kuyruk_girisi_isle(Depo& depo, const std::string& giris) {
  const std::optional<OdaAnahtari> oda = oda_baglantisi_bul(giris);
  if (!oda) {
    (void)kapatilacak_odalardan_cikar(depo, giris);
    return;
  }
  if (girisi_tart(depo, giris, *oda) != GirisKarari::Gonder) return;
  // No lock is held while the request is in flight.
  if (oda_kapatma_istegi_gonder(*oda)) (void)kapatilacak_odalardan_cikar(depo, giris);
}

}  // namespace

std::chrono::milliseconds oda_kapatma_zaman_asimi() {
  return std::chrono::milliseconds(zaman_asimi_ms().load());
}

void oda_kapatma_zaman_asimi_yaz(std::chrono::milliseconds sure) {
  zaman_asimi_ms().store(sure.count());
}

void oda_kapatma_planla(std::shared_ptr<Depo> depo, const OdaAnahtari& oda) {
  (void)kapatilacak_odaya_ekle(*depo, oda_jetonu_yaz(oda));
  std::thread(oda_kapat_isi, std::move(depo)).detach();
}

AyrilanOdaKapatma oda_kapatmayi_ayir(Depo& depo, const OdaAnahtari& oda) {
  AyrilanOdaKapatma a;
  a.giris = oda_jetonu_yaz(oda);
  // Held before it is queued: a closer that reads the queue in between must not send it.
  tut(a.giris);
  a.hata = kapatilacak_odaya_ekle(depo, a.giris, &a.eklendi);
  if (a.hata) {
    // The map kept the entry; left there, the next settings write would queue the close of a
    // room whose note stays.
    (void)ayrilan_oda_kapatmayi_geri_al(depo, a);
  }
  return a;
}

void ayrilan_oda_kapatmayi_baslat(std::shared_ptr<Depo> depo, const AyrilanOdaKapatma& ayrilan) {
  birak(ayrilan.giris);
  std::thread(oda_kapat_isi, std::move(depo)).detach();
}

std::error_code ayrilan_oda_kapatmayi_geri_al(Depo& depo, const AyrilanOdaKapatma& ayrilan) {
  std::error_code hata;
  if (ayrilan.eklendi) hata = kapatilacak_odalardan_cikar(depo, ayrilan.giris);
  birak(ayrilan.giris);
  return hata;
}

void oda_kapat_isi(std::shared_ptr<Depo> depo) {
  std::lock_guard kilit(ODA_KAPATMA_KILIDI);
  for (const std::string& giris : kapatilacak_odalar_oku(*depo)) kuyruk_girisi_isle(*depo, giris);
}
