// The read-modify-write of the keyring record that the password change, the favourites and a
// set-up finishing an earlier attempt share. Internal to the account layer.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "model/bayt.h"
#include "model/sonuc.h"

// The vault and the content as written.
struct YazilanAnahtarlik {
  nlohmann::json kasa;
  nlohmann::json icerik;
};

// Reads the record, opens its content with `ana`, lets `degistir` change the vault and the
// content, and writes both with the version read; a write refused with 409 is made again on a
// fresh read, ANAHTARLIK_YAZMA_DENEMESI times in all. A write whose outcome is unknown (no reply,
// or a status other than 2xx and 409, which a gateway may give after the write landed) is read
// back: the record holding what was written is success; the version read, unchanged, is the
// write's own error (nothing changed); another version is another computer's write, and the
// change is made again on it. When the read-back gets no answer either: `belirsiz_metni`, or the
// write's own error when that is empty.
Sonuc<YazilanAnahtarlik> anahtarligi_guncelle(
    Depo& depo, const Anahtar& ana,
    const std::function<void(nlohmann::json& kasa, nlohmann::json& icerik)>& degistir,
    std::string_view belirsiz_metni);
