// UI commands: a widget never carries out a screen change or an account action itself; it
// appends a Komut to the frame's list, and the frame update carries the list out in push order
// after the whole frame has been drawn. Only the main thread touches the list.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "sifre/oda_anahtari.h"

namespace komut {

struct NotAc { std::string not_kimligi; };        // open that note in the editor
struct ListeyeDon {};                              // close the editor, show the list
struct OturumAc {};                                // start the Google sign-in
struct OturumKapat {};                             // sign out
struct HesapSil {};                                // delete the account at the server
struct SimdiEsitle {};                             // start a sync now
struct KatilmaPenceresi { std::string baglanti; }; // the join dialog with this link text
struct OdayaKatil { OdaAnahtari anahtar; };        // open the room's note, creating it if needed
struct AyarlarPenceresi {};                        // open the settings dialog
struct EsitlemePenceresi {};                       // open the sync password dialog
struct SifreDegistirmePenceresi {};                // open the change-password dialog
struct AnahtarDeposunuAc {};                       // ask the locked key store to unlock

}  // namespace komut

using Komut = std::variant<komut::NotAc, komut::ListeyeDon, komut::OturumAc, komut::OturumKapat,
                           komut::HesapSil, komut::SimdiEsitle, komut::KatilmaPenceresi,
                           komut::OdayaKatil, komut::AyarlarPenceresi, komut::EsitlemePenceresi,
                           komut::SifreDegistirmePenceresi, komut::AnahtarDeposunuAc>;

// Created empty at the start of each frame; widgets only append (push_back) to it.
using Komutlar = std::vector<Komut>;
