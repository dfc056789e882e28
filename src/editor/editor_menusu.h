// The editor menu (the header's menu button opens it as a popup): paper, fit view, PNG export,
// rename and, while no account is signed in, the Google sign-in.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "pencereler/zemin_adlari.h"

// The menu's content for one frame, at least max(en_az_genislik, 230) wide. A clicked entry
// does its work and closes the popup.
void editor_menusu_goster(ArayuzBaglami& ui, float en_az_genislik, EditorDurumu& e, Depo& depo,
                          Komutlar& komutlar);

// The proposed PNG file name for a title: letters and digits of any script, spaces, "_" and "-"
// kept, trimmed, the first 40 characters, "not" when nothing is left, then ".png".
std::string png_dosya_adi_oner(std::string_view baslik);

// The export: copies the note's items, asks for a path in the native save dialog, then renders
// them at 2400 pixels on the light paper and writes the PNG there on a worker thread
// (EditorServisleri::is_baslat), so a note of many strokes or large pictures does not hold the
// window; the worker's toast says how it ended: "Kaydedildi: {}" or "Kaydedilemedi: {}". A note
// with nothing to draw gives "Not boş" and no dialog. Nothing while an export runs
// (`disa_aktarim`): the menu shows the entry disabled then.
void png_olarak_kaydet(EditorDurumu& e);
