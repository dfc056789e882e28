// The command line: the only argument that means anything is one that holds a shared-note link.
#pragma once

#include <optional>
#include <span>
#include <string>

// The first argument (the program's own path already left out) in which oda_baglantisi_bul finds
// a link, whole and unchanged; the key material found is not kept. Arguments that are not valid
// UTF-8 (Linux hands over bytes, not text) are skipped. None when no argument holds a link.
std::optional<std::string> baglanti_argumani_bul(std::span<const std::string> argumanlar);
