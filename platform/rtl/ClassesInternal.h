// Helpers shared by the sources of the Classes unit; not part of its
// interface and not installed.
#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

#include "Classes.h"

namespace classes_internal {

// A message from the run-time library's string table, formatted.
inline std::string ResFmt(const TResStringRec& rec, TVarRecs args = {}) { return Format(LoadResString(&rec), args); }

template <class E>
[[noreturn]] void RaiseRes(const TResStringRec& rec, TVarRecs args = {}) {
  throw E(ResFmt(rec, args));
}

// Runs body between the target's BeginUpdate and EndUpdate, however body
// ends. Not a destructor: EndUpdate runs change handlers, which may raise.
template <class T, class Body>
void WithinUpdate(T& target, Body body) {
  target.BeginUpdate();
  try {
    body();
  } catch (...) {
    target.EndUpdate();
    throw;
  }
  target.EndUpdate();
}

// Gives a variable a value for the rest of the scope and puts the old one
// back when the scope ends, however it ends.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& var) : var_(var), saved_(var) {}
  TRestore(T& var, std::type_identity_t<T> value) : TRestore(var) { var_ = std::move(value); }
  ~TRestore() { var_ = std::move(saved_); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& var_;
  T saved_;
};

// How deep a layout may nest, the text form and the binary form alike: each
// object counts a level, and so does each collection (or list) within one.
// Designed layouts stay far below it; deeper input is refused rather than
// followed down the stack.
inline constexpr int MaxLayoutNesting = 256;

// The binary form, as the reader and the writer share it.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

static_assert(std::numeric_limits<long double>::digits == 64, "vaExtended is the x87 80-bit format");
inline constexpr std::size_t ExtendedSize = 10;

inline bool IsOrdinalKind(TTypeKind k) {
  return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkWChar || k == tkInt64;
}

}  // namespace classes_internal
