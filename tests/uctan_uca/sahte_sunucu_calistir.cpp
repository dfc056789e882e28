// The fake service server as a process of its own, for the end-to-end scripts.
//   sahte_sunucu_calistir [--hesap EPOSTA]... [--oda ODA ODA_ANAHTARI [EPOSTA]]...
//                         [--geciktir HEDEF MS]... [--davet GONDEREN ALICI ODA ODA_ANAHTARI BASLIK]
//                         [--yanitsiz HEDEF]...
// --hesap signs in an account of that e-mail, as a finished Google sign-in would; --oda registers
// an open room whose access value is derived from the room key text, owned by the account of the
// e-mail when one is given (that account must come first with --hesap). --geciktir holds every
// reply of that target (an operation such as "davet_sil", see ariza.h) for MS milliseconds.
// --davet invites ALICI to the room from GONDEREN (an account made with --hesap) as soon as
// ALICI has published a public key: the envelope is sealed for that key, and the line
// "davet ID" is printed.
// --yanitsiz handles the first request of that target (its change stays) and never answers it:
// a reply lost, or one still on its way when the program ends.
// Prints its base address ("http://127.0.0.1:PORT") on the first line and then, in the order of
// the --hesap options, one line per account: its token and its account id, separated by a space.
// It serves until SIGTERM or SIGINT; on SIGUSR1 and once more at the end it prints one JSON line
// that says what the server holds and saw: the accounts (e-mail, id, whether each has a keyring
// and the room ids that keyring lists), the rooms (sequence number, item ids, joined channels)
// and the targets of the requests in order.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sahte_sunucu/sahte_sunucu.h"
#include "sahte_sunucu/hesap_deposu.h"
#include "sifre/oda_anahtari.h"
#include "sifre/zarf.h"

namespace {

struct OdaIstegi {
  std::string oda;
  std::string anahtar_metni;
  std::string sahip_eposta;
};

struct GecikmeIstegi {
  std::string hedef;
  int ms = 0;
};

struct DavetIstegi {
  std::string gonderen, alici, oda, anahtar_metni, baslik;
};

struct Secenekler {
  std::vector<std::string> hesaplar;  // e-mails
  std::vector<OdaIstegi> odalar;
  std::vector<GecikmeIstegi> gecikmeler;
  std::vector<DavetIstegi> davetler;
  std::vector<std::string> yanitsizlar;  // targets of --yanitsiz
};

bool secenekleri_oku(int argc, char** argv, Secenekler& s) {
  std::vector<std::string_view> a(argv + 1, argv + argc);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "--hesap" && i + 1 < a.size()) {
      s.hesaplar.emplace_back(a[++i]);
    } else if (a[i] == "--oda" && i + 2 < a.size()) {
      OdaIstegi o{std::string(a[i + 1]), std::string(a[i + 2]), {}};
      i += 2;
      if (i + 1 < a.size() && !a[i + 1].starts_with("--")) o.sahip_eposta = a[++i];
      s.odalar.push_back(std::move(o));
    } else if (a[i] == "--geciktir" && i + 2 < a.size()) {
      s.gecikmeler.push_back({std::string(a[i + 1]), std::atoi(std::string(a[i + 2]).c_str())});
      i += 2;
    } else if (a[i] == "--davet" && i + 5 < a.size()) {
      s.davetler.push_back({std::string(a[i + 1]), std::string(a[i + 2]), std::string(a[i + 3]),
                            std::string(a[i + 4]), std::string(a[i + 5])});
      i += 5;
    } else if (a[i] == "--yanitsiz" && i + 1 < a.size()) {
      s.yanitsizlar.emplace_back(a[++i]);
    } else {
      std::cerr << "tanınmayan seçenek: " << a[i] << "\n";
      return false;
    }
  }
  return true;
}

nlohmann::json hesaplar_json(HesapDeposu& depo) {
  nlohmann::json hesaplar = nlohmann::json::array();
  for (const auto& [kimlik, h] : depo.hesaplar) {
    nlohmann::json odalar = h.anahtarlik ? h.anahtarlik->odalar : nlohmann::json::array();
    hesaplar.push_back({{"eposta", h.eposta},
                        {"kimlik", kimlik},
                        {"anahtarlik", h.anahtarlik.has_value()},
                        {"anahtarlik_odalari", odalar}});
  }
  return hesaplar;
}

nlohmann::json odalar_json(HesapDeposu& depo) {
  nlohmann::json odalar = nlohmann::json::object();
  for (const auto& [kimlik, o] : depo.odalar) {
    nlohmann::json ogeler = nlohmann::json::array();
    for (const auto& [oge, kayit] : o.ogeler) ogeler.push_back(oge);
    odalar[kimlik] = {{"seq", o.seq},
                      {"ogeler", ogeler},
                      {"kanallar", o.kanallar.size()},
                      {"kapali", o.kapali}};
  }
  return odalar;
}

