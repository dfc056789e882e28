// The libcurl functions hesap/istek.cpp uses, answered from the script of aktarim.h. Linked as
// objects of the program itself, these definitions come before libcurl's shared library, so
// every easy handle of the program is one of these.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "aktarim.h"

// libcurl declares these two with an enum before the "...", and defines them the same way; clang
// warns about va_start after an enum, which is a plain int on every target this builds for.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

// curl_easy_perform hands the body to the write callback in pieces of at most this many bytes,
// as libcurl does.
constexpr size_t PARCA = CURL_MAX_WRITE_SIZE;

struct Betik {
  std::mutex kilit;
  std::deque<BetikYaniti> yanitlar;
  std::vector<GidenIstek> istekler;
};

Betik& betik() {
  static Betik& b = *new Betik;
  return b;
}

struct SahteKol {
  std::string adres;
  const char* govde = nullptr;
  curl_off_t govde_boyu = -1;
  const curl_slist* basliklar = nullptr;
  curl_write_callback yazici = nullptr;
  void* yazici_verisi = nullptr;
  curl_xferinfo_callback ilerleme = nullptr;
  void* ilerleme_verisi = nullptr;
  bool ilerleme_kapali = true;
  char* hata_tamponu = nullptr;
  long durum = 0;
};

SahteKol* kol(CURL* c) { return static_cast<SahteKol*>(c); }

CURLcode hata_yaz(SahteKol* k, CURLcode kod, const char* metin) {
  if (k->hata_tamponu) {
    std::strncpy(k->hata_tamponu, metin, CURL_ERROR_SIZE - 1);
    k->hata_tamponu[CURL_ERROR_SIZE - 1] = '\0';
  }
  return kod;
}

// The body as the write callback receives it; false when the callback refused a piece.
bool govdeyi_ver(SahteKol* k, const std::string& govde) {
  for (size_t bas = 0; bas < govde.size(); bas += PARCA) {
    size_t boy = std::min(PARCA, govde.size() - bas);
    // libcurl's buffer is writable; the callback may not keep it.
    std::string parca = govde.substr(bas, boy);
    if (!k->yazici || k->yazici(parca.data(), 1, boy, k->yazici_verisi) != boy) return false;
  }
  return true;
}

}  // namespace

void aktarim_betigi_kur(std::vector<BetikYaniti> yanitlar) {
  Betik& b = betik();
  std::lock_guard kilit(b.kilit);
  b.yanitlar.assign(std::make_move_iterator(yanitlar.begin()), std::make_move_iterator(yanitlar.end()));
  b.istekler.clear();
}

std::vector<GidenIstek> aktarim_istekleri() {
  Betik& b = betik();
  std::lock_guard kilit(b.kilit);
  return b.istekler;
}

