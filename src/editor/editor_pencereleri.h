// The editor's four dialogs: the text window, the rename dialog, the reminder dialog and the
// sharing window. Each is open while its state is present in EditorDurumu; this shows the open
// ones once per frame and applies what they answer to the note's entry, the document and the
// save state.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"

// The question "Not kaydedilemedi" asked while leaving the note waits and its last save failed:
// the first line, followed by the system's message, and the line below it.
inline constexpr const char* KAYDEDILEMEDI_YAZISI = "Son değişiklikler kaydedilemedi: ";
inline constexpr const char* KAYDEDILEMEDI_ACIKLAMASI =
    "Not açık kalıyor ve kayıt birkaç saniyede bir yeniden deneniyor; kaydedilince not "
    "kapanır. Kaydetmeden çıkarsanız son kayıttan sonraki değişiklikler kaybolur.";

// Shows, in this order, the question of a failed save while leaving the note ("Yeniden dene"
// tries again now, "Kaydetmeden çık" leaves without saving, "Notta kal", Escape or a click
// outside keep the note open and give up leaving), the text window, the rename dialog, the
// reminder dialog and the sharing window, and applies their answers.
void editor_pencerelerini_goster(EditorDurumu& e, ArayuzBaglami& ui, const std::shared_ptr<Depo>& depo,
                                 Komutlar& komutlar);

// Applies a confirmed text T of the text window `p`. A new text is added when T has anything but
// white space, with T's trailing white space dropped, at (konum.x, konum.y - 0.6 s) with size s of
// the width step and the canvas colour. An edit of an item that exists and is not deleted sets its
// text to T without trailing white space (no action when that is its text already) or deletes it
// when T is blank. Each change is one undoable action.
void yazi_sonucunu_uygula(EditorDurumu& e, const YaziPenceresi& p, const std::string& metin);

// Changes the note's entry in "notlar.json" with `degisim`; the editor's copy becomes the entry
// as written, and stays as it was when no entry has the note's id or the index could not be
// written (which says "Kaydedilemedi: {}" with the reason). True when the entry was written.
bool not_kaydini_degistir(EditorDurumu& e, Depo& depo,
                          const std::function<void(NotKaydi&)>& degisim);

// Marks the whole document for sending: every item id (deleted ones too) into the dirty set, and
// `seq` 0.
void tum_ogeleri_kirlet(EditorDurumu& e);

// The answer of the sharing window for its state `durum` (taken out of the record), applied:
// the state is put back, replaced by a fresh one, or dropped.
void paylasim_sonucunu_uygula(EditorDurumu& e, const std::shared_ptr<Depo>& depo, PaylasimDurumu durum,
                              PaylasimSonucu sonuc);
