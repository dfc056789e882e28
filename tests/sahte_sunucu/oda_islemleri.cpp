// The room API, POST /api: "al" (pull, held as a long poll when it asks to wait, at most "en_cok"
// items a reply when it names that number, the reply's "seq" then that of its last item), "gonder" (push)
// and "kapat" (close). As strict as the account API about the request's shape: a field an
// operation does not take, one of the wrong type, an "istemci" other than "windows", or a
// "gonder" batch that goes on past the clients' batch limit is answered 400 {"hata": "istek"}.
#include <algorithm>
#include <set>

#include "model/metin.h"
#include "sahte_sunucu/sunucu_ici.h"

using nlohmann::json;

namespace {

struct OdaIslemi {
  std::set<std::string> alanlar;  // fields besides "islem", "oda" and "yetki"
  Cevap (*isle)(HesapDeposu&, const json&);
};

Cevap ret(int durum, const std::string& kelime) { return Cevap(durum, json{{"hata", kelime}}); }

std::optional<std::string> hesap_oku(const json& g) {
  if (!metin_mi(g, "hesap")) return std::nullopt;
  return g["hesap"].get<std::string>();
}

// The room of the request under the held lock, or the refusal as a reply.
std::variant<SahteOda*, Cevap> oda_ac(HesapDeposu& d, const json& g, bool olustur) {
  auto o = oda_erisimi(d, g["oda"].get<std::string>(), g["yetki"].get<std::string>(), hesap_oku(g),
                       olustur);
  if (auto* r = std::get_if<OdaRetti>(&o)) return ret(r->durum, r->kelime);
  return std::get<SahteOda*>(o);
}

// [BOLUM] al

// "en_cok", when given, is the most items the reply may hand out: a positive integer.
bool en_cok_gecerli_mi(const json& g) {
  if (!g.contains("en_cok")) return true;
  const std::optional<int64_t> n = int64_oku(json_alani(g, "en_cok"));
  return n && *n >= 1;
}

bool al_gecerli_mi(const json& g) {
  return int64_oku(json_alani(g, "sonra")) && en_cok_gecerli_mi(g) && (!g.contains("kisi") || metin_mi(g, "kisi")) &&
         (!g.contains("istemci") || g["istemci"] == "windows") &&
         (!g.contains("bekle") || g["bekle"].is_boolean()) &&
         (!g.contains("varlik") || metin_mi(g, "varlik"));
}

// Holds the poll until the room changes, it is closed, the server stops or the hold ends.
void degisimi_bekle(HesapDeposu& d, std::unique_lock<std::mutex>& kilit, const SahteOda& o) {
  uint64_t once = o.degisim;
  d.oda_degisti.wait_for(kilit, d.oda_ayari.bekleme,
                         [&] { return d.durdu || o.kapali || o.degisim != once; });
}

Cevap al(HesapDeposu& d, const json& g) {
  if (!al_gecerli_mi(g)) return ret(400, "istek");
  int64_t sonra = *int64_oku(json_alani(g, "sonra"));
  std::unique_lock kilit(d.kilit);
  auto oda = oda_ac(d, g, true);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  SahteOda& o = *std::get<SahteOda*>(oda);
  auto simdi = SahteSaat::now();
  if (metin_mi(g, "kisi")) {
    std::optional<std::string> varlik;
    if (metin_mi(g, "varlik")) varlik = g["varlik"].get<std::string>();
    if (oda_varligi_yaz(o, g["kisi"].get<std::string>(), varlik, simdi)) {
      oda_varlik_yayinla(o, nullptr, d.oda_ayari);
      d.oda_degisti.notify_all();
    }
  }
  if (g.value("bekle", false) && o.seq <= sonra) degisimi_bekle(d, kilit, o);
  if (o.kapali) return ret(410, "kapali");
  const OdaAyari& ayar = d.oda_ayari;
  size_t en_cok = ayar.sayfa_ogesi;
  if (g.contains("en_cok")) {
    const auto istenen = static_cast<size_t>(*int64_oku(json_alani(g, "en_cok")));
    en_cok = en_cok == 0 ? istenen : std::min(en_cok, istenen);
  }
  OdaSayfasi s = oda_sayfasi(o, sonra, en_cok, ayar.sayfa_baytlari);
  simdi = SahteSaat::now();
  return Cevap(200, json{{"ogeler", std::move(s.ogeler)},
                         {"seq", s.seq},
                         {"devam", s.devam},
                         {"varlik", oda_varlik_listesi(o, simdi, ayar.varlik_omru)},
                         {"imlecler", oda_imlec_listesi(o, simdi, ayar.varlik_omru)}});
}

// [BOLUM] gonder and kapat

bool imlec_gecerli_mi(const json& i) {
  return i.is_object() && i.size() == 2 && metin_mi(i, "k") && metin_mi(i, "d");
}

Cevap gonder(HesapDeposu& d, const json& g) {
  if ((g.contains("ogeler") && !oda_ogeleri_gecerli_mi(g["ogeler"])) ||
      (g.contains("imlec") && !imlec_gecerli_mi(g["imlec"]))) {
    return ret(400, "istek");
  }
  std::lock_guard kilit(d.kilit);
  static const json hic_oge = json::array();
  const json& ogeler = g.contains("ogeler") ? g["ogeler"] : hic_oge;
  if (!oda_partisi_gecerli_mi(ogeler, d.oda_ayari)) return ret(400, "istek");
  auto oda = oda_ac(d, g, true);
  if (auto* c = std::get_if<Cevap>(&oda)) return *c;
  SahteOda& o = *std::get<SahteOda*>(oda);
  auto yazilan = oda_ogelerini_yaz(o, ogeler, d.oda_ayari);
  if (!yazilan) return ret(413, "dolu");
  if (g.contains("imlec")) oda_imleci_yaz(o, g["imlec"], SahteSaat::now());
  if (!yazilan->empty() || g.contains("imlec")) {
    oda_veri_yayinla(o, *yazilan, g.contains("imlec"), nullptr, d.oda_ayari);
    d.oda_degisti.notify_all();
  }
  return Cevap(200, json::object());
}

// Closing again is no error; a room the server does not know is.
Cevap kapat(HesapDeposu& d, const json& g) {
  std::lock_guard kilit(d.kilit);
  auto it = d.odalar.find(g["oda"].get<std::string>());
  if (it == d.odalar.end()) return ret(404, "oda");
  if (it->second.yetki != g["yetki"].get<std::string>()) return ret(403, "yetki");
  if (!it->second.kapali) oda_kapat(it->second);
  d.oda_degisti.notify_all();
  return Cevap(200, json::object());
}

const std::map<std::string, OdaIslemi>& islemler() {
  static const std::map<std::string, OdaIslemi> tablo = {
      {"al", {{"hesap", "sonra", "kisi", "istemci", "bekle", "varlik", "en_cok"}, al}},
      {"gonder", {{"hesap", "ogeler", "imlec"}, gonder}},
      {"kapat", {{}, kapat}},  // closing takes the access value alone, never an account
  };
  return tablo;
}

bool cerceve_gecerli_mi(const json& g, const OdaIslemi& islem) {
  if (!metin_mi(g, "oda") || !metin_mi(g, "yetki")) return false;
  // The room registration of an invitation sends "hesap": null when no token is stored.
  if (g.contains("hesap") && !g["hesap"].is_null() && !metin_mi(g, "hesap")) return false;
  for (const auto& [ad, deger] : g.items()) {
    if (ad != "islem" && ad != "oda" && ad != "yetki" && !islem.alanlar.contains(ad)) return false;
  }
  return true;
}

Cevap oda_istegi(HesapDeposu& d, const httplib::Request& istek, const json& g) {
  if (auto red = islem_govdesi_reddi(istek, g)) return *red;
  auto it = islemler().find(g["islem"].get<std::string>());
  if (it == islemler().end()) return ret(400, "islem");
  if (!cerceve_gecerli_mi(g, it->second)) return ret(400, "istek");
  return it->second.isle(d, g);
}

}  // namespace

void oda_yollarini_kur(SahteSunucuIci& ic) {
  ic.sunucu.Post("/api", [&ic](const httplib::Request& istek, httplib::Response& yanit) {
    const json govde = govde_ayristir(istek);
    istegi_karsila(ic, islem_hedefi(istek, govde), istek, govde, yanit,
                   [&] { return oda_istegi(ic.depo, istek, govde); },
                   [&](const json& g) { return oda_istegi(ic.depo, istek, g); });
  });
}
