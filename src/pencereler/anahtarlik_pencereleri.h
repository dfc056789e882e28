// The contents of the three keyring windows: the sync password window (create the keyring, open
// it with the password, or with the recovery code), the recovery-code window that shows a new
// code once, and the change-password window. The dialog host owns their state and the flags:
// `kur` (create mode), `calisiyor` (a job runs), `gonder` (submit asked for in this frame) and
// `acik` (cleared to close). Each body ends with its row of buttons. Characters are counted as
// Unicode scalar values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/arayuz_baglami.h"

// The longest password and recovery code a field keeps.
inline constexpr size_t SIFRE_EN_COK_KARAKTER = 200;
inline constexpr size_t KURTARMA_KODU_EN_COK_KARAKTER = 40;

// `kip` of the sync password window.
inline constexpr uint8_t KIP_SIFRE = 0;
inline constexpr uint8_t KIP_KURTARMA = 1;

// The caption `baslik`, then a masked single-line field as wide as the space, bound to `metin`
// and cut to SIFRE_EN_COK_KARAKTER after drawing. True when the field lost the keyboard focus in
// this frame. The field's ImGui label (and its name in the test record) is "##" + `baslik`.
bool sifre_alani_ciz(std::string& metin, const char* baslik);

// Body of "esitleme": the create explanation, the recovery-code field (`kip` 1), the password
// fields by mode, the error line, the link "Şifremi unuttum" (open mode) or the way back
// "Şifremi hatırladım" (recovery mode), then the buttons. Enter that leaves a field sets
// `gonder` when every field of the mode holds text. While any field holds text, a click outside
// the window is ignored (it would close the window and lose the text). In the open mode a
// non-empty `sifre_tekrar` means that the create mode just ended (another set-up's keyring was
// found): both password fields are emptied.
void esitleme_sifresi_formu_ciz(ArayuzBaglami& ui, bool kur, std::string& sifre,
                                std::string& sifre_tekrar, std::string& kurtarma_kodu,
                                uint8_t& kip, std::optional<std::string>& hata, bool& gonder,
                                bool calisiyor, bool& acik);

// "Oluştur" / "Aç" ("Bekleyin…" while `calisiyor`) sets `gonder`; "Vazgeç" clears `acik`. Both
// are disabled while `calisiyor`, and a line above them then says what the job waits for (by
// `kur` and `kurtarma`, the recovery mode) and that the window cannot be closed meanwhile.
void esitleme_sifresi_dugmeleri_ciz(bool calisiyor, bool kur, bool& gonder, bool& acik,
                                    bool kurtarma = false);

// Body of "kurtarma": the warning and `kod` in the monospace face, then the buttons. True when
// "Kaydettim" was clicked in this frame (the host then starts the first full sync). `belirsiz`:
// the set-up's outcome is unknown (it may have completed on the server), and the warning says so.
bool kurtarma_kodu_metni_ciz(ArayuzBaglami& ui, const std::string& kod, bool& acik,
                             bool belirsiz = false);

// "Kopyala" puts `kod` on the clipboard as shown and says "Kopyalandı" in the status toast;
// "Kaydettim" clears `acik` and returns true.
bool kurtarma_kodu_dugmeleri_ciz(const std::string& kod, bool& acik);

// Body of "kurtarma" at the user's sign-out, for the recovery codes of keyring set-ups kept on
// this computer for the account (never seen: their set-up's reply was lost). While `okunuyor`,
// only that they are being read and "Vazgeç". Then the warning that signing out deletes them here,
// each code in the monospace face, "Kopyala" (every code, one per line) and "Kaydettim"; when one
// of them cannot be read now (`okunamadi`) a line says so, and without any code the confirmation
// is "Yine de oturumu kapat". "Vazgeç" clears `acik`. True when the confirmation was clicked in
// this frame: the host then signs out.
bool cikis_kodlari_metni_ciz(ArayuzBaglami& ui, const std::vector<std::string>& kodlar,
                             bool okunamadi, bool okunuyor, bool& acik);

// Body of "sifre-degistir": the two new-password fields, the error line, then the buttons. Enter
// that leaves a field sets `gonder` when both hold text; while either holds text, a click outside
// the window is ignored.
void sifre_degistirme_formu_ciz(ArayuzBaglami& ui, std::string& yeni, std::string& yeni_tekrar,
                                std::optional<std::string>& hata, bool& gonder, bool calisiyor,
                                bool& acik);

// "Değiştir" ("Bekleyin…" while `calisiyor`) sets `gonder`; "Vazgeç" clears `acik`; both
// disabled while `calisiyor`, under the line saying that the new password is being saved.
void sifre_degistirme_dugmeleri_ciz(bool calisiyor, bool& gonder, bool& acik);
