// A loopback server that answers the room API at once, for the first sync's floor and for the sync
// measured beside it: a room request (POST /api) gets 200 with {} as soon as its body is in,
// neither parsed nor kept; only its operation is counted. The account API (POST /api/hesap) is
// relayed to the fake server, whose keyring, room numbers and invitations the sync needs; a
// first sync sends it a handful of requests, against one room request per note.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

class HizliSunucu {
 public:
  explicit HizliSunucu(int sahte_port) : sahte_port_(sahte_port) {
    sunucu_.Post("/api", [this](const httplib::Request& istek, httplib::Response& yanit) {
      say(istek.body);
      yanit.set_content("{}", "application/json");
    });
    sunucu_.Post("/api/hesap", [this](const httplib::Request& istek, httplib::Response& yanit) {
      aktar(istek, yanit);
    });
    port_ = sunucu_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("hızlı sunucu: port açılamadı");
    dongu_ = std::thread([this] { sunucu_.listen_after_bind(); });
    while (!sunucu_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HizliSunucu() {
    sunucu_.stop();
    dongu_.join();
  }
  HizliSunucu(const HizliSunucu&) = delete;
  HizliSunucu& operator=(const HizliSunucu&) = delete;

  std::string adres() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The room requests by operation since the last call; the counts start again.
  std::map<std::string, double> islemleri_al() {
    std::lock_guard kilit(kilit_);
    return std::exchange(islemler_, {});
  }

 private:
  // The operation's name, found in the text without parsing it: the client writes the body
  // compactly with "islem" once, as a key, ahead of the items.
  void say(const std::string& govde) {
    static constexpr std::string_view ANAHTAR = R"("islem":")";
    std::string islem = "?";
    if (const size_t bas = govde.find(ANAHTAR); bas != std::string::npos) {
      const size_t ad = bas + ANAHTAR.size();
      islem = govde.substr(ad, govde.find('"', ad) - ad);
    }
    std::lock_guard kilit(kilit_);
    ++islemler_[islem];
  }

  void aktar(const httplib::Request& istek, httplib::Response& yanit) const {
    httplib::Client istemci("127.0.0.1", sahte_port_);
    istemci.set_read_timeout(std::chrono::minutes(2));
    const auto cevap = istemci.Post(istek.path, istek.body, istek.get_header_value("Content-Type"));
    if (!cevap) {
      yanit.status = 502;
      return;
    }
    yanit.status = cevap->status;
    yanit.set_content(cevap->body, cevap->get_header_value("Content-Type"));
  }

  int sahte_port_;
  httplib::Server sunucu_;
  int port_ = 0;
  std::thread dongu_;
  std::mutex kilit_;
  std::map<std::string, double> islemler_;
};
