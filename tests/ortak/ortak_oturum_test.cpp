#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ortak/oda_api.h"
#include "ortak/ortak_oturum.h"
#include "ortak_test_ortak.h"

using nlohmann::json;
using namespace std::chrono_literals;
using Saat = std::chrono::steady_clock;

namespace {

// A connection played from a script: the n-th read calls `okuma(n)`; everything sent is kept.
struct SahteBaglanti {
  std::vector<json> giden;
  int okuma_sayisi = 0;
  int kapatma = 0;
  std::function<SoketOkumasi(int)> okuma;
  std::function<bool(const json&)> gonderim = [](const json&) { return true; };

  OturumBaglantisi arayuz() {
    return {[this](std::string_view m) {
              giden.push_back(json::parse(m));
              return gonderim(giden.back());
            },
            [this](std::chrono::milliseconds) { return okuma(okuma_sayisi++); },
            [this] { ++kapatma; }};
  }
  std::vector<std::vector<std::string>> partiler() const {
    std::vector<std::vector<std::string>> p;
    for (const json& m : giden) {
      if (m["islem"] != "gonder") continue;
      p.emplace_back();
      for (const json& g : m.value("ogeler", json::array())) p.back().push_back(g["i"]);
    }
    return p;
  }
};

SoketOkumasi metin(const json& j) { return {OkumaTuru::Metin, j.dump()}; }
SoketOkumasi hata(const char* kelime) { return metin({{"tip", "hata"}, {"hata", kelime}}); }
const SoketOkumasi YOK{OkumaTuru::Yok, {}};
const SoketOkumasi KAPANDI{OkumaTuru::Kapandi, {}};

struct Oturum {
  TestOrtak t;
  SahteBaglanti b;
  std::deque<PartiIzi> bekleyen;
  Saat::time_point son_varlik = Saat::now();
  OrtakSureleri sureler;

