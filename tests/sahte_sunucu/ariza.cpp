/*
 * Keeps the fault rules a test adds in one deque behind one mutex and hands them out per target,
 * each with a countdown that drops it at zero. One condition variable serves both stopping the
 * server (durdur, which ends bekle and every gate wait) and the gate. At the gate, kapida_bekle
 * counts its caller in so that kapidakileri_bekle can see it, and the caller waits for kapiyi_ac.
 * ilk_ogeyi_tekrarla is a separate helper that reshapes one reply.
 */
#include "sahte_sunucu/ariza.h"

void ArizaListesi::ekle(std::string hedef, Ariza ariza, int adet) {
  // A count of zero or less would go below zero in al and never reach the erase, so the rule would
  // never be dropped.
  if (adet <= 0) return;
  std::lock_guard kilit(kilit_);
  kurallar_.push_back({std::move(hedef), std::move(ariza), adet});
}

std::optional<Ariza> ArizaListesi::al(const std::string& hedef, bool joker) {
  std::lock_guard kilit(kilit_);
  auto bul = [&](const std::string& aranan) -> std::optional<Ariza> {
    for (auto it = kurallar_.begin(); it != kurallar_.end(); ++it) {
      if (it->hedef != aranan) continue;
      Ariza a = it->ariza;
      // The rule is copied before the erase, and the lambda returns at once, so the erased
      // iterator is never touched; with a count of 2, the first call leaves 1 and the second
      // removes it.
      if (--it->kalan == 0) kurallar_.erase(it);
      return a;
    }
    return std::nullopt;
  };
  std::optional<Ariza> a = bul(hedef);
  // A rule for the exact target wins even when a "*" rule was added earlier.
  if (!a && joker) a = bul("*");
  return a;
}

void ArizaListesi::temizle() {
  std::lock_guard kilit(kilit_);
  kurallar_.clear();
}

bool ArizaListesi::bekle(std::chrono::milliseconds sure) {
  std::unique_lock kilit(kilit_);
  auto durdu = [&] { return durdu_; };
  if (sure.count() == 0) {
    uyandir_.wait(kilit, durdu);
  } else {
    uyandir_.wait_for(kilit, sure, durdu);
  }
  return !durdu_;
}

void ArizaListesi::durdur() {
  {
    std::lock_guard kilit(kilit_);
    durdu_ = true;
  }
  uyandir_.notify_all();
}

void ArizaListesi::kapida_bekle() {
  std::unique_lock kilit(kilit_);
  // The number of openings seen on arrival: an opening before this call does not release it, while
  // one opening releases every caller already waiting.
  const uint64_t gelis = kapi_acilisi_;
  ++kapidakiler_;
  // Wakes kapidakileri_bekle so it can see the new count.
  uyandir_.notify_all();
  // A guard, not a timing: a client that waits for the held reply itself (the fault a gate
  // shows) gets it after a minute, and the test sees the gate empty.
  uyandir_.wait_for(kilit, std::chrono::minutes(1),
                    [&] { return durdu_ || kapi_acilisi_ != gelis; });
  --kapidakiler_;
}

void ArizaListesi::kapiyi_ac() {
  {
    std::lock_guard kilit(kilit_);
    ++kapi_acilisi_;
  }
  uyandir_.notify_all();
}

bool ArizaListesi::kapidakileri_bekle(size_t n, std::chrono::milliseconds sure) {
  std::unique_lock kilit(kilit_);
  // wait_for gives the predicate's last value, so a stop counts as failure even when `n` had been
  // reached.
  return uyandir_.wait_for(kilit, sure, [&] { return durdu_ || kapidakiler_ >= n; }) && !durdu_;
}

nlohmann::json ilk_ogeyi_tekrarla(nlohmann::json mesaj, size_t kez) {
  if (!mesaj.is_object() || !mesaj.contains("ogeler") || !mesaj["ogeler"].is_array() ||
      mesaj["ogeler"].empty()) {
    return mesaj;
  }
  nlohmann::json& ogeler = mesaj["ogeler"];
  // Copied before the rest are moved out; with kez 3, [a, b] becomes [a, a, a, b], and with kez 0
  // it becomes [b].
  const nlohmann::json ilk = ogeler[0];
  nlohmann::json yeni = nlohmann::json::array();
  for (size_t i = 0; i < kez; ++i) yeni.push_back(ilk);
  for (size_t i = 1; i < ogeler.size(); ++i) yeni.push_back(std::move(ogeler[i]));
  ogeler = std::move(yeni);
  return mesaj;
}
