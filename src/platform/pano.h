// The clipboard: text goes out through SDL; pictures come in through the X11 CLIPBOARD selection.
// Nothing else is read from the clipboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Main thread: puts UTF-8 text on the clipboard. False when SDL refused it.
bool pano_metni_koy(const std::string& metin);

// Main thread, when the program ends and before its window goes: when this program owns the
// CLIPBOARD selection and a clipboard manager runs (an owner of CLIPBOARD_MANAGER), asks it to
// save the clipboard (the SAVE_TARGETS conversion of the freedesktop clipboard-manager
// convention) and answers its requests for the data meanwhile, for up to `zaman_asimi`. Without a
// manager, without X11 or without the ownership nothing is done. True when the manager said it
// saved the clipboard.
bool panoyu_yoneticiye_birak(
    std::chrono::milliseconds zaman_asimi = std::chrono::milliseconds(2000));

enum class PanoBicimi : uint8_t { PNG, BMP };

struct PanoResmi {
  PanoBicimi bicim = PanoBicimi::PNG;
  std::vector<uint8_t> veri;  // the file bytes as the owner sent them (a BMP with its file header)
  // The owner offered a picture but its transfer outgrew PANO_EN_BUYUK_BAYT; veri is then empty.
  // Told apart from "no picture" so that the user hears the picture is too large.
  bool cok_buyuk = false;
};

// A transfer larger than this is refused: the largest picture the decoders accept (512 MiB of
// 32-bit pixels, as an uncompressed bitmap) with room for its headers.
inline constexpr size_t PANO_EN_BUYUK_BAYT = (size_t{512} << 20) + (size_t{1} << 20);

// Asks the CLIPBOARD owner for its TARGETS, then for image/png when offered, else image/bmp,
// following INCR transfers. Opens its own X connection and blocks for up to `zaman_asimi` per
// step, so call it from a worker thread: when this program's own window owns the clipboard (after
// copying text), only the main thread could answer. None when there is no display, no owner, no
// picture format or a timeout; an oversize transfer gives an empty picture marked cok_buyuk.
// `en_cok_bayt` is the transfer limit (tests lower it).
std::optional<PanoResmi> pano_resmi_oku(
    std::chrono::milliseconds zaman_asimi = std::chrono::milliseconds(2000),
    size_t en_cok_bayt = PANO_EN_BUYUK_BAYT);
