// Errors as values: Sonuc<T> holds either a value or an error (by default a short or user-facing
// text). Nothing throws across a folder boundary.
#pragma once

#include <string>
#include <utility>
#include <variant>

template <class E = std::string>
struct Hata {
  E deger;
};

template <class E>
Hata(E) -> Hata<E>;
Hata(const char*) -> Hata<std::string>;

template <class T, class E = std::string>
class Sonuc {
 public:
  Sonuc(T deger) : v_(std::in_place_index<0>, std::move(deger)) {}
  template <class F>
  Sonuc(Hata<F> h) : v_(std::in_place_index<1>, E(std::move(h.deger))) {}

  bool tamam() const { return v_.index() == 0; }
  explicit operator bool() const { return tamam(); }
  T& operator*() { return std::get<0>(v_); }
  const T& operator*() const { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const E& hata() const { return std::get<1>(v_); }

 private:
  std::variant<T, E> v_;
};
