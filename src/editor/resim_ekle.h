// Pictures into the note, from a file chosen in the native dialog or from the clipboard. The UI
// thread only asks; reading, decoding and fitting run on a worker that fills the editor's
// picture job slot `resim_isi`, which the editor frame takes on a later frame. At most one job
// runs per open note.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "editor/editor_durumu.h"

// The content of the "Resim ekle" popup for one frame, at least max(en_az_genislik, 200) wide:
// "Dosyadan resim seç…" (native open dialog, then a file job) and "Panodan yapıştır (Ctrl+V)".
void resim_ekle_menusu_goster(ArayuzBaglami& ui, float en_az_genislik, EditorDurumu& e);

// Starts a picture job from the clipboard. True when a job was started or one runs already. The
// clipboard is read on the worker (the platform's reader must not block the UI thread), so a
// clipboard without a picture is known only there: the job then ends with no picture and no
// toast. `bos_ise_bildir` makes that case show "Panoda resim yok" (the popup's button).
bool panodan_resim_yapistir(EditorDurumu& e, bool bos_ise_bildir = false);

// Starts a picture job for a chosen file (nothing while one runs).
void dosyadan_resim_ekle(EditorDurumu& e, const std::filesystem::path& yol);

// Worker bodies. The file job reads, recognises the format by its content, decodes and fits;
// the clipboard job checks the pixel buffer against the size and fits. Each stores its outcome
// in the slot and asks for a repaint.
void resim_dosyasi_isi(std::filesystem::path yol, YuvaTutamagi<ResimIsiSonucu> yuva);
void pano_resmi_isi(std::vector<uint8_t> pikseller, uint32_t genislik, uint32_t yukseklik,
                    YuvaTutamagi<ResimIsiSonucu> yuva);
