// The read-modify-write of the keyring record that the password change, the favourites and a
// set-up finishing an earlier attempt share. Internal to the account layer.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "hesap/istek.h"
#include "model/bayt.h"
#include "model/sonuc.h"

// The vault and the content as written.
struct YazilanAnahtarlik {
  nlohmann::json kasa;
  nlohmann::json icerik;
};

// Reads the record, opens its content with `ana`, lets `degistir` change the vault and the
// content, and writes both with the version read; a write refused with 409 is made again on a
// fresh read, ANAHTARLIK_YAZMA_DENEMESI times in all. A write whose outcome is unknown
// (yazma_sonucu_belirsiz_mi) is read back: the record holding what was written is success;
// another version is another computer's write, and the change is made again on it. The version
// read, unchanged, may only mean that the backend has not stored the write yet, so it tells no
// more than a read-back that got no answer: `belirsiz_metni`, or the write's own error when that
// is empty.
Sonuc<YazilanAnahtarlik> anahtarligi_guncelle(
    Depo& depo, const Anahtar& ana,
    const std::function<void(nlohmann::json& kasa, nlohmann::json& icerik)>& degistir,
    std::string_view belirsiz_metni);

// True when a failed "anahtarlik_yaz" may have been stored all the same: no reply came, or a
// server error (a gateway's 502 or 504 may come before the backend finishes the write). A 4xx
// refusal (409 included), a 401, no token or a refused test address stored nothing.
bool yazma_sonucu_belirsiz_mi(const Sonuc<ApiYaniti>& yazma);
