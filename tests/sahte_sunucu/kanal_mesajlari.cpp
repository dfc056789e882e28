// What the live channel says: the join with the catch-up of everything after "sonra", presence,
// pushes answered by "onay" (or a refusal in its place, in order), and the broadcasts to the
// room's other channels.
#include <algorithm>

#include "model/metin.h"
#include "sahte_sunucu/kanal.h"
#include "sahte_sunucu/sunucu_ici.h"

using nlohmann::json;

namespace {

// The tip "hata" is what a fault rule "ws>hata" matches when the session queues this text.
void hata_yaz(KanalUcu& k, const std::string& kelime) {
  k.yaz("hata", json{{"tip", "hata"}, {"hata", kelime}}.dump());
}

// After these the client ends its session; the server closes its side too.
bool bitiren_mi(const std::string& kelime) {
  // Every other word ends the session, including an unknown one a fault rule names.
  return kelime != "dolu" && kelime != "sinir";
}

SahteOda* kanal_odasi(HesapDeposu& d, const KanalKaydi& k) {
  // Null when the channel has not joined or its room is no longer in the store.
  if (k.oda.empty()) return nullptr;
  auto it = d.odalar.find(k.oda);
  return it == d.odalar.end() ? nullptr : &it->second;
}

// [BOLUM] join

bool katil_gecerli_mi(const json& m) {
  // "sonra" must read as an int64; "hesap" and "varlik" may be missing but must be strings when
  // present.
  return metin_mi(m, "oda") && metin_mi(m, "yetki") && metin_mi(m, "kisi") &&
         int64_oku(json_alani(m, "sonra")) && (!m.contains("hesap") || metin_mi(m, "hesap")) &&
         (!m.contains("varlik") || metin_mi(m, "varlik"));
}

// The catch-up: every item after `sonra` in "veri" messages of bounded size, the last one with
// the room's "seq"; always at least one, which brings the presence and cursor lists.
void yetistir(const SahteOda& o, KanalUcu& k, int64_t sonra, const OdaAyari& ayar) {
  // Both lists are built once with one timestamp, so every page of the catch-up carries the same
  // lists.
  auto simdi = SahteSaat::now();
  const std::string varlik = oda_varlik_listesi(o, simdi, ayar.varlik_omru).dump();
  const std::string imlecler = oda_imlec_listesi(o, simdi, ayar.varlik_omru).dump();
  OdaYetismeSayfasi s;
  // The do-while sends one page even when nothing follows sonra; each page's seq becomes the next
  // page's cursor.
  do {
    s = oda_yetisme_sayfasi(o, sonra, ayar.sayfa_baytlari, varlik, imlecler);
    k.yaz("veri", std::move(s.metin));
    sonra = s.seq;
  } while (s.devam);
}

void katil(SahteSunucuIci& ic, const std::shared_ptr<KanalKaydi>& k, const json& m) {
  // A second katil on a joined channel is dropped without any answer.
  if (!k->oda.empty()) return;  // one join per session
  if (!katil_gecerli_mi(m)) return hata_yaz(*k, "istek");
  HesapDeposu& d = ic.depo;
  // The lock covers access check, registration and catch-up, so a concurrent push lands either
  // before the catch-up and is in it, or after and reaches this channel by broadcast.
  std::lock_guard kilit(d.kilit);
  std::optional<std::string> hesap;
  if (metin_mi(m, "hesap")) hesap = m["hesap"].get<std::string>();
  auto oda = oda_erisimi(d, m["oda"].get<std::string>(), m["yetki"].get<std::string>(), hesap, true);
  if (auto* r = std::get_if<OdaRetti>(&oda)) {
    hata_yaz(*k, r->kelime);
    // A refused join always closes the session, whatever the word, unlike a refused push.
    return k->kapat(false);
  }
  SahteOda& o = *std::get<SahteOda*>(oda);
  k->oda = m["oda"].get<std::string>();
  k->yetki = m["yetki"].get<std::string>();
  k->hesap = hesap;
  k->kisi = m["kisi"].get<std::string>();
  o.kanallar.push_back(k);
  std::optional<std::string> varlik;
  if (metin_mi(m, "varlik")) varlik = m["varlik"].get<std::string>();
  bool yeni = oda_varligi_yaz(o, k->kisi, varlik, SahteSaat::now());
  yetistir(o, *k, *int64_oku(json_alani(m, "sonra")), d.oda_ayari);
  // Presence is broadcast only when oda_varligi_yaz reports it new, after the joiner's own
  // catch-up, and never to the joiner itself.
  if (yeni) oda_varlik_yayinla(o, k.get(), d.oda_ayari);
  d.oda_degisti.notify_all();
}

// [BOLUM] presence and push

void varlik(SahteSunucuIci& ic, const KanalKaydi& k, const json& m) {
  HesapDeposu& d = ic.depo;
  std::lock_guard kilit(d.kilit);
  SahteOda* o = kanal_odasi(d, k);
  // Presence from an unjoined channel, or without a string varlik, is dropped without an answer.
  if (!o || !metin_mi(m, "varlik")) return;
  if (oda_varligi_yaz(*o, k.kisi, m["varlik"].get<std::string>(), SahteSaat::now())) {
    oda_varlik_yayinla(*o, &k, d.oda_ayari);
    d.oda_degisti.notify_all();
  }
}

bool gonder_gecerli_mi(const json& m) {
  if (m.contains("ogeler") && !oda_ogeleri_gecerli_mi(m["ogeler"])) return false;
  if (!m.contains("imlec")) return true;
  const json& i = m["imlec"];
  // The cursor must have exactly the string keys k and d: {"k":"a","d":"b"} passes, a third key
  // fails.
  return i.is_object() && i.size() == 2 && metin_mi(i, "k") && metin_mi(i, "d");
}

void gonder(SahteSunucuIci& ic, KanalKaydi& k, const json& m) {
  // A push before the join gets no answer at all.
  if (k.oda.empty()) return;
  if (!gonder_gecerli_mi(m)) return hata_yaz(k, "istek");
  HesapDeposu& d = ic.depo;
  std::lock_guard kilit(d.kilit);
  const json ogeler = m.value("ogeler", json::array());
  // The batch limits are checked before access, so an oversized batch answers istek even in a room
  // that would refuse the channel.
  if (!oda_partisi_gecerli_mi(ogeler, d.oda_ayari)) return hata_yaz(k, "istek");
  // The room may have been restricted since the join.
  auto oda = oda_erisimi(d, k.oda, k.yetki, k.hesap, false);
  if (auto* r = std::get_if<OdaRetti>(&oda)) {
    hata_yaz(k, r->kelime);
    if (bitiren_mi(r->kelime)) k.kapat(false);
    return;
  }
  SahteOda& o = *std::get<SahteOda*>(oda);
  auto yazilan = oda_ogelerini_yaz(o, ogeler, d.oda_ayari);
  // No result means the items do not fit; the push is refused with dolu and the session stays
  // open.
  if (!yazilan) return hata_yaz(k, "dolu");
  if (m.contains("imlec")) oda_imleci_yaz(o, m["imlec"], SahteSaat::now());
  // The sender's onay is queued before the broadcast; a push with no written items and no cursor
  // still gets onay but nothing is broadcast.
  k.yaz("onay", json{{"tip", "onay"}}.dump());
  if (!yazilan->empty() || m.contains("imlec")) {
    oda_veri_yayinla(o, *yazilan, m.contains("imlec"), &k, d.oda_ayari);
    d.oda_degisti.notify_all();
  }
}

std::string islem_adi(const json& m) {
  // A non-object or a missing islem gives "", so the log target is "ws:" and kanal_mesaji_isle
  // ignores the message.
  return m.is_object() && metin_mi(m, "islem") ? m["islem"].get<std::string>() : "";
}

}  // namespace

