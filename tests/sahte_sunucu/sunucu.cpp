// Start and stop of the fake server, the request log, and how a fault rule shapes a reply.
#include <stdexcept>

#include "sahte_sunucu/kanal.h"
#include "sahte_sunucu/sunucu_ici.h"

namespace {

// The body of JsonOlmayan rules: an HTML page sent as text/html to a client that expects JSON.
constexpr const char* HTML_SAYFASI =
    "<!doctype html><html><body><h1>502 Bad Gateway</h1></body></html>";

void kaydet(SahteSunucuIci& ic, const std::string& hedef, const httplib::Request& istek,
            const nlohmann::json& govde) {
  IstekKaydi k{istek.method, istek.path, hedef, istek.get_header_value("Content-Type"),
               istek.body, "", govde};
  for (const auto& [ad, deger] : istek.params) {
    // Pairs are joined with "&" in params order without re-encoding, e.g. a=1 and b=x y give
    // "a=1&b=x y".
    k.sorgu += (k.sorgu.empty() ? "" : "&") + ad + "=" + deger;
  }
  kayit_ekle(ic, std::move(k));
}

void cevabi_yaz(const Cevap& c, httplib::Response& yanit) {
  yanit.status = c.durum;
  if (c.yonlendir) yanit.set_header("Location", *c.yonlendir);
  if (c.ham) {
    yanit.set_content(*c.ham, c.tur.c_str());
  } else {
    yanit.set_content(c.govde.dump(), "application/json");
  }
}

// Promises twice the bytes it sends; httplib closes the connection when the provider fails.
void eksik_aktar(int durum, httplib::Response& yanit) {
  // The declared length is twice this chunk. The provider writes it only at offset 0 and returns
  // false on its next call, so the client gets half the promised bytes before the connection
  // drops.
  static const std::string parca = R"({"surum":1,"kasa":")";
  yanit.status = durum;
  yanit.set_content_provider(
      parca.size() * 2, "application/json",
      [](size_t konum, size_t, httplib::DataSink& hedef) {
        if (konum == 0) hedef.write(parca.data(), parca.size());
        return konum == 0;
      });
}

// An empty page one step past the request's "sonra", with more said to follow.
Cevap bos_devam_sayfasi(const nlohmann::json& govde) {
  // A body that is not an object, or lacks an integer "sonra", counts as 0, so the page says seq
  // 1.
  const nlohmann::json sonra = govde.is_object() ? govde.value("sonra", nlohmann::json()) : nullptr;
  const int64_t seq = sonra.is_number_integer() ? sonra.get<int64_t>() : 0;
  return Cevap(200, nlohmann::json{
                        {"ogeler", nlohmann::json::array()}, {"seq", seq + 1}, {"devam", true}});
}

}  // namespace

nlohmann::json govde_ayristir(const httplib::Request& istek) {
  // With exceptions off, bad JSON gives a discarded value instead of throwing.
  return nlohmann::json::parse(istek.body, nullptr, false);
}

std::optional<Cevap> islem_govdesi_reddi(const httplib::Request& istek, const nlohmann::json& g) {
  // The Content-Type is compared exactly: "application/json" without the charset gets 415.
  if (istek.get_header_value("Content-Type") != "application/json; charset=utf-8") {
    return Cevap(415, nlohmann::json{{"hata", "tur"}});
  }
  if (!g.is_object() || !metin_mi(g, "islem")) return Cevap(400, nlohmann::json{{"hata", "istek"}});
  return std::nullopt;
}

std::string islem_hedefi(const httplib::Request& istek, const nlohmann::json& g) {
  // Bodies without a text "islem" are logged and matched to rules by their path, e.g. "/token".
  if (g.is_object() && metin_mi(g, "islem")) return g["islem"].get<std::string>();
  return istek.path;
}

void kayit_ekle(SahteSunucuIci& ic, IstekKaydi kayit) {
  std::lock_guard kilit(ic.gunluk_kilidi);
  ic.gunluk.push_back(std::move(kayit));
}

