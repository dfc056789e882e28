// Reminders that fall due while the program runs: the check every 10 s, which advances or ends
// the first due reminder and asks for the user's attention, and the alert window that names the
// note and offers to open it.
#pragma once

#include <chrono>
#include <cstdint>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/not_kaydi.h"
#include "editor/editor_durumu.h"
#include "uygulama/uygulama.h"

inline constexpr std::chrono::seconds HATIRLATMA_ARALIGI{10};

// The reminder time after the one that fell due at `kayit.hatirlatma`: 0 for a reminder without
// repeat, else the first occurrence of the day or week that lies after `t` (ms since 1970);
// missed occurrences are skipped.
int64_t sonraki_hatirlatma(const NotKaydi& kayit, int64_t t);

// The due check at monotonic `simdi`: the first entry of "notlar.json" in file order with
// 1 <= hatirlatma <= now is advanced (or its reminder removed), the editor's copy of its own
// entry is refreshed, the list is reloaded, `ui` is asked for attention and the alert shows the
// entry as it was due. The wall clock is the store's. An index found unreadable while the list
// shows notes makes the list reload.
void hatirlatma_denetle(Uygulama& app, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi);

// The alert window for this frame, while `hatirlatma_uyarisi` is present; either button closes
// it.
void hatirlatma_uyarisi_goster(Uygulama& app, Komutlar& komutlar);

// The alert's body: the note's title as a heading, the due time, then the buttons.
void hatirlatma_uyarisi_ciz(const NotKaydi& kayit, const EditorDurumu* editor, Komutlar& komutlar,
                            bool& acik);
// "Notu aç" (open the note; with another note open, back to the list first) and "Kapat".
void hatirlatma_uyarisi_dugmeleri_ciz(const NotKaydi& kayit, const EditorDurumu* editor,
                                      Komutlar& komutlar, bool& acik);

// What "Notu aç" pushes for the entry while `editor` is open (null: none).
void notu_ac_komutlari(const NotKaydi& kayit, const EditorDurumu* editor, Komutlar& komutlar);
