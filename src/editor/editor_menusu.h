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

// The export, UI thread from start to end: renders the note's items at 2400 pixels on the light
// paper, asks for a path in the native save dialog and writes the PNG there. Toasts: "Not boş"
// (and no dialog), "Kaydedildi: {}" or "Kaydedilemedi: {}".
void png_olarak_kaydet(EditorDurumu& e);
