// Harnesses of the account layer's network gates: the replies of the account API (sign-in with
// Google's token reply, account status, the keyring record and content, key lookups, favourites,
// invitations, members) and the request line the browser sends to the loopback sign-in listener.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <thread>
#include <vector>

#include "ag_ortak.h"
#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hasatlar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/google_giris.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kancalar.h"
#include "hesap/sorgu.h"
#include "model/metin.h"
#include "ortak/davet_degisimi.h"
#include "ortak/davet_gonderme.h"
#include "ortak/gelen_davet.h"
#include "ortak/oda_uyeleri.h"
#include "ortak/paylasim_bilgisi.h"

using nlohmann::json;

namespace {

// [BOLUM] the browser's side of the loopback sign-in

// A connection to the listener with `istek` sent and the writing side shut, so the listener's
// read ends at the last byte instead of waiting. -1 when no connection came about.
int tarayici_baglan(uint16_t port, std::string_view istek) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adres.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
    ::close(fd);
    return -1;
  }
  // The listener accepts only after this returns: what does not fit its queue is left out.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  while (!istek.empty()) {
    const ssize_t n = ::send(fd, istek.data(), istek.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    istek.remove_prefix(static_cast<size_t>(n));
  }
  ::shutdown(fd, SHUT_WR);
  return fd;
}

// What the listener wrote back before it closed the connection. The listener has written and
// closed (or been closed) by now, so the wait ends at once; it is long only because a loaded
// machine may deliver loopback bytes late, and a short one then read an empty reply.
std::string tarayici_yaniti(int fd) {
  std::string yanit;
  if (fd < 0) return yanit;
  char tampon[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) break;
    const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
    if (n <= 0) break;
    yanit.append(tampon, static_cast<size_t>(n));
  }
  ::close(fd);
  return yanit;
}

// The browser, on a thread of its own as a real one is: each request line on a new connection,
// the next only after the listener refused the previous one, so the listener sees them in this
// order even when a loaded machine completes loopback connections late. "$D" in a line stands
// for the state value of the authorization address.
struct Tarayici {
  std::thread is;
  std::vector<std::string> yanitlar;  // the listener's answer on each connection made
  ~Tarayici() { bitir(); }
  void bitir() {
    if (is.joinable()) is.join();
  }
};

TarayiciAcici tarayici(Tarayici& t, std::vector<std::string> istekler) {
  return [&t, istekler = std::move(istekler)](const std::string& adres) -> std::optional<std::string> {
    const std::string_view sorgu = std::string_view(adres).substr(adres.find('?') + 1);
    const std::string durum = sorgu_degeri_bul(sorgu, "state").value_or("");
    const std::string yon = sorgu_degeri_bul(sorgu, "redirect_uri").value_or("");
    unsigned port = 0;
    const std::string_view port_metni = std::string_view(yon).substr(yon.rfind(':') + 1);
    std::from_chars(port_metni.data(), port_metni.data() + port_metni.size(), port);
    t.is = std::thread([&t, istekler, durum, port] {
      for (std::string istek : istekler) {
        for (size_t i = istek.find("$D"); i != std::string::npos; i = istek.find("$D", i + durum.size()))
          istek.replace(i, 2, durum);
        t.yanitlar.push_back(tarayici_yaniti(tarayici_baglan(static_cast<uint16_t>(port), istek)));
        if (t.yanitlar.back() != GIRIS_REDDI) break;
      }
    });
    return std::nullopt;
  };
}

