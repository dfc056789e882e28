// Fault injection: rules that the next requests of one target meet before (or instead of) the
// normal handling. A target is an account or room operation ("anahtarlik_yaz", "al"), a path
// ("/token", "/auth"), "*" for any HTTP request, or a part of the live channel: "ws" (the
// upgrade request), "ws:katil", "ws:varlik", "ws:gonder" (a client's message) and "ws>veri",
// "ws>varlik", "ws>onay", "ws>hata", "ws>ham" (a server's message to one channel). Rules of a
// target are used in the order they were added, each for its count of requests, then dropped; a
// request meets at most one rule.
//
// The gate (HTTP only): a request whose rule is made with kapida() waits at the server's gate
// before the rule acts, until the test opens it (SahteSunucu::kapiyi_ac) or the server stops (a
// minute at most, so a client that waits for the reply fails its test rather than hangs it). A
// test holds a reply exactly as long as it looks at what happens meanwhile, whatever the load.
//
// On the live channel the kinds mean:
//   upgrade "ws": Durum answers the upgrade with `durum` (no WebSocket); Sessizlik never answers;
//     Gecikme answers after `sure`; Kopar completes the upgrade and drops the connection at once.
//   client message: Durum refuses it with {"tip":"hata","hata": govde's "hata"} in place of the
//     handling (after "yetki", "hesap", "kapali" the server closes the session); Sessizlik drops
//     it and the channel sends nothing more (pings included) for `sure`, or for good when 0;
//     YanitiYut handles it, then goes silent the same way; Gecikme handles it after `sure`;
//     Kopar drops the connection without handling it.
//   server message: YavasCerceve writes its one frame in pieces of `parca` bytes with `sure`
//     between them; Kopar drops the connection in its place; Sessizlik drops it and goes silent;
//     OgeTekrari sends it with its first item repeated as over HTTP.
#pragma once

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

enum class ArizaTuru {
  Gecikme,       // wait `sure`, then handle the request normally (0: at once, a rule that only
                 // lets one request through before the rules behind it)
  Sessizlik,     // accept and never answer (until the server stops or `sure` ends, when >0)
  Durum,         // after `sure` (when >0), answer `durum` with `govde` (default {"hata": "ariza"})
                 // without handling
  KesikGovde,    // handle normally, then send only the first half of the reply's JSON text
  JsonOlmayan,   // answer `durum` with an HTML page
  EksikAktarim,  // answer `durum` promising more body bytes than are sent, then close
  BosGovde,      // answer `durum` with an empty body
  Yonlendirme,   // answer `durum` (a 3xx) with Location `konum`
  YanitiYut,     // handle the request normally (its change stays), then never answer: a lost reply
  Kopar,         // drop the connection: on HTTP as EksikAktarim with status 200, on the live
                 // channel at once, without a close frame
  YavasCerceve,  // live channel only (HTTP handles normally): a server frame in pieces with pauses
  IsleyipDurum,  // handle the request normally (its change stays), then answer `durum` with
                 // `govde` (default {"hata": "ariza"}) instead of its reply: a gateway's 504
                 // after the write landed. HTTP only (the live channel handles normally).
  BosDevam,      // "al" over HTTP: answer 200 with an empty page whose "seq" is one past the
                 // request's "sonra" and "devam" true, without handling (pages that never end)
  OgeTekrari,    // "al" over HTTP and "ws>veri": handle normally, then send the reply with the
                 // first entry of its "ogeler" standing `parca` times in its place
  EnCokYok,      // "al" over HTTP: handle as if the request had no "en_cok", as a server that
                 // does not know it pages by its own size
};

struct Ariza {
  ArizaTuru tur = ArizaTuru::Durum;
  int durum = 500;
  std::optional<nlohmann::json> govde;
  std::chrono::milliseconds sure{0};
  std::string konum;
  size_t parca = 0;  // YavasCerceve: bytes per piece; OgeTekrari: times the entry stands
  bool kapi_once = false;  // wait at the gate first (HTTP only)

