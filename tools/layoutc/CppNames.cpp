/*
 * Tests a name by exact lookup in a keyword set and by two spelling patterns; the layout compiler
 * turns a true result into an error before it writes any header.
 */
#include "CppNames.h"

#include <cctype>
#include <set>

bool IsCppReservedName(std::string_view name) {
  // Built once, on the first call; the views stay valid because they point at string literals.
  static const std::set<std::string_view> keywords = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
      "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
      "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
      "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
      "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
      "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
      "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
      "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
      "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
  // The double underscore counts anywhere, so a__b is refused; _A is refused too, while _a and a
  // lone _ pass. The size test must precede name[1], and the cast keeps negative chars out of
  // isupper.
  const bool reservedForTheImplementation =
      name.find("__") != std::string_view::npos ||
      (name.size() > 1 && name[0] == '_' && std::isupper(static_cast<unsigned char>(name[1])));
  // Letter case matters: class is refused, Class is not. An empty name gives false.
  return keywords.contains(name) || reservedForTheImplementation;
}
