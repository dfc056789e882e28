#include "hesap/istek.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "hesap/korunan_deger.h"
#include "model/json_metni.h"

namespace {

// Replies beyond this size are cut: nothing the program reads comes near it (the keyring content
// inflates to under 8 MB), and a faulty server cannot make the program hold unbounded data.
constexpr size_t YANIT_SINIRI = 64u << 20;

// curl_global_init is not thread-safe in every libcurl build; the first request of any thread
// runs it once, and it is never undone (detached workers may still be sending at exit).
void curl_hazirla() {
  static std::once_flag bir_kez;
  std::call_once(bir_kez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlSilici {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Alici {
  std::string govde;
  bool kesildi = false;
};

// The read timeout. libcurl's own low-speed check averages over a window of several seconds, so
// the bytes of the request body would keep a silent server "alive" for that long; this watches for
// the last byte that moved instead.
struct Bekci {
  CURL* c;
  std::chrono::milliseconds sinir;
  std::chrono::steady_clock::time_point son;
  curl_off_t inen = -1, giden = -1;
  bool doldu = false;
};

int bekci_denetle(void* kullanici, curl_off_t, curl_off_t inen, curl_off_t, curl_off_t giden) {
  auto* b = static_cast<Bekci*>(kullanici);
  auto simdi = std::chrono::steady_clock::now();
  curl_off_t baglanti = 0;
  curl_easy_getinfo(b->c, CURLINFO_CONNECT_TIME_T, &baglanti);
  // Until the connection stands, the connect timeout is the one that counts.
  if (baglanti == 0 || inen != b->inen || giden != b->giden) {
    b->son = simdi;
    b->inen = inen;
    b->giden = giden;
    return 0;
  }
  if (simdi - b->son < b->sinir) return 0;
  b->doldu = true;
  return 1;  // makes libcurl stop with CURLE_ABORTED_BY_CALLBACK
}

size_t govde_al(char* veri, size_t, size_t boy, void* kullanici) {
  auto* alici = static_cast<Alici*>(kullanici);
  if (alici->govde.size() + boy > YANIT_SINIRI) {
    alici->kesildi = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  alici->govde.append(veri, boy);
  return boy;
}

void secenekleri_kur(CURL* c, const std::string& adres, const std::string& govde,
                     curl_slist* basliklar, Bekci& bekci) {
  curl_easy_setopt(c, CURLOPT_URL, adres.c_str());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, govde.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(govde.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, basliklar);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Worker threads: no SIGALRM for name resolution timeouts.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A new connection per request, closed afterwards.
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  // A proxy from the environment must not stand between the program and a loopback test server.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,::1,localhost");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(istek_sureleri_oku().baglanti.count()));
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, bekci_denetle);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &bekci);
}

}  // namespace

bool basari_durumu_mu(uint16_t durum) { return durum >= 200 && durum <= 299; }

bool yanit_kullanilir_mi(const ApiYaniti& yanit) {
  return basari_durumu_mu(yanit.durum) && yanit.govde_tam;
}

IstekSureleri istek_sureleri_oku() { return korunan_deger<IstekSureleri>().oku(); }

void istek_sureleri_yaz(const IstekSureleri& yeni) { korunan_deger<IstekSureleri>().yaz(yeni); }

Sonuc<HamYanit> http_istegi_gonder(const std::string& adres, std::string_view icerik_turu,
                                   std::string govde, std::chrono::milliseconds zaman_asimi) {
  curl_hazirla();
  std::unique_ptr<CURL, CurlSilici> c(curl_easy_init());
  if (!c) return Hata("libcurl başlatılamadı");
  std::string tur = "Content-Type: " + std::string(icerik_turu);
  curl_slist* liste = curl_slist_append(nullptr, tur.c_str());
  // libcurl would otherwise send "Expect: 100-continue" for larger bodies and wait for it.
  if (liste) liste = curl_slist_append(liste, "Expect:");
  std::unique_ptr<curl_slist, CurlSilici> basliklar(liste);
  if (!basliklar) return Hata("libcurl başlatılamadı");

  Alici alici;
  char hata[CURL_ERROR_SIZE] = {};
  Bekci bekci{c.get(), zaman_asimi, std::chrono::steady_clock::now()};
  secenekleri_kur(c.get(), adres, govde, basliklar.get(), bekci);
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, govde_al);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &alici);
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, hata);
  CURLcode sonuc = curl_easy_perform(c.get());

  long durum = 0;
  curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &durum);
  if (durum > 0 && durum <= 0xFFFF) {
    // The status line arrived: this is a reply, however its body ended.
    bool tam = sonuc == CURLE_OK && !alici.kesildi && !bekci.doldu;
    return HamYanit{static_cast<uint16_t>(durum), std::move(alici.govde), tam};
  }
  if (sonuc == CURLE_OK) return Hata("geçersiz HTTP yanıtı");
  if (bekci.doldu) {
    return Hata("zaman aşımı: sunucu " + std::to_string(zaman_asimi.count()) + " ms yanıt vermedi");
  }
  return Hata(std::string(hata[0] ? hata : curl_easy_strerror(sonuc)));
}

std::optional<nlohmann::json> sunucu_json_ayristir(std::string_view metin) {
  if (json_deger_sayisi_asar_mi(metin, YANIT_DEGER_SINIRI)) return std::nullopt;
  // Through the reading gate the data files use: depth limit, out-of-range numbers kept.
  return json_metni_ayristir(metin);
}

nlohmann::json yanit_govdesi_coz(std::string_view govde) {
  return sunucu_json_ayristir(govde).value_or(nlohmann::json::object());
}

std::string json_metni_yaz(const nlohmann::json& deger) {
  return deger.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Sonuc<ApiYaniti> json_istek_gonder(const std::string& adres, nlohmann::json govde,
                                   std::chrono::milliseconds zaman_asimi) {
  return json_metni_gonder(adres, json_metni_yaz(govde), zaman_asimi);
}

Sonuc<ApiYaniti> json_metni_gonder(const std::string& adres, std::string govde,
                                   std::chrono::milliseconds zaman_asimi) {
  auto ham = http_istegi_gonder(adres, "application/json; charset=utf-8", std::move(govde),
                                zaman_asimi);
  if (!ham) return Hata(ham.hata());
  // A body cut short is not read at all: a prefix may still parse (a number, say).
  std::optional<nlohmann::json> deger;
  if (ham->tam) deger = sunucu_json_ayristir(ham->govde);
  const bool tam = deger.has_value();
  return ApiYaniti{ham->durum, tam ? std::move(*deger) : nlohmann::json::object(), tam};
}