// The browser's bytes are sent and its side shut before the listener reads, so a read ends at
// the last byte; the read wait matters only on a loaded machine that delivers loopback bytes late.
void giris_surelerini_kisalt() {
  GirisSureleri s;
  s.tarayici = std::chrono::milliseconds(5'000);
  s.okuma = std::chrono::milliseconds(3'000);
  giris_sureleri_yaz(s);
}

// The token request's form: exactly its six fields in order, every value percent-encoded, so
// nothing the browser sent can add or change a field.
void jeton_formunu_denetle(const std::string& govde) {
  static constexpr std::string_view ALANLAR[] = {"code", "client_id", "client_secret",
                                                 "redirect_uri", "grant_type", "code_verifier"};
  std::string_view kalan = govde;
  for (std::string_view alan : ALANLAR) {
    const size_t son = kalan.find('&');
    const std::string_view parca = kalan.substr(0, son);
    const size_t esit = parca.find('=');
    fuzz_denetle(esit != std::string_view::npos && parca.substr(0, esit) == alan,
                 "jeton isteğinin alanları değişti");
    if (esit == std::string_view::npos) return;
    const std::string_view deger = parca.substr(esit + 1);
    for (size_t i = 0; i < deger.size(); ++i) {
      const char c = deger[i];
      const bool duz = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
      const bool kacis = c == '%' && i + 2 < deger.size() &&
                         std::isxdigit(static_cast<unsigned char>(deger[i + 1])) &&
                         std::isxdigit(static_cast<unsigned char>(deger[i + 2]));
      fuzz_denetle(duz || kacis, "jeton isteğinde kodlanmamış bayt");
    }
    if (son == std::string_view::npos) {
      fuzz_denetle(alan == ALANLAR[5], "jeton isteği eksik");
      return;
    }
    kalan.remove_prefix(son + 1);
  }
  fuzz_denetle(false, "jeton isteğinde fazla alan");
}

// [BOLUM] the account the account API harness starts from


json hesap_ayarlari() {
  return json{{"hesap_jeton", std::string(FUZZ_JETON)},
              {"hesap_eposta", "ben@ornek.com"},
              {"hesap_kimlik", "hesap1"},
              {GOOGLE_ISTEMCI_KIMLIGI_AYARI, "istemci"},
              {GOOGLE_ISTEMCI_SIRRI_AYARI, "sir"}};
}

NotKaydi odali_not(const char* kimlik, const OdaAnahtari& oda, bool sahip) {
  NotKaydi k;
  k.kimlik = kimlik;
  k.baslik = std::string("Not ") + kimlik;
  k.oda = oda.oda;
  k.oda_anahtari = oda_anahtar_metni_yaz(oda);
  k.paylasim_modu = sahip ? "b" : "h";
  k.oda_sahibi = sahip;
  k.olusturma = k.guncelleme = k.ust_veri_zamani = FUZZ_SAAT - 1000;
  return k;
}

GelenDavet bekleyen_davet() {
  const OdaAnahtari& oda = fuzz_anahtarlari().odalar[2];
  return GelenDavet{"davet1", "gonderen@ornek.com", "Gönderen", oda.oda, oda_anahtar_metni_yaz(oda),
                    "Davet notu", "KARELI"};
}

// The signed-in account with an open keyring, a note shared from it, a note it joined and an
// invitation waiting.
FuzzVeriKlasoru hesabi_hazirla() {
  anahtarlik_durumu_sifirla();
  FuzzVeriKlasoru v = veri_klasoru_hazirla(hesap_ayarlari());
  ana_anahtar_yaz(*v.depo, fuzz_anahtarlari().ana);
  not_kaydi_guncelle(*v.depo, odali_not(PAYLASILAN_NOT, fuzz_anahtarlari().odalar[0], true));
  not_kaydi_guncelle(*v.depo, odali_not(KATILINAN_NOT, fuzz_anahtarlari().odalar[1], false));
  kasa_sakla(fuzz_anahtarlari().kasa);
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    d.hal = AnahtarlikHali::Acik;
    d.davetler = {bekleyen_davet()};
  }
  return v;
}

// The documented shape of the keyring state after any reply: favourites sorted by bytes and none
// empty; invitation cards with usable room material and a title of 1 to 200 characters.
void anahtarlik_durumunu_denetle() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  fuzz_denetle(std::is_sorted(d.favoriler.begin(), d.favoriler.end()), "favoriler sıralı değil");
  for (const std::string& f : d.favoriler) fuzz_denetle(!f.empty(), "boş favori");
  for (const GelenDavet& g : d.davetler) {
    fuzz_denetle(oda_baglantisi_coz(g.oda, g.anahtar).has_value(), "davetin odası kullanılamaz");
    fuzz_denetle(!g.baslik.empty() && ilk_karakterler(g.baslik, 200).size() == g.baslik.size(),
                 "davet başlığı sınırın dışında");
  }
}

void hesap_islemi(char islem, const FuzzVeriKlasoru& v) {
  Depo& depo = *v.depo;
  const FuzzAnahtarlari& a = fuzz_anahtarlari();
  switch (islem) {
    case 'g': {
      Tarayici t;
      (void)google_ile_giris_yap(depo, tarayici(t, {"GET /?code=4%2F0kod&state=$D HTTP/1.1\r\n"}));
      break;
    }
    case 'd': hesap_durumu_yenile(depo); break;
    case 'h': hesap_yenile_isi(v.depo); break;
    case 's': hesap_sil_isi(v.depo); break;
    case 'c': cikis_bildir_isi(std::string(FUZZ_JETON)); break;
    case 'k': anahtarlik_denetle(depo); break;
    case 'o': (void)anahtarlik_oku(depo); break;
    case 'a': (void)anahtarlik_ac(depo, a.ana); break;
    case 'f': (void)favori_degistir(depo, " Arkadas@Ornek.com", true); break;
    case 'F': (void)favori_degistir(depo, "arkadas@ornek.com", false); break;
    case 'u': (void)uyeler_al(depo, a.odalar[0]); break;
    case 'x': (void)uye_cikar(depo, a.odalar[0], "uye@ornek.com"); break;
    case 'r': (void)kisit_kaldir(depo, a.odalar[0]); break;
    case 'p': (void)paylasim_bilgisi_al(depo, a.odalar[0]); break;
    case 'v': {
      if (auto k = not_kaydi_bul(depo, PAYLASILAN_NOT)) (void)davet_gonder(depo, *k, "Kisi@Ornek.com");
      break;
    }
    case 'i': (void)davetler_isle(depo, a.ana); break;
    case 'e': (void)davet_kabul_et(depo, bekleyen_davet()); break;
    case 'E': (void)davet_reddet(depo, bekleyen_davet()); break;
    default: break;
  }
}

}  // namespace

