// A sorted container of a document (its items by id, its dirty set) that notes which keys changed,
// so that one reader can keep a copy of it up to date by copying only those.
//
// Reading looks like the std::map or std::set underneath (const iterators only). Every write goes
// through a member below that notes the key it touched: nothing outside can change an element
// unnoticed. The notes are kept only for the reader that last took a copy (see kopyaya_aktar);
// while there is none, nothing is noted. Copying or moving the container, or assigning to it,
// forgets that reader, so it copies everything again: a new document is never taken for the old.
//
// Like the rest of a Belge, it has no lock: the caller holds the document's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A reader's progress in copying one container.
struct KopyaIzi {
  bool taraniyor = false;           // a copy of every element is under way
  std::optional<std::string> son;   // the last key that copy has reached
};

// With `Olcu` (a function object taking an element's value and giving a size), the container also
// keeps the sum of the sizes of its elements, so that reading it costs the writes since, not the
// elements held.
template <class Kap, class Olcu = void>
class IzlenenKap {
 public:
  using key_type = typename Kap::key_type;
  using value_type = typename Kap::value_type;
  using size_type = typename Kap::size_type;
  using const_iterator = typename Kap::const_iterator;
  using iterator = const_iterator;
  using const_reverse_iterator = typename Kap::const_reverse_iterator;
  using reverse_iterator = const_reverse_iterator;

  IzlenenKap() = default;
  IzlenenKap(std::initializer_list<value_type> l) : kap_(l) {
    for (const value_type& v : kap_) olcu_ekle(v);
  }
  IzlenenKap(const IzlenenKap& o)
      : kap_(o.kap_), olcu_toplami_(o.olcu_toplami_), olculecekler_(o.olculecekler_) {}
  IzlenenKap(IzlenenKap&& o) noexcept
      : kap_(std::move(o.kap_)), olcu_toplami_(o.olcu_toplami_),
        olculecekler_(std::move(o.olculecekler_)) {
    o.unut();
    o.gunlugu_kes();
    o.olculeri_sifirla();
  }
  IzlenenKap& operator=(const IzlenenKap& o) {
    if (this != &o) {
      kap_ = o.kap_;
      olcu_toplami_ = o.olcu_toplami_;
      olculecekler_ = o.olculecekler_;
      unut();
      gunlugu_kes();
    }
    return *this;
  }
  IzlenenKap& operator=(IzlenenKap&& o) noexcept {
    if (this != &o) {
      kap_ = std::move(o.kap_);
      olcu_toplami_ = o.olcu_toplami_;
      olculecekler_ = std::move(o.olculecekler_);
      unut();
      o.unut();
      gunlugu_kes();
      o.gunlugu_kes();
      o.olculeri_sifirla();
    }
    return *this;
  }

  // [BOLUM] reading
  const Kap& kap() const { return kap_; }
  const_iterator begin() const { return kap_.begin(); }
  const_iterator end() const { return kap_.end(); }
  const_reverse_iterator rbegin() const { return kap_.rbegin(); }
  const_reverse_iterator rend() const { return kap_.rend(); }
  bool empty() const { return kap_.empty(); }
  size_type size() const { return kap_.size(); }
  const_iterator find(const key_type& k) const { return kap_.find(k); }
  size_type count(const key_type& k) const { return kap_.count(k); }
  bool contains(const key_type& k) const { return kap_.contains(k); }
  const_iterator lower_bound(const key_type& k) const { return kap_.lower_bound(k); }
  const_iterator upper_bound(const key_type& k) const { return kap_.upper_bound(k); }
  const auto& at(const key_type& k) const { return kap_.at(k); }
  friend bool operator==(const IzlenenKap& a, const IzlenenKap& b) { return a.kap_ == b.kap_; }
  friend bool operator==(const IzlenenKap& a, const Kap& b) { return a.kap_ == b; }

