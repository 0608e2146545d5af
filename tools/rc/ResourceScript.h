// ResourceScript: what kalbrin-rc reads (string tables, text files, binary
// form layouts) and the C++ source it writes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

// Bad input; the message names the file (and line where there is one).
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StringEntry {
  std::uint32_t Identifier;
  std::string Text;
};

// A string table: one entry a line, `<id> "<text>"` with C escapes; blank
// lines and `#` comments are skipped. `fileName` is for messages only.
std::vector<StringEntry> ParseStringTable(std::string_view text, const std::string& fileName);

// Every line end (CR LF, LF or a lone CR) as CR LF.
std::string NormalizeLineEnds(std::string_view text);

// The class name of the root object of a binary form layout ("TPF0" stream).
std::string FormClassName(std::string_view stream, const std::string& fileName);

enum class Kind { RCData, String, Icon, Bitmap };

struct Resource {
  Kind Type = Kind::RCData;
  std::string Name;         // named resources; upper case
  std::uint32_t Identifier = 0;  // strings
  std::string Text;         // strings: the bytes themselves
  std::string File;         // the others: the file embedded as it is
  std::uint64_t Size = 0;   // the others: the file's size
};

// The C++ source that embeds the resources and registers them under the
// module's handle while the module is mapped. `symbolPrefix` must be a C
// identifier unique to the module. Raises ScriptError on a duplicate.
std::string GenerateSource(const std::vector<Resource>& resources, const std::string& symbolPrefix);

}  // namespace rc