  DonguSonucu calistir() {
    OturumBaglantisi a = b.arayuz();
    return ortak_oturum_surdur(a, json{{"islem", "katil"}}, *t.o, son_varlik, bekleyen, sureler);
  }
  void ciz(const std::string& kimlik) {
    std::lock_guard kilit(t.o->belge->kilit);
    oge_uygula(t.belge(), test_ogesi(kimlik));
  }
};

TEST(OrtakOturum, OnaySinirDoluEnEskiPartiyeUygulanir) {
  Oturum s;
  s.ciz("aaaaaaaa01");
  s.b.okuma = [&](int n) -> SoketOkumasi {
    switch (n) {
      case 0: s.ciz("bbbbbbbb01"); return YOK;
      case 1: s.ciz("cccccccc01"); return YOK;
      case 2: EXPECT_EQ(s.bekleyen.size(), 3u); return metin({{"tip", "onay"}});
      case 3: return hata("sinir");  // b stays dirty and waits
      case 4: return hata("dolu");   // so does c
      case 5: return metin({{"tip", "varlik"}, {"varlik", json::array()}});
      default: return KAPANDI;
    }
  };
  const DonguSonucu d = s.calistir();
  EXPECT_EQ(d.tur, DonguSonucu::Tur::Bitti);
  EXPECT_EQ(s.b.giden.front(), (json{{"islem", "katil"}}));
  using Liste = std::vector<std::string>;
  EXPECT_EQ(s.b.partiler(), (std::vector<Liste>{{"aaaaaaaa01"}, {"bbbbbbbb01"}, {"cccccccc01"}}));
  EXPECT_TRUE(s.bekleyen.empty());
  // a acknowledged; b and c refused, still unsent, and not offered again within the wait
  EXPECT_EQ(s.t.belge().kirli, (std::set<std::string>{"bbbbbbbb01", "cccccccc01"}));
  // A message from the room does not make the full room look connected.
  const DurumBlogu durum = durum_blogu_oku(*s.t.o);
  EXPECT_EQ(durum.baglanti, BaglantiDurumu::Kopuk);
  EXPECT_EQ(durum.mesaj, ODA_DOLU_DURUMU);
}

// A room that keeps refusing ("dolu", "sinir", or a word this client does not know): the refused
// stroke stays dirty and is offered again only after waits that double up to their cap, never
// pass after pass, while the status says why; when the room takes it, it leaves the dirty set and
// the status is what it was before the refusals.
TEST(OrtakOturum, RetlerBeklemeyleYenidenSunulur) {
  struct Durum {
    const char* kelime;
    std::optional<std::string> mesaj;  // while refused
    BaglantiDurumu sonra;              // once taken
  };
  const Durum durumlar[] = {
      {"dolu", ODA_DOLU_DURUMU, BaglantiDurumu::Bagli},
      {"sinir", ODA_SINIR_METNI, BaglantiDurumu::Bagli},
      {"baska", std::nullopt, BaglantiDurumu::Baglaniyor},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.kelime);
    Oturum s;
    s.sureler.taban_bekleme = 40ms;
    s.sureler.en_uzun_dolu = 80ms;
    s.ciz("aaaaaaaa01");
    std::vector<Saat::time_point> partiler;
    s.b.gonderim = [&](const json& m) {
      if (m["islem"] == "gonder" && m.contains("ogeler")) partiler.push_back(Saat::now());
      return true;
    };
    size_t yanitlanan = 0;
    s.b.okuma = [&](int) -> SoketOkumasi {
      std::this_thread::sleep_for(2ms);  // a read that waits a little, as the socket's does
      if (yanitlanan < partiler.size()) {
        ++yanitlanan;
        if (yanitlanan <= 3) return hata(d.kelime);
        return metin({{"tip", "onay"}});
      }
      if (yanitlanan == 4) return KAPANDI;
      if (yanitlanan > 0) {
        EXPECT_EQ(durum_blogu_oku(*s.t.o).mesaj, d.mesaj);
        std::lock_guard kilit(s.t.o->belge->kilit);
        EXPECT_EQ(s.t.belge().kirli.count("aaaaaaaa01"), 1u);
      }
      return YOK;
    };
    EXPECT_EQ(s.calistir().tur, DonguSonucu::Tur::Bitti);
    ASSERT_EQ(partiler.size(), 4u);
    EXPECT_GE(partiler[1] - partiler[0], 40ms);
    EXPECT_GE(partiler[2] - partiler[1], 80ms);
    EXPECT_GE(partiler[3] - partiler[2], 80ms);  // the cap
    EXPECT_TRUE(s.t.belge().kirli.empty());
    const DurumBlogu durum = durum_blogu_oku(*s.t.o);
    EXPECT_EQ(durum.baglanti, d.sonra);
    EXPECT_FALSE(durum.mesaj);
  }
}

// A refusal with a word this client does not know answers the oldest batch like any other: the
// "onay" that follows belongs to the next batch and does not take the refused stroke out of the
// dirty set, which goes out again.
TEST(OrtakOturum, BilinmeyenRetPartiyiKirliBirakir) {
  Oturum s;
  s.ciz("aaaaaaaa01");
  s.b.okuma = [&](int n) -> SoketOkumasi {
    switch (n) {
      case 0: s.ciz("bbbbbbbb01"); return YOK;
      case 1: return hata("baska");
      case 2: return metin({{"tip", "onay"}});
      default: return KAPANDI;
    }
  };
  EXPECT_EQ(s.calistir().tur, DonguSonucu::Tur::Bitti);
  using Liste = std::vector<std::string>;
  // The room took b, which ends the wait: a goes again and is still unanswered.
  EXPECT_EQ(s.b.partiler(), (std::vector<Liste>{{"aaaaaaaa01"}, {"bbbbbbbb01"}, {"aaaaaaaa01"}}));
  ASSERT_EQ(s.bekleyen.size(), 1u);
  EXPECT_EQ(s.bekleyen.front().kimlikler, Liste{"aaaaaaaa01"});
  EXPECT_EQ(s.t.belge().kirli, std::set<std::string>{"aaaaaaaa01"});
}