// The first record names the calls, one letter each (see hesap_islemi); the rest is the script
// of replies they get, in the order their requests go out.
void fuzz_hesap_api(FuzzGirdisi veri) {
  static const bool hazir = [] {
    hesap_kancalarini_kur({});
    giris_surelerini_kisalt();
    return true;
  }();
  (void)hazir;
  const std::vector<std::string_view> kayitlar = kayitlara_bol(fuzz_metni(veri));
  const FuzzVeriKlasoru v = hesabi_hazirla();
  aktarim_betigi_kur(betik_oku(kayitlar, 1));
  const std::string_view islemler = kayitlar[0].substr(0, 24);
  for (char islem : islemler) hesap_islemi(islem, v);

  veri_klasorunu_denetle(v);
  istekleri_denetle();
  anahtarlik_durumunu_denetle();
  if (auto jeton = ayar_metni_oku(*v.depo, "hesap_jeton")) {
    fuzz_denetle(jeton->size() == 64, "saklanan hesap jetonu 64 karakter değil");
  }
}

// The whole input is the first connection's bytes ("$D" stands for the state value); a second
// connection brings the cancel with the right state, so a refused first one still ends the
// sign-in. Google and the account API answer as they should.
void fuzz_giris_satiri(FuzzGirdisi veri) {
  static const bool hazir = [] {
    hesap_kancalarini_kur({});
    giris_surelerini_kisalt();
    return true;
  }();
  (void)hazir;
  anahtarlik_durumu_sifirla();
  const FuzzVeriKlasoru v = veri_klasoru_hazirla(json{{GOOGLE_ISTEMCI_KIMLIGI_AYARI, "istemci"},
                                                      {GOOGLE_ISTEMCI_SIRRI_AYARI, "sir"}});
  aktarim_betigi_kur({{BetikYaniti::Tur::Yanit, 200, R"({"id_token":"kimlik.jetonu"})"},
                      {BetikYaniti::Tur::Yanit, 200,
                       json{{"jeton", std::string(64, 'a')}, {"eposta", "ben@ornek.com"},
                            {"kimlik", "hesap1"}, {"ad", "Ayşe"}}.dump()}});
  Tarayici t;
  const GirisSonucu sonuc = google_ile_giris_yap(
      *v.depo, tarayici(t, {std::string(fuzz_metni(veri)), "GET /?state=$D HTTP/1.1\r\n"}));
  t.bitir();
  fuzz_denetle(!t.yanitlar.empty(), "tarayıcı bağlanamadı");
  const std::string ilk = t.yanitlar.empty() ? "" : t.yanitlar[0];
  const std::string ikinci = t.yanitlar.size() > 1 ? t.yanitlar[1] : "";
  const std::vector<GidenIstek> istekler = aktarim_istekleri();

  veri_klasorunu_denetle(v);
  istekleri_denetle();
  if (ilk == giris_sayfasi_yaz(true)) {
    // Accepted with a code: the token request and "giris" went out, and the sign-in finished.
    fuzz_denetle(istekler.size() == 2, "kodlu girişten sonra iki istek gitmedi");
    if (!istekler.empty()) jeton_formunu_denetle(istekler[0].govde);
    fuzz_denetle(sonuc && *sonuc == std::optional<std::string>("ben@ornek.com"),
                 "kodlu giriş tamamlanmadı");
    return;
  }
  fuzz_denetle(ilk == GIRIS_REDDI || ilk == giris_sayfasi_yaz(false),
               "tarayıcıya beklenmeyen yanıt yazıldı");
  // Refused, or cancelled: nothing was sent and the sign-in ended with nothing stored.
  if (ilk == GIRIS_REDDI) fuzz_denetle(ikinci == giris_sayfasi_yaz(false), "iptal isteği yanıtlanmadı");
  fuzz_denetle(istekler.empty(), "kodsuz girişte istek gitti");
  fuzz_denetle(sonuc && !sonuc->has_value(), "iptal edilen giriş bir sonuç verdi");
  fuzz_denetle(!ayar_metni_oku(*v.depo, "hesap_jeton"), "iptal edilen giriş jeton sakladı");
}
