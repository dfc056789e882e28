// The note reading the token reader replaced, kept as the oracle of the tests and the fuzz
// harness: the whole text through the JSON gate (json_metni_ayristir) into a tree, then every
// element of "ogeler" through oge_json_oku.
#pragma once

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "belge/belge.h"
#include "model/json_metni.h"
#include "model/metin.h"

inline std::optional<Belge> agactan_oku(std::string_view metin) {
  using nlohmann::json;
  const std::optional<json> j = json_metni_ayristir(metin);
  if (!j || !j->is_object()) return std::nullopt;
  Belge b;
  if (const json* ogeler = json_alani(*j, "ogeler"); ogeler && ogeler->is_array()) {
    for (const json& e : *ogeler) {
      std::optional<Oge> o = oge_json_oku(e);
      if (o) b.ogeler.insert_or_assign(o->kimlik, std::move(*o));
    }
  }
  b.seq = int64_oku(json_alani(*j, "seq")).value_or(0);
  if (const json* kirli = json_alani(*j, "kirli"); kirli && kirli->is_array()) {
    for (const json& e : *kirli) {
      if (e.is_string() && b.ogeler.count(e.get<std::string>())) b.kirli.insert(e.get<std::string>());
    }
  }
  return b;
}

inline bool ayni_bitler(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Empty when the items are the same in every field, floats bit for bit; else what differs.
inline std::string oge_farki(const Oge& a, const Oge& b) {
  std::ostringstream f;
  if (a.kimlik != b.kimlik) f << " kimlik";
  if (a.tur != b.tur) f << " tur";
  if (a.yazi != b.yazi) f << " yazi";
  if (*a.gorsel != *b.gorsel) f << " gorsel";
  if (a.renk != b.renk) f << " renk";
  if (!ayni_bitler(a.kalinlik, b.kalinlik)) f << " kalinlik";
  if (a.surum != b.surum || a.kura != b.kura) f << " surum/kura";
  if (!ayni_bitler(a.aci, b.aci)) f << " aci";
  if (a.silindi != b.silindi) f << " silindi";
  const std::vector<float>& p = *a.noktalar;
  const std::vector<float>& q = *b.noktalar;
  if (p.size() != q.size() || (!p.empty() && std::memcmp(p.data(), q.data(), p.size() * 4) != 0)) {
    f << " noktalar";
  }
  return f.str();
}

// Empty when both are damaged or both are the same document (items, kirli, seq); else what differs.
inline std::string belge_farki(const std::optional<Belge>& a, const std::optional<Belge>& b) {
  if (!a || !b) return a.has_value() == b.has_value() ? "" : a ? "yalniz agac okudu" : "yalniz akis okudu";
  std::ostringstream f;
  if (a->seq != b->seq) f << "seq " << a->seq << " / " << b->seq << "; ";
  if (a->kirli != b->kirli) f << "kirli; ";
  if (a->ogeler.size() != b->ogeler.size()) {
    f << "oge sayisi " << a->ogeler.size() << " / " << b->ogeler.size() << "; ";
  } else {
    for (auto i = a->ogeler.begin(), j = b->ogeler.begin(); i != a->ogeler.end(); ++i, ++j) {
      const std::string d = i->first != j->first ? " anahtar" : oge_farki(i->second, j->second);
      if (!d.empty()) f << i->first << ":" << d << "; ";
    }
  }
  return f.str();
}