TEST(OrtakOturum, BozukVeBilinmeyenMesajlarYokSayilir) {
  Oturum s;
  const std::vector<SoketOkumasi> akis = {
      {OkumaTuru::Metin, "json değil"}, metin(json::array({1})), metin({{"tip", "bilinmez"}}),
      metin({{"tip", 5}}), metin({{"tip", "onay"}}), hata("baska"), metin({{"tip", "hata"}, {"hata", 5}}),
  };
  s.b.okuma = [&](int n) -> SoketOkumasi {
    if (n < static_cast<int>(akis.size())) return akis[n];
    if (n > static_cast<int>(akis.size())) return hata("yetki");
    EXPECT_EQ(durum_blogu_oku(*s.t.o).baglanti, BaglantiDurumu::Baglaniyor);
    return metin({{"tip", "varlik"}, {"varlik", json::array()}});
  };
  const DonguSonucu d = s.calistir();
  EXPECT_EQ(d.tur, DonguSonucu::Tur::Erisimsiz);
  EXPECT_EQ(d.metin, "Oda anahtarı geçersiz");
  EXPECT_EQ(durum_blogu_oku(*s.t.o).baglanti, BaglantiDurumu::Bagli);
}

TEST(OrtakOturum, BitisSebepleri) {
  struct Durum {
    SoketOkumasi okunan;
    DonguSonucu::Tur tur;
    const char* metin;
  };
  const Durum durumlar[] = {
      {hata("hesap"), DonguSonucu::Tur::Erisimsiz, "Yalnız davet edilen Google hesapları girebilir"},
      {hata("yetki"), DonguSonucu::Tur::Erisimsiz, "Oda anahtarı geçersiz"},
      {hata("kapali"), DonguSonucu::Tur::Kapali, ""},
      {{OkumaTuru::Hata, {}}, DonguSonucu::Tur::Metin, "İnternet bağlantısı yok"},
      {KAPANDI, DonguSonucu::Tur::Bitti, ""},
  };
  for (const Durum& d : durumlar) {
    Oturum s;
    s.b.okuma = [&](int) { return d.okunan; };
    const DonguSonucu sonuc = s.calistir();
    EXPECT_EQ(sonuc.tur, d.tur) << d.okunan.metin;
    EXPECT_EQ(sonuc.metin, d.metin);
    EXPECT_FALSE(sonuc.takildi);  // the link moved: an answer, or an end it reported
  }
}

TEST(OrtakOturum, VeriBelgeyeIslenirImlecsizseImleclerKalir) {
  Oturum s;
  s.t.belge().imlecler["ayse00000001"] = UzakImlec{"Ayşe", 1, 0, 0, 0, false};
  Oge gelen = test_ogesi("dddddddd01");
  s.b.okuma = [&](int n) -> SoketOkumasi {
    if (n == 0) return metin({{"tip", "veri"}, {"ogeler", {oda_ogesi_yaz(s.t.o->oda_anahtari, gelen)}}, {"seq", 12}});
    return KAPANDI;
  };
  EXPECT_EQ(s.calistir().tur, DonguSonucu::Tur::Bitti);
  EXPECT_EQ(s.t.belge().seq, 12);
  EXPECT_EQ(s.t.belge().ogeler.count("dddddddd01"), 1u);
  EXPECT_EQ(s.t.belge().imlecler.size(), 1u);
  EXPECT_EQ(durum_blogu_oku(*s.t.o).baglanti, BaglantiDurumu::Bagli);
}

TEST(OrtakOturum, GonderilemeyenPartiGeriKonur) {
  Oturum s;
  s.ciz("aaaaaaaa01");
  s.b.okuma = [](int) { return YOK; };
  s.b.gonderim = [](const json& m) { return m["islem"] != "gonder"; };
  const DonguSonucu d = s.calistir();
  EXPECT_EQ(d.metin, "İnternet bağlantısı yok");
  EXPECT_TRUE(d.takildi);
  EXPECT_TRUE(s.bekleyen.empty());
  EXPECT_EQ(s.t.belge().kirli.count("aaaaaaaa01"), 1u);
  EXPECT_TRUE(s.t.o->yoldakiler.empty());  // goes out again with the next session
  EXPECT_EQ(s.t.o->parti_siniri, PARTI_SINIRI / 2);  // and in a smaller batch

  Oturum katilamayan;
  katilamayan.b.gonderim = [](const json&) { return false; };
  const DonguSonucu k = katilamayan.calistir();
  EXPECT_EQ(k.metin, "İnternet bağlantısı yok");
  EXPECT_TRUE(k.takildi);
}