  // [BOLUM] writing: each notes the key it touches
  template <class D>
  std::pair<const_iterator, bool> insert_or_assign(const key_type& k, D&& deger) {
    not_al(k);
    olcu_cikar(k);
    auto r = kap_.insert_or_assign(k, std::forward<D>(deger));
    olcu_ekle(*r.first);
    return r;
  }
  // With `ipucu` where the element is or goes, in constant time.
  template <class D>
  const_iterator insert_or_assign(const_iterator ipucu, const key_type& k, D&& deger) {
    not_al(k);
    olcu_cikar(k);
    auto it = kap_.insert_or_assign(ipucu, k, std::forward<D>(deger));
    olcu_ekle(*it);
    return it;
  }
  template <class... A>
  std::pair<const_iterator, bool> emplace(A&&... a) {
    auto r = kap_.emplace(std::forward<A>(a)...);
    if (r.second) {
      not_al(anahtar(*r.first));
      olcu_ekle(*r.first);
    }
    return r;
  }
  template <class... A>
  const_iterator emplace_hint(const_iterator ipucu, A&&... a) {
    const size_type once = kap_.size();
    auto it = kap_.emplace_hint(ipucu, std::forward<A>(a)...);
    if (kap_.size() != once) {
      not_al(anahtar(*it));
      olcu_ekle(*it);
    }
    return it;
  }
  std::pair<const_iterator, bool> insert(const value_type& v) { return emplace(v); }
  std::pair<const_iterator, bool> insert(value_type&& v) { return emplace(std::move(v)); }
  size_type erase(const key_type& k) {
    not_al(k);
    olcu_cikar(k);
    return kap_.erase(k);
  }
  const_iterator erase(const_iterator it) {
    not_al(anahtar(*it));
    olcu_cikar(anahtar(*it));
    return kap_.erase(it);
  }
  void clear() {
    hepsini_not_al();
    olculeri_sifirla();
    kap_.clear();
  }
  // The element under `k` for writing (std::out_of_range when there is none), noting `k`: the
  // caller writes through it before it lets the document's lock go.
  auto& yazilacak(const key_type& k)
    requires(!std::is_same_v<Kap, std::set<key_type>>)
  {
    auto& deger = kap_.at(k);
    not_al(k);
    // Written after this returns: measured again when the sum is next read.
    if constexpr (!std::is_void_v<Olcu>) {
      olcu_cikar(k);
      olculecekler_.insert(k);
    }
    return deger;
  }
  // Empties the container and gives what it held.
  Kap bosalt() {
    hepsini_not_al();
    olculeri_sifirla();
    return std::exchange(kap_, Kap{});
  }
  // The sum of Olcu over the elements held.
  size_t olcu_toplami() const
    requires(!std::is_void_v<Olcu>)
  {
    for (const key_type& k : olculecekler_) {
      const auto it = kap_.find(k);
      if (it != kap_.end()) olcu_toplami_ += Olcu{}(it->second);
    }
    olculecekler_.clear();
    return olcu_toplami_;
  }

  // [BOLUM] the write log: any number of readers that look often find what changed since
  // Writes counted since the container was made; a whole-container write (an assignment, a move,
  // clear, bosalt) counts as more than the log holds.
  uint64_t yazim_sayisi() const { return yazim_sayisi_; }
  // The keys written after the first `sayi` writes, oldest first, a key as often as it was
  // written; none when the log no longer holds them all (more than YAZIM_GUNLUGU_BOYU since).
  std::optional<std::vector<key_type>> yazilanlar(uint64_t sayi) const {
    if (sayi > yazim_sayisi_ || yazim_sayisi_ - sayi > gunluk_.size()) return std::nullopt;
    return std::vector<key_type>(gunluk_.end() - std::ptrdiff_t(yazim_sayisi_ - sayi),
                                 gunluk_.end());
  }
  static constexpr size_t YAZIM_GUNLUGU_BOYU = 1024;

