// The editor's header band: back button, the note's title with a status line (reminder, or sync
// and collaboration state), and on the right the menu, sharing and reminder buttons, the theme
// switch and the faces of the people in the note's room. It only reads the editor state, opens
// dialogs by setting their state, and pushes commands.
#pragma once

#include <memory>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "belge/belge.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "editor/editor_durumu.h"
#include "arayuz/tema.h"

// The rectangle a part of the header lays its row out in (screen points); widgets are centred
// vertically in it.
struct BaslikAlani {
  ImVec2 min, max;
};

// The content of the header panel: one row over the panel's whole content region.
void baslik_paneli_goster(ArayuzBaglami& ui, Komutlar& komutlar, EditorDurumu& e, const std::shared_ptr<Depo>& depo,
                          Tema& tema);

// Left to right: back button (pushes ListeyeDon), the title block (a click opens the rename
// dialog), then baslik_dugmeleri_goster in the rest of `alan`.
void editor_basligi_goster(ArayuzBaglami& ui, Komutlar& komutlar, EditorDurumu& e, const std::shared_ptr<Depo>& depo,
                           Tema& tema, BaslikAlani alan);

// The header while the note is still loading: the back button and the title only, as nothing
// that acts on the note may run before its document is there.
void yukleme_basligi_goster(Komutlar& komutlar, const EditorDurumu& e, BaslikAlani alan);

inline constexpr float BASLIK_YAZI_BOYUTU = 15;

// The title block's content at the cursor: 2 points of space with a status line (10 without),
// the title at size 15, then the status in the weak text colour. Both are drawn as plain text on
// one line `genislik` points wide, cut with "…" when longer (satira_sigdir).
void not_basligi_goster(const std::optional<std::string>& durum, std::string_view baslik,
                        float genislik);

// Right to left from the right edge of `alan`: menu (editor menu popup), sharing, reminder,
// theme switch, and the faces of up to four people reported in the last minute.
void baslik_dugmeleri_goster(ArayuzBaglami& ui, EditorDurumu& e, const std::shared_ptr<Depo>& depo, Komutlar& komutlar,
                             Tema& tema, BaslikAlani alan);

// The header's status line for the note's entry and the collaboration summary, or none.
std::optional<std::string> baslik_durum_metni(const NotKaydi& kayit,
                                              const std::optional<OrtakOzeti>& ozet);

// A note with a room whose entry has a share mode, or whose room was made by someone else.
bool not_paylasimda_mi(const NotKaydi& kayit);

// The remote cursors reported less than 60 s before `simdi` (ms since 1970), at most four, in
// the map's order. The caller holds the document lock.
std::vector<UzakImlec> taze_imlecler(const Belge& belge, int64_t simdi);

// The first character of `ad`, upper-cased without regard to the locale ("şule" -> "Ş"); empty
// for an empty name or one that does not start with well-formed UTF-8.
std::string bas_harf(std::string_view ad);