std::optional<Ariza> kanal_mesajini_kaydet(SahteSunucuIci& ic, const std::string& metin,
                                           json& mesaj) {
  // Parsed without exceptions; text that is not JSON becomes null, which has no islem.
  mesaj = json::parse(metin, nullptr, false);
  if (mesaj.is_discarded()) mesaj = json();
  std::string hedef = "ws:" + islem_adi(mesaj);
  kayit_ekle(ic, IstekKaydi{"WS", "/ws", hedef, "", metin, "", mesaj});
  return ic.arizalar.al(hedef, false);
}

std::optional<Ariza> kanal_istegini_kaydet(SahteSunucuIci& ic, const std::string& baslik) {
  kayit_ekle(ic, IstekKaydi{"GET", "/ws", "ws", "", baslik, "", json()});
  return ic.arizalar.al("ws", false);
}

void kanal_mesaji_isle(SahteSunucuIci& ic, const std::shared_ptr<KanalKaydi>& k, const json& m) {
  std::string islem = islem_adi(m);
  if (islem == "katil") return katil(ic, k, m);
  if (islem == "varlik") return varlik(ic, *k, m);
  // Any other islem falls through and nothing is sent.
  if (islem == "gonder") return gonder(ic, *k, m);
}

void kanal_reddet(KanalKaydi& k, const Ariza& ariza) {
  std::string kelime = "ariza";
  // Only a string "hata" in an object body replaces the default word.
  if (ariza.govde && ariza.govde->is_object() && metin_mi(*ariza.govde, "hata")) {
    kelime = (*ariza.govde)["hata"].get<std::string>();
  }
  hata_yaz(k, kelime);
  if (bitiren_mi(kelime)) k.kapat(false);
}

void kanal_ayrildi(SahteSunucuIci& ic, const std::shared_ptr<KanalKaydi>& k) {
  HesapDeposu& d = ic.depo;
  std::lock_guard kilit(d.kilit);
  SahteOda* o = kanal_odasi(d, *k);
  if (!o) return;
  // Removes this channel by pointer identity; other channels of the same participant stay.
  std::erase(o->kanallar, std::static_pointer_cast<KanalUcu>(k));
  // The participant stays present while another of its channels with the same kisi is still in the
  // room.
  bool baska_kanali = std::ranges::any_of(o->kanallar, [&](const auto& c) { return c->kisi == k->kisi; });
  if (!baska_kanali && oda_varligini_sil(*o, k->kisi)) {
    // nullptr excludes no channel, so every remaining one hears of the departure; this happens
    // only when a presence was actually removed.
    oda_varlik_yayinla(*o, nullptr, d.oda_ayari);
  }
  d.oda_degisti.notify_all();
}

std::optional<Ariza> kanal_arizasi(SahteSunucuIci& ic, const std::string& hedef) {
  return ic.arizalar.al(hedef, false);
}

std::chrono::milliseconds kanal_ping_araligi(SahteSunucuIci& ic) {
  // Read under the store's lock, since oda_ayari is store state that may change while sessions
  // run.
  std::lock_guard kilit(ic.depo.kilit);
  return ic.depo.oda_ayari.ping_araligi;
}
