// Harnesses of the live collaboration's gates: the messages of a live session (items, presence,
// cursors, acknowledgements and refusals), fed to the session loop through its connection
// interface, and the WebSocket layer itself, fed an upgrade reply and frame bytes by a small
// TCP server on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "ag_ortak.h"
#include "belge/belge_dosyasi.h"
#include "belge/not_okuyucu.h"
#include "depo/ayarlar.h"
#include "hasatlar.h"
#include "hesap/kancalar.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "model/oge.h"
#include "model/taban64.h"
#include "ortak/ortak_oturum.h"
#include "ortak/ortak_soket.h"
#include "ortak/websocket.h"

using nlohmann::json;

namespace {

constexpr const char* BASLANGIC_BELGESI =
    R"({"kirli":["0lq2x9k0aaaaaaa1"],"ogeler":[{"i":"0lq2x9k0aaaaaaa1","n":-1234,)"
    R"("p":[10.5,20.25,0.5,30,40,1],"r":-14803426,"t":"k","v":3,"w":2.5},{"i":"0lq2x9k0aaaaaaa3",)"
    R"("n":0,"p":[5,5,1],"r":-16776961,"t":"y","v":2,"w":16,"y":"Çizim"}],"seq":4})";

// One scripted read of the session: the record's first line names it, "m" (or anything else) a
// text message (the rest, with markers sealed), "d" a ping, pong or binary frame, "-" nothing
// within the wait, "g" nothing and the next send fails, "h" a connection error, "x" the server
// closing. After the last record the server closes.
SoketOkumasi okuma_oku(std::string_view kayit, bool& gonderim_bozuk) {
  const size_t satir_sonu = kayit.find('\n');
  const std::string_view ilk = kayit.substr(0, satir_sonu);
  const std::string_view govde =
      satir_sonu == std::string_view::npos ? std::string_view() : kayit.substr(satir_sonu + 1);
  if (ilk == "d") return {OkumaTuru::Diger, {}};
  if (ilk == "-") return {OkumaTuru::Yok, {}};
  if (ilk == "g") {
    gonderim_bozuk = true;
    return {OkumaTuru::Yok, {}};
  }
  if (ilk == "h") return {OkumaTuru::Hata, {}};
  if (ilk == "x") return {OkumaTuru::Kapandi, {}};
  return {OkumaTuru::Metin, muhurleri_ac(govde)};
}

// Every item the session holds can be saved and loaded again, and cursors are drawable.
void belgeyi_denetle(const FuzzVeriKlasoru& v, OrtakDurum& ortak) {
  std::lock_guard kilit(ortak.belge->kilit);
  const Belge& b = ortak.belge->belge;
  for (const auto& [kimlik, oge] : b.ogeler) {
    fuzz_denetle(kimlik == oge.kimlik, "öğe başka bir kimlikle saklandı");
    fuzz_denetle(oge_json_oku(oge_json_yaz(oge)).has_value(), "alınan öğe yazılınca okunmuyor");
  }
  for (const auto& [kisi, imlec] : b.imlecler) {
    fuzz_denetle(std::isfinite(imlec.x) && std::isfinite(imlec.y), "uzak imleç sonlu değil");
    fuzz_denetle(ilk_karakterler(imlec.ad, AD_EN_COK_KARAKTER).size() == imlec.ad.size(),
                 "uzak imlecin adı uzun");
  }
  fuzz_denetle(!belge_dosyasi_yaz(v.depo->klasor, "oturum1", belge_json_yaz(b)), "not yazılamadı");
  const Belge geri = belge_yukle(v.depo->klasor, "oturum1");
  fuzz_denetle(geri.ogeler.size() == b.ogeler.size(), "kaydedilen oturum öğe kaybetti");
}

// [BOLUM] a WebSocket server of one connection on loopback

struct YerelSunucu {
  int fd = -1;
  uint16_t port = 0;
};

const YerelSunucu& yerel_sunucu() {
  static const YerelSunucu s = [] {
    YerelSunucu y;
    y.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t boy = sizeof adres;
    const bool tamam = y.fd >= 0 && ::bind(y.fd, reinterpret_cast<sockaddr*>(&adres), boy) == 0 &&
                       ::listen(y.fd, 4) == 0 &&
                       ::getsockname(y.fd, reinterpret_cast<sockaddr*>(&adres), &boy) == 0;
    fuzz_denetle(tamam, "yerel sunucu açılamadı");
    y.port = ntohs(adres.sin_port);
    return y;
  }();
  return s;
}

bool bekle_oku(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// The Sec-WebSocket-Accept value of the upgrade request's key (RFC 6455 4.2.2).
std::string kabul_degeri(const std::string& istek) {
  std::string kucuk = kucuk_harfe_cevir(istek);
  const std::string_view ad = "sec-websocket-key:";
  size_t bas = kucuk.find(ad);
  if (bas == std::string::npos) return "";
  bas += ad.size();
  const size_t son = istek.find("\r\n", bas);
  const std::string anahtar(bosluk_kirp(std::string_view(istek).substr(bas, son - bas)));
  const std::string metin = anahtar + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  uint8_t ozet[EVP_MAX_MD_SIZE];
  unsigned boy = 0;
  EVP_Digest(metin.data(), metin.size(), ozet, &boy, EVP_sha1(), nullptr);
  return taban64_yaz(std::span<const uint8_t>(ozet, boy));
}

// Accepts one connection, reads the upgrade request, answers with `yanit` ("$K" standing for
// the accept value) and `cerceveler`, closes its sending side and reads until the client goes.
void sunucu_calistir(std::string yanit, std::string_view cerceveler) {
  const YerelSunucu& s = yerel_sunucu();
  if (!bekle_oku(s.fd, 2000)) return;
  const int fd = ::accept4(s.fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  std::string istek;
  char tampon[4096];
  while (istek.find("\r\n\r\n") == std::string::npos && istek.size() < 16384 && bekle_oku(fd, 1000)) {
    const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
    if (n <= 0) break;
    istek.append(tampon, static_cast<size_t>(n));
  }
  const std::string kabul = kabul_degeri(istek);
  for (size_t i = yanit.find("$K"); i != std::string::npos; i = yanit.find("$K", i + kabul.size()))
    yanit.replace(i, 2, kabul);
  yanit.append(cerceveler);
  std::string_view kalan = yanit;
  while (!kalan.empty()) {
    const ssize_t n = ::send(fd, kalan.data(), kalan.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    kalan.remove_prefix(static_cast<size_t>(n));
  }
  ::shutdown(fd, SHUT_WR);
  while (bekle_oku(fd, 2000) && ::recv(fd, tampon, sizeof tampon, 0) > 0) {
  }
  ::close(fd);
}

}  // namespace

// Each record is one read of the session (see okuma_oku). The session starts with an unsent item
// and a cursor to send, so batches are in flight when "onay", "dolu" and "sinir" arrive.
void fuzz_ortak_oturum(FuzzGirdisi veri) {
  static const bool hazir = [] {
    hesap_kancalarini_kur({});
    return true;
  }();
  (void)hazir;
  const std::vector<std::string_view> kayitlar = kayitlara_bol(fuzz_metni(veri));
  const FuzzVeriKlasoru v =
      veri_klasoru_hazirla(json{{"hesap_jeton", std::string(FUZZ_JETON)}, {"hesap_kimlik", "hesap1"}});
  OrtakDurum ortak;
  ortak.oda_anahtari = fuzz_anahtarlari().odalar[0];
  ortak.kisi = "kisi00000001";
  ortak.ad = "Ben";
  ortak.depo = v.depo;
  ortak.belge = std::make_shared<PaylasilanBelge>();
  ortak.belge->belge = std::move(*belge_metni_oku(std::string_view(BASLANGIC_BELGESI)));
  ortak.yerel_imlec = {std::nullopt, 1.5f, -2.5f, true, true};

  size_t sira = 0;
  bool gonderim_bozuk = false;
  std::vector<std::string> gidenler;
  OturumBaglantisi baglanti{
      [&](std::string_view metin) {
        if (std::exchange(gonderim_bozuk, false)) return false;
        gidenler.emplace_back(metin);
        return true;
      },
      [&](std::chrono::milliseconds) {
        if (sira >= kayitlar.size()) return SoketOkumasi{OkumaTuru::Kapandi, {}};
        return okuma_oku(kayitlar[sira++], gonderim_bozuk);
      },
      [] {},
  };
  OrtakSureleri sureler;
  sureler.okuma = std::chrono::milliseconds(0);
  sureler.sessizlik = std::chrono::hours(1);
  sureler.varlik = std::chrono::hours(1);
  auto son_varlik = std::chrono::steady_clock::now();
  std::deque<PartiIzi> bekleyen;
  (void)ortak_oturum_surdur(baglanti, katilma_mesaji_olustur(ortak), ortak, son_varlik, bekleyen,
                            sureler);
  belgeyi_denetle(v, ortak);
  // What ortak_soket_baglan does after a session: nothing stays recorded as in flight.
  for (const PartiIzi& iz : bekleyen) parti_geri_koy(ortak, iz);
  {
    std::lock_guard kilit(ortak.belge->kilit);
    fuzz_denetle(ortak.yoldakiler.empty(), "oturumdan sonra yolda kalan öğe var");
  }
  for (const std::string& m : gidenler) {
    const std::optional<json> j = json_metni_ayristir(m);
    fuzz_denetle(j && j->is_object(), "gönderilen mesaj JSON nesnesi değil");
  }
  veri_klasorunu_denetle(v);
}

// The first record is the upgrade reply ("$K" stands for the accept value of the client's key);
// everything after the first separator is sent as it is, as frame bytes.
void fuzz_websocket(FuzzGirdisi veri) {
  const std::string_view metin = fuzz_metni(veri);
  const size_t ayrac = metin.find(KAYIT_AYRACI);
  const std::string yanit(metin.substr(0, ayrac));
  const std::string_view cerceveler =
      ayrac == std::string_view::npos ? std::string_view() : metin.substr(ayrac + KAYIT_AYRACI.size());
  std::thread sunucu(sunucu_calistir, yanit, cerceveler);

  SoketSureleri sureler;
  sureler.baglanti = sureler.el_sikisma = sureler.yazma = std::chrono::milliseconds(1000);
  auto soket = websocket_baglan("http://127.0.0.1:" + std::to_string(yerel_sunucu().port), sureler);
  if (soket) {
    WebSoket& ws = **soket;
    (void)websocket_gonder(ws, R"({"islem":"katil"})");
    size_t alinan = 0;
    for (int i = 0, bos = 0; i < 4096 && bos < 3; ++i) {
      const SoketOkumasi o = websocket_oku(ws, std::chrono::milliseconds(200));
      if (o.tur == OkumaTuru::Kapandi || o.tur == OkumaTuru::Hata) break;
      bos = o.tur == OkumaTuru::Yok ? bos + 1 : 0;
      if (o.tur != OkumaTuru::Metin) continue;
      fuzz_denetle(utf8_gecerli_mi(o.metin), "metin çerçevesi UTF-8 değil");
      alinan += o.metin.size();
      // Bytes after the upgrade reply's header are frames too, whether or not a separator came.
      fuzz_denetle(alinan <= metin.size(), "gelenden fazla metin okundu");
    }
    soket->reset();
  }
  sunucu.join();
}