extern "C" {

CURLcode curl_global_init(long) { return CURLE_OK; }

CURL* curl_easy_init() { return new SahteKol; }

void curl_easy_cleanup(CURL* c) { delete kol(c); }

const char* curl_easy_strerror(CURLcode kod) {
  switch (kod) {
    case CURLE_OK: return "No error";
    case CURLE_OPERATION_TIMEDOUT: return "Timeout was reached";
    case CURLE_COULDNT_CONNECT: return "Couldn't connect to server";
    case CURLE_PARTIAL_FILE: return "Transferred a partial file";
    case CURLE_WRITE_ERROR: return "Failed writing received data to disk/application";
    default: return "Unknown error";
  }
}

CURLcode curl_easy_setopt(CURL* c, CURLoption secenek, ...) {
  SahteKol* k = kol(c);
  va_list args;
  va_start(args, secenek);
  // The option's number says the type of its argument.
  if (secenek < CURLOPTTYPE_OBJECTPOINT) {
    long deger = va_arg(args, long);
    if (secenek == CURLOPT_NOPROGRESS) k->ilerleme_kapali = deger != 0;
  } else if (secenek < CURLOPTTYPE_FUNCTIONPOINT) {
    void* deger = va_arg(args, void*);
    switch (secenek) {
      case CURLOPT_URL: k->adres = static_cast<const char*>(deger); break;
      case CURLOPT_POSTFIELDS: k->govde = static_cast<const char*>(deger); break;
      case CURLOPT_HTTPHEADER: k->basliklar = static_cast<const curl_slist*>(deger); break;
      case CURLOPT_WRITEDATA: k->yazici_verisi = deger; break;
      case CURLOPT_XFERINFODATA: k->ilerleme_verisi = deger; break;
      case CURLOPT_ERRORBUFFER: k->hata_tamponu = static_cast<char*>(deger); break;
      default: break;
    }
  } else if (secenek < CURLOPTTYPE_OFF_T) {
    if (secenek == CURLOPT_WRITEFUNCTION) {
      k->yazici = va_arg(args, curl_write_callback);
    } else if (secenek == CURLOPT_XFERINFOFUNCTION) {
      k->ilerleme = va_arg(args, curl_xferinfo_callback);
    } else {
      (void)va_arg(args, void*);
    }
  } else if (secenek < CURLOPTTYPE_BLOB) {
    curl_off_t deger = va_arg(args, curl_off_t);
    if (secenek == CURLOPT_POSTFIELDSIZE_LARGE) k->govde_boyu = deger;
  }
  va_end(args);
  return CURLE_OK;
}

CURLcode curl_easy_getinfo(CURL* c, CURLINFO bilgi, ...) {
  va_list args;
  va_start(args, bilgi);
  if (bilgi == CURLINFO_RESPONSE_CODE) {
    *va_arg(args, long*) = kol(c)->durum;
  } else if (bilgi == CURLINFO_CONNECT_TIME_T) {
    *va_arg(args, curl_off_t*) = 1;  // connected (in microseconds)
  }
  va_end(args);
  return CURLE_OK;
}

CURLcode curl_easy_perform(CURL* c) {
  SahteKol* k = kol(c);
  GidenIstek istek;
  istek.adres = k->adres;
  if (k->govde) {
    istek.govde = k->govde_boyu < 0 ? std::string(k->govde)
                                    : std::string(k->govde, static_cast<size_t>(k->govde_boyu));
  }
  for (const curl_slist* b = k->basliklar; b; b = b->next) istek.basliklar.emplace_back(b->data);

  BetikYaniti yanit;
  {
    Betik& b = betik();
    std::lock_guard kilit(b.kilit);
    b.istekler.push_back(std::move(istek));
    if (!b.yanitlar.empty()) {
      yanit = std::move(b.yanitlar.front());
      b.yanitlar.pop_front();
    }
  }
  // One look of the progress callback, as libcurl makes about once a second.
  if (!k->ilerleme_kapali && k->ilerleme && k->ilerleme(k->ilerleme_verisi, 0, 0, 0, 0) != 0) {
    return hata_yaz(k, CURLE_ABORTED_BY_CALLBACK, "Callback aborted");
  }
  switch (yanit.tur) {
    case BetikYaniti::Tur::Yok:
      return hata_yaz(k, CURLE_OPERATION_TIMEDOUT, "Operation timed out");
    case BetikYaniti::Tur::Ret:
      return hata_yaz(k, CURLE_COULDNT_CONNECT, "Failed to connect: Connection refused");
    case BetikYaniti::Tur::Yanit:
    case BetikYaniti::Tur::Kesik:
      break;
  }
  k->durum = yanit.durum;
  if (!govdeyi_ver(k, yanit.govde)) return hata_yaz(k, CURLE_WRITE_ERROR, "Failure writing output");
  if (yanit.tur == BetikYaniti::Tur::Kesik) {
    return hata_yaz(k, CURLE_PARTIAL_FILE, "transfer closed with outstanding read data remaining");
  }
  return CURLE_OK;
}

curl_slist* curl_slist_append(curl_slist* liste, const char* metin) {
  auto* yeni = static_cast<curl_slist*>(std::malloc(sizeof(curl_slist)));
  if (!yeni) return nullptr;
  yeni->data = strdup(metin);
  yeni->next = nullptr;
  if (!yeni->data) {
    std::free(yeni);
    return nullptr;
  }
  if (!liste) return yeni;
  curl_slist* son = liste;
  while (son->next) son = son->next;
  son->next = yeni;
  return liste;
}

void curl_slist_free_all(curl_slist* liste) {
  while (liste) {
    curl_slist* sonraki = liste->next;
    std::free(liste->data);
    std::free(liste);
    liste = sonraki;
  }
}

}  // extern "C"