// Silence is time without a byte: reads that saw part of a message keep the session, and so does
// the time a message takes to leave; a server that sends nothing at all still ends it.
TEST(OrtakOturum, GelenBaytVeGidenMesajSessizlikSayilmaz) {
  Oturum s;
  s.sureler.sessizlik = 150ms;
  s.ciz("aaaaaaaa01");
  int parca = 0;
  s.b.okuma = [&](int) -> SoketOkumasi {
    std::this_thread::sleep_for(10ms);
    if (++parca < 60) return {OkumaTuru::Yok, {}, true};  // a message arriving for 600 ms
    if (parca == 60) return metin({{"tip", "onay"}});
    return KAPANDI;
  };
  s.b.gonderim = [](const json& m) {
    if (m["islem"] == "gonder") std::this_thread::sleep_for(400ms);  // a batch leaving slowly
    return true;
  };
  const DonguSonucu d = s.calistir();
  EXPECT_EQ(d.tur, DonguSonucu::Tur::Bitti);
  EXPECT_TRUE(s.t.belge().kirli.empty());  // the batch went and was acknowledged

  Oturum sessiz;
  sessiz.sureler.sessizlik = 150ms;
  sessiz.b.okuma = [](int) {
    std::this_thread::sleep_for(10ms);
    return YOK;
  };
  const DonguSonucu t = sessiz.calistir();
  EXPECT_EQ(t.metin, "Bağlantı zaman aşımı");
  EXPECT_TRUE(t.takildi);
}

TEST(OrtakOturum, DurdurmaKapatmaCercevesiyleBiter) {
  Oturum s;
  s.b.okuma = [&](int n) {
    if (n == 2) ortak_durdur(*s.t.o);
    return YOK;
  };
  EXPECT_EQ(s.calistir().tur, DonguSonucu::Tur::Durduruldu);
  EXPECT_EQ(s.b.okuma_sayisi, 3);
  EXPECT_EQ(s.b.kapatma, 1);
}

TEST(OrtakOturum, SessizlikOturumuBitirirPingYasatir) {
  Oturum sessiz;
  sessiz.sureler.sessizlik = 150ms;
  sessiz.b.okuma = [](int) {
    std::this_thread::sleep_for(10ms);
    return YOK;
  };
  const Saat::time_point once = Saat::now();
  const DonguSonucu d = sessiz.calistir();
  EXPECT_EQ(d.metin, "Bağlantı zaman aşımı");
  EXPECT_GE(Saat::now() - once, 150ms);

  // Pings 50 ms apart keep a session of two and a half silence limits alive; the limit is long
  // beside them, so that a busy machine's pauses do not make a silence of their own.
  Oturum pingli;
  pingli.sureler.sessizlik = 1s;
  const Saat::time_point basla = Saat::now();
  Saat::time_point son_ping = basla;
  pingli.b.okuma = [&](int) -> SoketOkumasi {
    std::this_thread::sleep_for(10ms);
    if (Saat::now() - basla > 2500ms) return KAPANDI;
    if (Saat::now() - son_ping < 50ms) return YOK;
    son_ping = Saat::now();
    return SoketOkumasi{OkumaTuru::Diger, {}};
  };
  EXPECT_EQ(pingli.calistir().tur, DonguSonucu::Tur::Bitti);
}

TEST(OrtakOturum, VarlikAralikla) {
  Oturum s;
  s.sureler.varlik = 100ms;
  const Saat::time_point basla = Saat::now();
  std::vector<Saat::duration> zamanlar;
  // The server goes once the third presence has gone out (or after a guard of a minute).
  s.b.okuma = [&](int) -> SoketOkumasi {
    std::this_thread::sleep_for(5ms);
    return zamanlar.size() >= 3 || Saat::now() - basla > 60s ? KAPANDI : YOK;
  };
  s.b.gonderim = [&](const json& m) {
    if (m["islem"] == "varlik") {
      zamanlar.push_back(Saat::now() - basla);
      EXPECT_TRUE(oda_verisi_coz(s.t.o->oda_anahtari, m["varlik"].get<std::string>()));
    }
    return true;
  };
  s.calistir();
  ASSERT_EQ(zamanlar.size(), 3u);
  EXPECT_GE(zamanlar[0], 100ms);
  for (size_t i = 1; i < zamanlar.size(); ++i) EXPECT_GE(zamanlar[i] - zamanlar[i - 1], 100ms);
}

}  // namespace