  // [BOLUM] the reader's copy
  // Brings `kopya` closer to this container for the reader `okuyucu` (any nonzero number no other
  // reader uses), copying at most `butce` elements, and gives how many it copied. A reader this
  // container does not know (a first copy, another reader since, or a new document) gets every
  // element again, in key order and over as many calls as the budget needs, starting from an
  // empty `kopya`: what it held moves into `eski`, to be freed by the caller without the lock.
  // Keys changed meanwhile are copied afterwards. The copy equals this container once
  // guncel_mi says so, and stays equal until the next write here.
  size_t kopyaya_aktar(IzlenenKap& kopya, uint64_t okuyucu, KopyaIzi& iz, size_t butce, Kap& eski) {
    if (okuyucu_ != okuyucu) {
      okuyucu_ = okuyucu;
      degisenler_.clear();
      eski = kopya.bosalt();
      iz = KopyaIzi{true, std::nullopt};
    }
    size_t aktarilan = iz.taraniyor ? tara(kopya, iz, butce) : 0;
    while (!iz.taraniyor && !degisenler_.empty() && aktarilan < butce) {
      const auto dugum = degisenler_.extract(degisenler_.begin());
      const auto it = kap_.find(dugum.value());
      if (it == kap_.end()) {
        kopya.erase(dugum.value());
      } else if constexpr (std::is_same_v<Kap, std::set<key_type>>) {
        kopya.insert(*it);
      } else {
        kopya.insert_or_assign(it->first, it->second);
      }
      ++aktarilan;
    }
    return aktarilan;
  }
  // The notes are kept for `okuyucu`.
  bool okuyucusu_mu(uint64_t okuyucu) const { return okuyucu_ == okuyucu; }
  bool guncel_mi(uint64_t okuyucu, const KopyaIzi& iz) const {
    return okuyucu_ == okuyucu && !iz.taraniyor && degisenler_.empty();
  }

 private:
  static const std::string& anahtar(const value_type& v) {
    if constexpr (std::is_same_v<Kap, std::set<key_type>>) {
      return v;
    } else {
      return v.first;
    }
  }
  void not_al(const key_type& k) {
    if (okuyucu_) degisenler_.insert(k);
    if (gunluk_.size() == YAZIM_GUNLUGU_BOYU) gunluk_.pop_front();
    gunluk_.push_back(k);
    ++yazim_sayisi_;
  }
  void gunlugu_kes() {
    gunluk_.clear();
    yazim_sayisi_ += YAZIM_GUNLUGU_BOYU + 1;
  }
  void hepsini_not_al() {
    gunlugu_kes();
    if (!okuyucu_) return;
    for (const value_type& v : kap_) degisenler_.insert(anahtar(v));
  }
  void olcu_ekle(const value_type& v) {
    if constexpr (!std::is_void_v<Olcu>) olcu_toplami_ += Olcu{}(v.second);
  }
  // Takes the element under `k`, if any, out of the sum (one written through yazilacak was
  // taken out then).
  void olcu_cikar(const key_type& k) {
    if constexpr (!std::is_void_v<Olcu>) {
      if (olculecekler_.erase(k) > 0) return;
      const auto it = kap_.find(k);
      if (it != kap_.end()) olcu_toplami_ -= Olcu{}(it->second);
    }
  }
  void olculeri_sifirla() {
    olcu_toplami_ = 0;
    olculecekler_.clear();
  }
  void unut() {
    okuyucu_ = 0;
    degisenler_.clear();
  }
  // The next elements of the copy of every element; keys written behind it are noted meanwhile.
  size_t tara(IzlenenKap& kopya, KopyaIzi& iz, size_t butce) {
    auto it = iz.son ? kap_.upper_bound(*iz.son) : kap_.begin();
    size_t aktarilan = 0;
    for (; it != kap_.end() && aktarilan < butce; ++it, ++aktarilan) {
      kopya.emplace_hint(kopya.end(), *it);
    }
    if (it == kap_.end()) {
      iz = KopyaIzi{};
    } else if (aktarilan > 0) {
      iz.son = anahtar(*std::prev(it));
    }
    return aktarilan;
  }

  Kap kap_;
  uint64_t okuyucu_ = 0;               // the reader the notes are kept for; 0: none
  std::set<key_type> degisenler_;      // keys written since that reader's last copy
  std::deque<key_type> gunluk_;        // the last keys written, at most YAZIM_GUNLUGU_BOYU
  uint64_t yazim_sayisi_ = 0;          // writes since the container was made
  mutable size_t olcu_toplami_ = 0;    // with Olcu: the sum over the elements not below
  mutable std::set<key_type> olculecekler_;  // written through yazilacak, not measured since
};