void istegi_karsila(SahteSunucuIci& ic, const std::string& hedef, const httplib::Request& istek,
                    const nlohmann::json& govde, httplib::Response& yanit,
                    const std::function<Cevap()>& isle,
                    const std::function<Cevap(const nlohmann::json&)>& govdeyle_isle) {
  // Every request is logged before any fault, including one a fault swallows.
  kaydet(ic, hedef, istek, govde);
  std::optional<Ariza> ariza = ic.arizalar.al(hedef);
  if (!ariza) return cevabi_yaz(isle(), yanit);
  // The request waits at the gate until kapiyi_ac, then meets its rule's kind below.
  if (ariza->kapi_once) ic.arizalar.kapida_bekle();
  switch (ariza->tur) {
    case ArizaTuru::Gecikme:
      if (ariza->sure.count() > 0) ic.arizalar.bekle(ariza->sure);
      return cevabi_yaz(isle(), yanit);
    case ArizaTuru::YanitiYut:
      (void)isle();
      [[fallthrough]];
    case ArizaTuru::Sessizlik:
      ic.arizalar.bekle(ariza->sure);
      yanit.status = 500;
      return;
    case ArizaTuru::IsleyipDurum:
      (void)isle();
      [[fallthrough]];
    case ArizaTuru::Durum:
      if (ariza->sure.count() > 0) ic.arizalar.bekle(ariza->sure);
      return cevabi_yaz(
          Cevap(ariza->durum, ariza->govde.value_or(nlohmann::json{{"hata", "ariza"}})), yanit);
    case ArizaTuru::KesikGovde: {
      Cevap c = isle();
      std::string metin = c.ham.value_or(c.govde.dump());
      // Half the bytes go out, labelled JSON: a 10-byte body sends its first 5.
      c.ham = metin.substr(0, metin.size() / 2);
      c.tur = "application/json";
      return cevabi_yaz(c, yanit);
    }
    case ArizaTuru::JsonOlmayan:
      return cevabi_yaz(Cevap::ham_govde(ariza->durum, HTML_SAYFASI, "text/html"), yanit);
    case ArizaTuru::EksikAktarim:
      return eksik_aktar(ariza->durum, yanit);
    case ArizaTuru::Kopar:
      // Kopar cuts off a 200 the same way.
      return eksik_aktar(200, yanit);
    case ArizaTuru::YavasCerceve:
      // YavasCerceve leaves the HTTP reply as it is.
      return cevabi_yaz(isle(), yanit);
    case ArizaTuru::Yonlendirme: {
      Cevap c = Cevap::yonlendirme(ariza->konum);
      // The rule's status replaces the 302 while keeping the Location.
      c.durum = ariza->durum;
      return cevabi_yaz(c, yanit);
    }
    case ArizaTuru::BosGovde:
      return cevabi_yaz(Cevap::ham_govde(ariza->durum, "", "application/json"), yanit);
    case ArizaTuru::BosDevam:
      return cevabi_yaz(bos_devam_sayfasi(govde), yanit);
    case ArizaTuru::EnCokYok: {
      // Routes without govdeyle_isle, or bodies that are not objects, are handled unchanged;
      // otherwise the handler sees the same body without "en_cok", so its reply is not capped.
      if (!govdeyle_isle || !govde.is_object()) return cevabi_yaz(isle(), yanit);
      nlohmann::json sade = govde;
      sade.erase("en_cok");
      return cevabi_yaz(govdeyle_isle(sade), yanit);
    }
    case ArizaTuru::OgeTekrari: {
      Cevap c = isle();
      // The handler's reply body is passed through ilk_ogeyi_tekrarla with the rule's parca.
      c.govde = ilk_ogeyi_tekrarla(std::move(c.govde), ariza->parca);
      return cevabi_yaz(c, yanit);
    }
  }
}