void ozet_yaz(SahteSunucu& sunucu) {
  nlohmann::json hedefler = nlohmann::json::array();
  for (const IstekKaydi& k : sunucu.kayitlar()) hedefler.push_back(k.hedef);
  nlohmann::json ozet;
  {
    HesapDeposu& depo = sunucu.depo();
    std::lock_guard kilit(depo.kilit);
    ozet = {{"hesaplar", hesaplar_json(depo)}, {"odalar", odalar_json(depo)}};
  }
  ozet["istekler"] = std::move(hedefler);
  std::cout << ozet.dump() << std::endl;
}

// Makes the accounts and rooms asked for and prints the accounts' lines. False when a room's
// key text does not parse or its owner was not made.
bool hazirla(SahteSunucu& sunucu, const Secenekler& s) {
  std::map<std::string, std::string> jetonlar;  // e-mail -> token
  for (const std::string& eposta : s.hesaplar) {
    std::string jeton = sunucu.hesap_ac(eposta);
    std::string kimlik;
    {
      HesapDeposu& depo = sunucu.depo();
      std::lock_guard kilit(depo.kilit);
      kimlik = depo.jetonlar.at(jeton);
    }
    std::cout << jeton << " " << kimlik << "\n";
    jetonlar[eposta] = std::move(jeton);
  }
  for (const OdaIstegi& o : s.odalar) {
    auto anahtar = oda_baglantisi_coz(o.oda, o.anahtar_metni);
    if (!anahtar) {
      std::cerr << "oda anahtarı çözülemedi: " << o.oda << "\n";
      return false;
    }
    std::string sahip;
    if (!o.sahip_eposta.empty()) {
      auto it = jetonlar.find(o.sahip_eposta);
      if (it == jetonlar.end()) {
        std::cerr << "odanın sahibi --hesap ile açılmadı: " << o.sahip_eposta << "\n";
        return false;
      }
      sahip = it->second;
    }
    sunucu.oda_ac(anahtar->oda, anahtar->yetki, sahip);
  }
  for (const GecikmeIstegi& g : s.gecikmeler) {
    // Every request of the target for the whole run.
    sunucu.ariza_ekle(g.hedef, Ariza::gecikme(std::chrono::milliseconds(g.ms)), 1 << 20);
  }
  for (const std::string& hedef : s.yanitsizlar) sunucu.ariza_ekle(hedef, Ariza::yaniti_yut(), 1);
  return true;
}

// One invitation of --davet, when its invitee has published a key: sealed as the sender's
// program would seal it, and listed. False while the key is missing.
bool davet_birak(SahteSunucu& sunucu, const DavetIstegi& v) {
  auto anahtar = oda_baglantisi_coz(v.oda, v.anahtar_metni);
  if (!anahtar) return false;
  HesapDeposu& depo = sunucu.depo();
  std::lock_guard kilit(depo.kilit);
  std::string gonderen, acik;
  for (const auto& [kimlik, h] : depo.hesaplar) {
    if (h.eposta == v.gonderen) gonderen = kimlik;
    if (h.eposta == v.alici && h.acik) acik = *h.acik;
  }
  if (gonderen.empty() || acik.empty()) return false;
  const nlohmann::json icerik{{"b", v.baslik},
                              {"k", oda_anahtar_metni_yaz(*anahtar)},
                              {"o", anahtar->oda},
                              {"z", "DUZ"}};
  auto zarf = zarf_muhurle(acik, icerik);
  if (!zarf) return false;
  const std::string id = "d" + rastgele_onaltilik(6);
  depo.davetler.push_back({id, anahtar->oda, gonderen, v.alici, *zarf});
  std::cout << "davet " << id << std::endl;
  return true;
}

// Waits for each invitee's key and then leaves its invitation; ends when all are left or the
// server stops.
void davetleri_birak(std::stop_token dur, SahteSunucu& sunucu, std::vector<DavetIstegi> davetler) {
  while (!davetler.empty() && !dur.stop_requested()) {
    std::erase_if(davetler, [&](const DavetIstegi& v) { return davet_birak(sunucu, v); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Secenekler secenekler;
  if (!secenekleri_oku(argc, argv, secenekler)) return 2;
  sigset_t sinyaller;
  sigemptyset(&sinyaller);
  sigaddset(&sinyaller, SIGTERM);
  sigaddset(&sinyaller, SIGINT);
  sigaddset(&sinyaller, SIGUSR1);
  // Blocked before the server's threads start, so they inherit the mask and sigwait gets it.
  pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);
  SahteSunucu sunucu;
  std::cout << sunucu.adres() << "\n";
  if (!hazirla(sunucu, secenekler)) return 2;
  std::cout << std::flush;
  // Stopped and joined before the server goes.
  std::jthread davet_isi(davetleri_birak, std::ref(sunucu), secenekler.davetler);
  int sinyal = 0;
  do {
    sigwait(&sinyaller, &sinyal);
    ozet_yaz(sunucu);
  } while (sinyal == SIGUSR1);
  return 0;
}
