#include "sahte_sunucu/tls_sunucu.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace {

// A P-256 key and a one-day certificate for CN=127.0.0.1, signed by itself.
std::pair<X509*, EVP_PKEY*> kendinden_imzali() {
  EVP_PKEY* anahtar = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* sertifika = X509_new();
  if (!anahtar || !sertifika) throw std::runtime_error("tls: anahtar");
  ASN1_INTEGER_set(X509_get_serialNumber(sertifika), 1);
  X509_gmtime_adj(X509_getm_notBefore(sertifika), -60);
  X509_gmtime_adj(X509_getm_notAfter(sertifika), 86400);
  X509_set_pubkey(sertifika, anahtar);
  X509_NAME* ad = X509_get_subject_name(sertifika);
  X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(sertifika, ad);
  if (X509_sign(sertifika, anahtar, EVP_sha256()) <= 0) throw std::runtime_error("tls: imza");
  return {sertifika, anahtar};
}

}  // namespace

struct TlsSunucuIci {
  X509* sertifika;
  EVP_PKEY* anahtar;
  std::unique_ptr<httplib::SSLServer> sunucu;
  std::thread dongu;
  int port = 0;
  std::atomic<int> istek{0};
};

SahteTlsSunucu::SahteTlsSunucu() : ic_(std::make_unique<TlsSunucuIci>()) {
  auto [sertifika, anahtar] = kendinden_imzali();
  ic_->sertifika = sertifika;
  ic_->anahtar = anahtar;
  ic_->sunucu = std::make_unique<httplib::SSLServer>(sertifika, anahtar);
  ic_->sunucu->Post(".*", [this](const httplib::Request&, httplib::Response& y) {
    ++ic_->istek;
    y.set_content("{}", "application/json");
  });
  ic_->port = ic_->sunucu->bind_to_any_port("127.0.0.1");
  if (ic_->port <= 0) throw std::runtime_error("tls: port");
  ic_->dongu = std::thread([this] { ic_->sunucu->listen_after_bind(); });
  while (!ic_->sunucu->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SahteTlsSunucu::~SahteTlsSunucu() {
  ic_->sunucu->stop();
  if (ic_->dongu.joinable()) ic_->dongu.join();
  ic_->sunucu.reset();
  X509_free(ic_->sertifika);
  EVP_PKEY_free(ic_->anahtar);
}

std::string SahteTlsSunucu::adres() const { return "https://127.0.0.1:" + std::to_string(ic_->port); }
int SahteTlsSunucu::istek_sayisi() const { return ic_->istek; }