SahteSunucu::SahteSunucu() : ic_(std::make_unique<SahteSunucuIci>()) {
  // SahteSaat's offset is shared by every fake server in the process, so a new server resets it.
  SahteSaat::ileri() = 0;  // an earlier test's moves do not carry over
  // Silent and delayed handlers hold a worker each; leave room for the requests that follow them.
  ic_->sunucu.new_task_queue = [] { return new httplib::ThreadPool(16); };
  hesap_yollarini_kur(*ic_);
  google_yollarini_kur(*ic_);
  oda_yollarini_kur(*ic_);
  int http_portu = ic_->sunucu.bind_to_any_port("127.0.0.1");
  if (http_portu <= 0) throw std::runtime_error("sahte sunucu: port açılamadı");
  ic_->dongu = std::thread([this] { ic_->sunucu.listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so the destructor could otherwise hang.
  while (!ic_->sunucu.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The channel server is given the HTTP port; ic_->port is the channel server's own port, so
  // adres() names the front door rather than http_portu.
  ic_->kanal = kanal_sunucusu_baslat(*ic_, http_portu);
  ic_->port = kanal_sunucusu_portu(*ic_->kanal);
}

SahteSunucu::~SahteSunucu() {
  // Shutdown order: fault waits end first, then durdu and the notice release held long polls, then
  // the channels, and last the HTTP server and its loop.
  ic_->arizalar.durdur();
  {
    std::lock_guard kilit(ic_->depo.kilit);
    ic_->depo.durdu = true;
  }
  ic_->depo.oda_degisti.notify_all();
  // The sessions go first: the rooms hold them, and HTTP handlers reach them through the rooms.
  kanal_sunucusu_durdur(ic_->kanal);
  {
    std::lock_guard kilit(ic_->depo.kilit);
    // Once the channel server has stopped, the rooms drop their channels, so nothing reaches a
    // channel through a room.
    for (auto& [ad, oda] : ic_->depo.odalar) oda.kanallar.clear();
  }
  kanal_sunucusu_sil(ic_->kanal);
  ic_->sunucu.stop();
  if (ic_->dongu.joinable()) ic_->dongu.join();
}

std::string SahteSunucu::adres() const { return "http://127.0.0.1:" + std::to_string(ic_->port); }
int SahteSunucu::port() const { return ic_->port; }
HesapDeposu& SahteSunucu::depo() { return ic_->depo; }
SahteGoogleAyari SahteSunucu::google() const {
  std::lock_guard kilit(ic_->google_kilidi);
  return ic_->google;
}

void SahteSunucu::google_yaz(SahteGoogleAyari ayar) {
  std::lock_guard kilit(ic_->google_kilidi);
  ic_->google = std::move(ayar);
}

std::string SahteSunucu::hesap_ac(const std::string& eposta, const std::string& ad) {
  return oturum_ac(ic_->depo, {eposta, ad});
}

void SahteSunucu::jeton_iptal(const std::string& jeton) {
  std::lock_guard kilit(ic_->depo.kilit);
  // Only the token is dropped; the account and its other tokens stay.
  ic_->depo.jetonlar.erase(jeton);
}

void SahteSunucu::ariza_ekle(std::string hedef, Ariza ariza, int adet) {
  ic_->arizalar.ekle(std::move(hedef), std::move(ariza), adet);
}

void SahteSunucu::kapiyi_ac() { ic_->arizalar.kapiyi_ac(); }

void SahteSunucu::saati_ilerlet(std::chrono::milliseconds sure) {
  // The step is turned into SahteSaat ticks and added to the shared offset.
  SahteSaat::ileri() += std::chrono::duration_cast<SahteSaat::duration>(sure).count();
}

bool SahteSunucu::kapidakileri_bekle(size_t n, std::chrono::milliseconds sure) {
  return ic_->arizalar.kapidakileri_bekle(n, sure);
}

std::vector<IstekKaydi> SahteSunucu::kayitlar() const {
  std::lock_guard kilit(ic_->gunluk_kilidi);
  return ic_->gunluk;
}

size_t SahteSunucu::istek_sayisi(std::string_view hedef) const {
  std::lock_guard kilit(ic_->gunluk_kilidi);
  size_t n = 0;
  // Each matching record adds one.
  for (const IstekKaydi& k : ic_->gunluk) n += k.hedef == hedef;
  return n;
}

std::vector<nlohmann::json> SahteSunucu::govdeler(std::string_view hedef) const {
  std::lock_guard kilit(ic_->gunluk_kilidi);
  std::vector<nlohmann::json> sonuc;
  for (const IstekKaydi& k : ic_->gunluk) {
    if (k.hedef == hedef) sonuc.push_back(k.json);
  }
  return sonuc;
}

void SahteSunucu::kayitlari_sil() {
  std::lock_guard kilit(ic_->gunluk_kilidi);
  ic_->gunluk.clear();
}