  static Ariza gecikme(std::chrono::milliseconds s) { return {ArizaTuru::Gecikme, 200, {}, s, {}}; }
  static Ariza sessizlik() { return {ArizaTuru::Sessizlik, 0, {}, {}, {}}; }
  static Ariza yanit(int durum, std::optional<nlohmann::json> govde = {}) {
    return {ArizaTuru::Durum, durum, std::move(govde), {}, {}};
  }
  // The same, answered only after `s`.
  static Ariza gec_yanit(std::chrono::milliseconds s, int durum,
                         std::optional<nlohmann::json> govde = {}) {
    return {ArizaTuru::Durum, durum, std::move(govde), s, {}};
  }
  // Handled, then answered with `durum` in place of the real reply.
  static Ariza isleyip_yanit(int durum, std::optional<nlohmann::json> govde = {}) {
    return {ArizaTuru::IsleyipDurum, durum, std::move(govde), {}, {}};
  }
  static Ariza kesik() { return {ArizaTuru::KesikGovde, 200, {}, {}, {}}; }
  static Ariza json_olmayan(int durum) { return {ArizaTuru::JsonOlmayan, durum, {}, {}, {}}; }
  static Ariza eksik_aktarim(int durum) { return {ArizaTuru::EksikAktarim, durum, {}, {}, {}}; }
  static Ariza bos(int durum) { return {ArizaTuru::BosGovde, durum, {}, {}, {}}; }
  static Ariza yaniti_yut() { return {ArizaTuru::YanitiYut, 0, {}, {}, {}}; }
  static Ariza yonlendirme(int durum, std::string konum) {
    return {ArizaTuru::Yonlendirme, durum, {}, {}, std::move(konum)};
  }
  // Silence for `s` only.
  static Ariza sessizlik(std::chrono::milliseconds s) { return {ArizaTuru::Sessizlik, 0, {}, s, {}}; }
  // A refusal word, on HTTP with its status, on the live channel as {"tip":"hata"}.
  static Ariza ret(int durum, const char* kelime) {
    return {ArizaTuru::Durum, durum, nlohmann::json{{"hata", kelime}}, {}, {}};
  }
  static Ariza kopar() { return {ArizaTuru::Kopar, 0, {}, {}, {}}; }
  static Ariza yavas_cerceve(size_t parca, std::chrono::milliseconds ara) {
    Ariza a{ArizaTuru::YavasCerceve, 0, {}, ara, {}};
    a.parca = parca;
    return a;
  }
  static Ariza bos_devam() { return {ArizaTuru::BosDevam, 200, {}, {}, {}}; }
  // `a` once the gate has let its request through; kapida() alone handles it normally.
  static Ariza kapida(Ariza a = gecikme(std::chrono::milliseconds(0))) {
    a.kapi_once = true;
    return a;
  }
  static Ariza en_cok_yok() { return {ArizaTuru::EnCokYok, 200, {}, {}, {}}; }
  static Ariza oge_tekrari(size_t kez) {
    Ariza a{ArizaTuru::OgeTekrari, 200, {}, {}, {}};
    a.parca = kez;
    return a;
  }
};

class ArizaListesi {
 public:
  void ekle(std::string hedef, Ariza ariza, int adet);
  // The rule the next request of `hedef` meets (a rule for the target itself first, then "*"
  // when `joker`), its count taken down by one; none when no rule is left.
  std::optional<Ariza> al(const std::string& hedef, bool joker = true);
  void temizle();

  // Waits `sure` (forever when 0) or until durdur(); false when stopped.
  bool bekle(std::chrono::milliseconds sure);
  void durdur();

  // The gate: kapida_bekle() holds its caller until the next kapiyi_ac() or durdur(), a minute
  // at most.
  void kapida_bekle();
  void kapiyi_ac();
  // Waits until `n` requests wait at the gate, at most `sure`; false when they did not come.
  bool kapidakileri_bekle(size_t n, std::chrono::milliseconds sure);

 private:
  struct Kural {
    std::string hedef;
    Ariza ariza;
    int kalan;
  };
  std::mutex kilit_;
  std::condition_variable uyandir_;
  std::deque<Kural> kurallar_;
  bool durdu_ = false;
  size_t kapidakiler_ = 0;
  uint64_t kapi_acilisi_ = 0;  // counts kapiyi_ac(): a waiter leaves when it moves on
};

// The reply `mesaj` with the first entry of its "ogeler" list standing `kez` times in its place
// (OgeTekrari); a reply without entries as it is.
nlohmann::json ilk_ogeyi_tekrarla(nlohmann::json mesaj, size_t kez);
