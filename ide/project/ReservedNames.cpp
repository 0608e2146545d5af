/*
 * Tells whether a name is reserved in either language; one match is enough to refuse it.
 */
#include "ReservedNames.h"

#include <set>

#include "CppNames.h"
#include "SysUtils.h"

namespace {

bool IsPascalReservedWord(std::string_view name) {
  // Built once, on the first call. Entries must be in upper case, since the lookup converts the
  // name: "Begin" is found as "BEGIN".
  static const std::set<std::string> words = {
      "AND", "ARRAY", "AS", "ASM", "BEGIN", "CASE", "CLASS", "CONST", "CONSTRUCTOR", "DESTRUCTOR",
      "DISPINTERFACE", "DIV", "DO", "DOWNTO", "ELSE", "END", "EXCEPT", "EXPORTS", "FILE", "FINALIZATION",
      "FINALLY", "FOR", "FUNCTION", "GOTO", "IF", "IMPLEMENTATION", "IN", "INHERITED", "INITIALIZATION",
      "INLINE", "INTERFACE", "IS", "LABEL", "LIBRARY", "MOD", "NIL", "NOT", "OBJECT", "OF", "OR", "OUT",
      "PACKED", "PROCEDURE", "PROGRAM", "PROPERTY", "RAISE", "RECORD", "REPEAT", "RESOURCESTRING", "SET",
      "SHL", "SHR", "STRING", "THEN", "THREADVAR", "TO", "TRY", "TYPE", "UNIT", "UNTIL", "USES", "VAR",
      "WHILE", "WITH", "XOR"};
  return words.contains(UpperCase(name));
}

}  // namespace

// The C++ check gets the name as spelled, because letter case matters there.
bool IsReservedName(std::string_view name) { return IsPascalReservedWord(name) || IsCppReservedName(name); }
