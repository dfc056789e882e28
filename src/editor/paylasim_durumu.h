// The sharing window's state and answer as the editor holds them. The window itself comes with
// sharing; the functions that open and show it are in sonraki_parcalar.h.
#pragma once

#include <string>
#include <variant>

// The sharing window's state. Opaque to the editor, which holds it while the window is open and
// keeps, replaces or drops it by the window's answer; its fields come with the sharing window.
struct PaylasimDurumu {};

// One frame of the sharing window. Share modes are one-letter texts: "b" anyone with the link,
// "h" invited Google accounts only; any other text is carried unchanged.
namespace paylasim {
struct Surer {};                           // stays open
struct Kapandi {};                         // closed, also when dismissed
struct Paylas { std::string mod; };        // share the note (a new room when it has none)
struct ModDegistir { std::string mod; };   // change the share mode only
struct Birak {};                           // stop sharing
}  // namespace paylasim

using PaylasimSonucu = std::variant<paylasim::Surer, paylasim::Kapandi, paylasim::Paylas,
                                    paylasim::ModDegistir, paylasim::Birak>;
