// Google's OAuth 2.0 endpoints as the sign-in uses them: GET /auth checks the authorization
// request and redirects to the loopback address with a code (the user "picks" the configured
// account at once); POST /token exchanges the code for an ID token that "giris" accepts, checking
// the client, the redirect URI and the PKCE verifier against the challenge.
#include <openssl/sha.h>

#include "model/taban64.h"
#include "sahte_sunucu/sunucu_ici.h"

using nlohmann::json;

namespace {

// Refusals are a JSON object with one "error" word, so a test can tell invalid_client,
// invalid_request and invalid_grant apart by the body.
Cevap google_hatasi(int durum, const char* kelime) { return Cevap(durum, json{{"error", kelime}}); }

// PKCE S256: SHA-256 of the verifier's bytes, written with taban64url_yaz; jeton_ver compares the
// result with the stored challenge, so a verifier passes only if it hashes to exactly what /auth
// received.
std::string s256(const std::string& dogrulayici) {
  uint8_t ozet[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(dogrulayici.data()), dogrulayici.size(), ozet);
  return taban64url_yaz(std::span<const uint8_t>(ozet, sizeof ozet));
}

bool yerel_yonlendirme_mi(const std::string& uri) { return uri.starts_with("http://127.0.0.1:"); }

// Copies the settings under google_kilidi, so a handler works on one snapshot even while a test
// changes them.
SahteGoogleAyari ayar_oku(SahteSunucuIci& ic) {
  std::lock_guard kilit(ic.google_kilidi);
  return ic.google;
}

Cevap yetkilendir(SahteSunucuIci& ic, const httplib::Request& i) {
  auto p = [&](const char* ad) { return i.get_param_value(ad); };
  SahteGoogleAyari google = ayar_oku(ic);
  // The client is checked first, so a wrong client_id answers invalid_client even when the rest of
  // the request is malformed too.
  if (p("client_id") != google.istemci_kimligi) return google_hatasi(400, "invalid_client");
  if (p("response_type") != "code" || p("scope") != "openid email profile" ||
      p("code_challenge_method") != "S256" || p("code_challenge").size() != 43 ||
      p("prompt") != "select_account" || !yerel_yonlendirme_mi(p("redirect_uri")) ||
      p("state").empty()) {
    return google_hatasi(400, "invalid_request");
  }
  // The state goes back as received, also on a refusal, so the client can match the redirect to
  // its own request.
  std::string hedef = p("redirect_uri") + "?state=" + p("state");
  if (google.reddet) {
    hedef += "&error=access_denied";
  } else {
    // "4/" plus 24 hex digits (12 random bytes).
    std::string kod = "4/" + rastgele_onaltilik(12);
    std::lock_guard kilit(ic.google_kilidi);
    std::string meydan = p("code_challenge");
    // The stored challenge always differs from the sent one here, because 'A' becomes 'B' and
    // anything else becomes 'A'; the later exchange then fails with invalid_grant even with the
    // right verifier.
    if (google.meydan_okumayi_boz) meydan[0] = meydan[0] == 'A' ? 'B' : 'A';
    ic.kodlar[kod] = {meydan, p("redirect_uri"), p("client_id"), google.kisi};
    // The scope comes back reordered and percent-encoded, so a client must not compare it with the
    // string it sent.
    hedef += "&code=" + kod + "&scope=email%20profile%20openid";
  }
  return Cevap::yonlendirme(hedef);
}

Cevap jeton_ver(SahteSunucuIci& ic, const httplib::Request& i) {
  // An exact match: a Content-Type carrying a charset parameter is refused.
  if (i.get_header_value("Content-Type") != "application/x-www-form-urlencoded") {
    return google_hatasi(400, "invalid_request");
  }
  auto p = [&](const char* ad) { return i.get_param_value(ad); };
  SahteGoogleAyari google = ayar_oku(ic);
  // Client id and secret are both checked, with 401, before the grant type is looked at.
  if (p("client_id") != google.istemci_kimligi || p("client_secret") != google.istemci_sirri) {
    return google_hatasi(401, "invalid_client");
  }
  if (p("grant_type") != "authorization_code") return google_hatasi(400, "unsupported_grant_type");
  std::optional<YetkiKodu> kod;
  {
    // Lookup and erase happen under one lock, so two concurrent exchanges of one code cannot both
    // get it.
    std::lock_guard kilit(ic.google_kilidi);
    auto it = ic.kodlar.find(p("code"));
    if (it != ic.kodlar.end()) {
      kod = it->second;
      ic.kodlar.erase(it);  // a code is good for one exchange only
    }
  }
  // A missing code, another redirect URI or client, or a verifier that does not hash to the
  // challenge all give invalid_grant; the code is already consumed by then, so a failed exchange
  // cannot be retried.
  if (!kod || kod->yonlendirme != p("redirect_uri") || kod->istemci != p("client_id") ||
      s256(p("code_verifier")) != kod->meydan_okuma) {
    return google_hatasi(400, "invalid_grant");
  }
  // The ID token is registered in ic.depo for the picked identity, which is what lets "giris" map
  // it back to an e-mail and name.
  return Cevap(200, json{{"access_token", "ya29." + rastgele_onaltilik(8)},
                    {"expires_in", 3599},
                    {"id_token", id_jetonu_ver(ic.depo, kod->kisi)},
                    {"token_type", "Bearer"}});
}

}  // namespace

void google_yollarini_kur(SahteSunucuIci& ic) {
  // Each route runs its handler through istegi_karsila with its path as the target and the parsed
  // body.
  ic.sunucu.Get("/auth", [&ic](const httplib::Request& i, httplib::Response& y) {
    istegi_karsila(ic, "/auth", i, govde_ayristir(i), y, [&] { return yetkilendir(ic, i); });
  });
  ic.sunucu.Post("/token", [&ic](const httplib::Request& i, httplib::Response& y) {
    istegi_karsila(ic, "/token", i, govde_ayristir(i), y, [&] { return jeton_ver(ic, i); });
  });
}
