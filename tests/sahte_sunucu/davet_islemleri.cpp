// The account operations around shared rooms: finding a person's key, invitations and their
// envelopes, room members, the history of invited people, and room sequence numbers.
#include <algorithm>
#include <variant>

#include "model/metin.h"
#include "sahte_sunucu/hesap_islemi.h"

using nlohmann::json;

namespace {

// The room of a request whose "oda" and "yetki" match, or the refusal to send.
std::variant<SahteOda*, Cevap> oda_bul(HesapDeposu& d, const json& g) {
  // Checks in this order: missing or non-string fields give 400, an unknown room 404, a wrong
  // "yetki" 403. The caller must already hold d.kilit, since the pointer points into d.odalar.
  if (!metin_mi(g, "oda") || !metin_mi(g, "yetki")) return hata(400, "istek");
  auto it = d.odalar.find(g["oda"].get<std::string>());
  if (it == d.odalar.end()) return hata(404, "oda");
  if (it->second.yetki != g["yetki"].get<std::string>()) return hata(403, "yetki");
  return &it->second;
}

std::string eposta_bul(HesapDeposu& d, const std::string& hesap) {
  auto it = d.hesaplar.find(hesap);
  return it == d.hesaplar.end() ? "" : it->second.eposta;
}

// Linear scan that returns the first account with this address, or null.
const SahteHesap* epostayla_bul(HesapDeposu& d, const std::string& eposta) {
  for (const auto& [k, h] : d.hesaplar) {
    if (h.eposta == eposta) return &h;
  }
  return nullptr;
}

Cevap kisi_bul(HesapDeposu& d, const json& g, const std::string&) {
  if (!metin_mi(g, "eposta")) return hata(400, "istek");
  std::lock_guard kilit(d.kilit);
  const SahteHesap* h = epostayla_bul(d, g["eposta"].get<std::string>());
  // An unknown address and an account with no published key get the same answer, so the caller
  // can't tell the two apart.
  return Cevap(200, json{{"acik", h && h->acik ? *h->acik : ""}});
}

Cevap davet(HesapDeposu& d, const json& g, const std::string& hesap) {
  // "zarf" may be absent, but if it is present it must be a string.
  if (!metin_mi(g, "eposta") || (g.contains("zarf") && !g["zarf"].is_string())) {
    return hata(400, "istek");
  }
  std::lock_guard kilit(d.kilit);
  auto oda = oda_bul(d, g);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  SahteOda& o = *std::get<SahteOda*>(oda);
  if (o.sahip != hesap) return hata(403, "sahip");
  // The counter goes up before the check, so refused attempts count too: with a limit of 3, the
  // fourth call gets 429 and the count stays at 4.
  if (++d.davet_sayisi[hesap] > d.davet_siniri) return hata(429, "sinir");
  std::string alici = g["eposta"].get<std::string>();
  std::optional<std::string> zarf;
  if (g.contains("zarf")) zarf = g["zarf"].get<std::string>();
  // The id is "d" followed by six random hex digits; each call adds a new invitation, even for an
  // address already invited.
  d.davetler.push_back({"d" + rastgele_onaltilik(6), g["oda"].get<std::string>(),
                        hesap, alici, zarf});
  // An invitation limits the room to its invitees: those who had only the link are out now.
  if (std::find(o.uyeler.begin(), o.uyeler.end(), alici) == o.uyeler.end()) o.uyeler.push_back(alici);
  o.kisitli = true;
  auto& gecmis = d.gecmis[hesap];
  // Each inviter has their own history, with each address in it once, and it stays after the
  // invitation is deleted.
  if (std::find(gecmis.begin(), gecmis.end(), alici) == gecmis.end()) gecmis.push_back(alici);
  // With no envelope the invitation waits: it shows under "bekleyen" once the invitee has a key,
  // and the inviter seals it with davet_tamamla.
  return Cevap(200, json{{"bekliyor", !zarf.has_value()}});
}

// "gelen": sealed invitations to this account; "bekleyen": its own unsealed invitations whose
// invitee has published a key since.
Cevap davetler(HesapDeposu& d, const json&, const std::string& hesap) {
  std::lock_guard kilit(d.kilit);
  std::string eposta = eposta_bul(d, hesap);
  json gelen = json::array(), bekleyen = json::array();
  for (const SahteDavet& v : d.davetler) {
    // An unsealed invitation never reaches the invitee.
    if (v.alici == eposta && v.zarf) {
      const SahteHesap& gonderen = d.hesaplar.at(v.gonderen);
      gelen.push_back(json{{"id", v.id}, {"zarf", *v.zarf}, {"eposta", gonderen.eposta}, {"ad", gonderen.ad}});
    }
    if (v.gonderen == hesap && !v.zarf) {
      const SahteHesap* alici = epostayla_bul(d, v.alici);
      if (alici && alici->acik) bekleyen.push_back(json{{"oda", v.oda}, {"acik", *alici->acik}, {"id", v.id}});
    }
  }
  return Cevap(200, json{{"bekleyen", bekleyen}, {"gelen", gelen}});
}

Cevap davet_tamamla(HesapDeposu& d, const json& g, const std::string& hesap) {
  if (!g.contains("id") || !metin_mi(g, "zarf")) return hata(400, "istek");
  std::lock_guard kilit(d.kilit);
  for (SahteDavet& v : d.davetler) {
    // The ids are compared as JSON values, so an id of another JSON type never matches. Only the
    // inviter can seal, and sealing again replaces the envelope.
    if (json(v.id) == g["id"] && v.gonderen == hesap) {
      v.zarf = g["zarf"].get<std::string>();
      return Cevap(200, json::object());
    }
  }
  return hata(404, "davet");
}

// The invitee deletes an invitation (accepted or rejected), or the inviter withdraws it.
Cevap davet_sil(HesapDeposu& d, const json& g, const std::string& hesap) {
  if (!g.contains("id")) return hata(400, "istek");
  std::lock_guard kilit(d.kilit);
  std::string eposta = eposta_bul(d, hesap);
  size_t once = d.davetler.size();
  // Either side may delete, and every match is removed; comparing the sizes turns "none removed"
  // into 404.
  std::erase_if(d.davetler, [&](const SahteDavet& v) {
    return json(v.id) == g["id"] && (v.alici == eposta || v.gonderen == hesap);
  });
  return d.davetler.size() < once ? Cevap(200, json::object()) : hata(404, "davet");
}

Cevap uyeler(HesapDeposu& d, const json& g, const std::string& hesap) {
  std::lock_guard kilit(d.kilit);
  auto oda = oda_bul(d, g);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  const SahteOda& o = *std::get<SahteOda*>(oda);
  return Cevap(200, json{{"uyeler", o.uyeler}, {"kisitli", o.kisitli}, {"sahip_mi", o.sahip == hesap}});
}

Cevap uye_cikar(HesapDeposu& d, const json& g, const std::string& hesap) {
  if (!metin_mi(g, "eposta")) return hata(400, "istek");
  std::lock_guard kilit(d.kilit);
  auto oda = oda_bul(d, g);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  SahteOda& o = *std::get<SahteOda*>(oda);
  if (o.sahip != hesap) return hata(403, "sahip");
  oda_uyesini_cikar(d, o, g["eposta"].get<std::string>());
  // Wakes whatever waits on oda_degisti so that it sees the member list has changed.
  d.oda_degisti.notify_all();
  return Cevap(200, json::object());
}

// Opens the room to anyone with the link again; the member list goes with the restriction.
Cevap kisit_kaldir(HesapDeposu& d, const json& g, const std::string& hesap) {
  std::lock_guard kilit(d.kilit);
  auto oda = oda_bul(d, g);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  SahteOda& o = *std::get<SahteOda*>(oda);
  if (o.sahip != hesap) return hata(403, "sahip");
  o.kisitli = false;
  // The invitation history in d.gecmis is left as it is.
  o.uyeler.clear();
  return Cevap(200, json::object());
}

Cevap gecmis(HesapDeposu& d, const json&, const std::string& hesap) {
  std::lock_guard kilit(d.kilit);
  // operator[] creates an empty entry for an account with no history, so the answer is an empty
  // list.
  return Cevap(200, json{{"kisiler", d.gecmis[hesap]}});
}

Cevap seqler(HesapDeposu& d, const json& g, const std::string&) {
  if (!g.contains("odalar") || !g["odalar"].is_array()) return hata(400, "istek");
  std::lock_guard kilit(d.kilit);
  json seq = json::object();
  for (const json& oda : g["odalar"]) {
    // Entries that are not strings, and rooms that are unknown, are skipped without an error, so
    // "seq" may hold fewer rooms than were asked for.
    if (!oda.is_string()) continue;
    auto it = d.odalar.find(oda.get<std::string>());
    if (it != d.odalar.end()) seq[it->first] = it->second.seq;
  }
  return Cevap(200, json{{"seq", seq}});
}

}  // namespace

void davet_islemlerini_ekle(std::map<std::string, Islem>& t) {
  // std::map::insert keeps any entry already in the table under the same name, so these do not
  // override earlier ones.
  t.insert({
      {"kisi_bul", {true, {"eposta"}, kisi_bul}},
      {"davet", {true, {"oda", "yetki", "eposta", "zarf"}, davet}},
      {"davetler", {true, {}, davetler}},
      {"davet_tamamla", {true, {"id", "zarf"}, davet_tamamla}},
      {"davet_sil", {true, {"id"}, davet_sil}},
      {"uyeler", {true, {"oda", "yetki"}, uyeler}},
      {"uye_cikar", {true, {"oda", "yetki", "eposta"}, uye_cikar}},
      {"kisit_kaldir", {true, {"oda", "yetki"}, kisit_kaldir}},
      {"gecmis", {true, {}, gecmis}},
      {"seqler", {true, {"odalar"}, seqler}},
  });
}
