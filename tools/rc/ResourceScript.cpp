#include "ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <utility>

namespace rc {

namespace {

class LineReader {
 public:
  LineReader(std::string_view line, const std::string& fileName, int lineNumber)
      : line_(line), where_(fileName + ":" + std::to_string(lineNumber) + ": ") {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
  char Next() {
    if (AtEnd()) Fail("unterminated string");
    return line_[pos_++];
  }
  void SkipBlanks() {
    while (!AtEnd() && (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) ++pos_;
  }
  bool AtCommentOrEnd() {
    SkipBlanks();
    return AtEnd() || Peek() == '#';
  }
  [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(where_ + what); }

  std::uint32_t Identifier() {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("string identifier expected");
    std::uint64_t id = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      id = id * 10 + std::uint64_t(Next() - '0');
      if (id > 0xFFFFFFFFu) Fail("string identifier out of range");
    }
    return std::uint32_t(id);
  }

  std::string QuotedText() {
    if (Next() != '"') Fail("'\"' expected");
    std::string text;
    for (char c = Next(); c != '"'; c = Next()) text += c == '\\' ? Escape() : c;
    return text;
  }

 private:
  int Digit(char c, int base) const {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                           : 99;
    return d < base ? d : -1;
  }

  // The character after a backslash, and what follows it.
  char Escape() {
    char c = Next();
    switch (c) {
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'a': return '\a';
      case 'b': return '\b';
      case 'f': return '\f';
      case 'v': return '\v';
      case '\\': case '"': case '\'': case '?': return c;
      case 'x': {
        int value = 0, digits = 0;
        for (int d; digits < 2 && (d = Digit(Peek(), 16)) >= 0; ++digits) {
          value = value * 16 + d;
          ++pos_;
        }
        if (digits == 0) Fail("hexadecimal digit expected after \\x");
        return char(value);
      }
      default: {
        int value = Digit(c, 8);
        if (value < 0) Fail(std::string("unknown escape \\") + c);
        for (int d, digits = 1; digits < 3 && (d = Digit(Peek(), 8)) >= 0; ++digits) {
          value = value * 8 + d;
          ++pos_;
        }
        if (value > 255) Fail("octal escape out of range");
        return char(value);
      }
    }
  }

  std::string_view line_;
  std::string where_;
  std::size_t pos_ = 0;
};

std::string AssemblerQuoted(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::RCData: return "TResourceType::RCData";
    case Kind::String: return "TResourceType::String";
    case Kind::Icon: return "TResourceType::Icon";
    case Kind::Bitmap: return "TResourceType::Bitmap";
  }
  return "";
}

void CheckUnique(const std::vector<Resource>& resources) {
  std::set<std::uint32_t> ids;
  std::set<std::pair<Kind, std::string>> names;
  for (const Resource& r : resources) {
    if (r.Type == Kind::String) {
      if (!ids.insert(r.Identifier).second)
        throw ScriptError("string " + std::to_string(r.Identifier) + " is defined twice");
    } else if (!names.insert({r.Type, r.Name}).second) {
      throw ScriptError("resource " + r.Name + " is defined twice");
    }
  }
}

void WriteBytes(std::ostream& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << unsigned(static_cast<unsigned char>(bytes[i])) << ',';
  }
}

}  // namespace

std::vector<StringEntry> ParseStringTable(std::string_view text, const std::string& fileName) {
  std::vector<StringEntry> entries;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    LineReader line(text.substr(0, end), fileName, ++lineNumber);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.AtCommentOrEnd()) continue;
    StringEntry entry;
    entry.Identifier = line.Identifier();
    line.SkipBlanks();
    entry.Text = line.QuotedText();
    if (!line.AtCommentOrEnd()) line.Fail("end of line expected after the string");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string FormClassName(std::string_view stream, const std::string& fileName) {
  auto fail = [&](const std::string& what) -> std::string { throw ScriptError(fileName + ": " + what); };
  if (stream.substr(0, 4) != "TPF0") fail("not a binary form (no TPF0 signature)");
  std::size_t pos = 4;
  auto byte = [&]() -> unsigned {
    if (pos >= stream.size()) fail("truncated form");
    return static_cast<unsigned char>(stream[pos++]);
  };
  unsigned first = byte();
  if ((first & 0xF0) == 0xF0) {
    constexpr unsigned ChildPos = 0x02;
    if (first & ChildPos) {
      // The child position is an integer value: its type byte, then 1, 2, 4 or 8 bytes.
      unsigned valueType = byte();
      std::size_t size = valueType == 2 ? 1 : valueType == 3 ? 2 : valueType == 4 ? 4 : valueType == 19 ? 8 : 0;
      if (size == 0) fail("bad child position in the root object's prefix");
      for (std::size_t i = 0; i < size; ++i) byte();
    }
    first = byte();
  }
  std::string name;
  for (unsigned length = first; length > 0; --length) name += char(byte());
  auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || !std::ranges::all_of(name, identChar))
    fail("the root object has no valid class name");
  std::ranges::transform(name, name.begin(), [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
  return name;
}

std::string GenerateSource(const std::vector<Resource>& resources, const std::string& symbolPrefix) {
  if (resources.empty()) throw ScriptError("no resources given");
  CheckUnique(resources);
  std::ostringstream out;
  out << "// Generated by kalbrin-rc; do not edit.\n"
         "#include \"SysInit.h\"\n"
         "#include \"Windows.h\"\n\n"
         "namespace {\n\n";
  std::ostringstream asmText;
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    const std::string symbol = symbolPrefix + "_" + std::to_string(i);
    if (r.Type == Kind::String) {
      out << "const unsigned char " << symbol << "[] = {";
      WriteBytes(out, r.Text);
      out << " 0};\n";
    } else {
      out << "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char " << symbol << "[];\n";
      asmText << "  .balign 16\n" << symbol << ":\n  .incbin \"" << AssemblerQuoted(r.File) << "\"\n";
    }
  }
  if (!asmText.str().empty())
    out << "\n// Files are assembled in as they are.\n"
           "asm(R\"(\n  .pushsection .rodata,\"a\",@progbits\n"
        << asmText.str() << "  .popsection\n)\");\n";
  out << "\nconst TResourceEntry Entries[] = {\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    const std::uint64_t size = r.Type == Kind::String ? r.Text.size() : r.Size;
    out << "    {" << KindName(r.Type) << ", \"" << r.Name << "\", " << r.Identifier << "u, " << symbolPrefix << "_"
        << i << ", " << size << "u},\n";
  }
  out << "};\n\n"
         "struct ResourceRegistration {\n"
         "  ResourceRegistration() { RegisterModuleResources(HInstance(), Entries); }\n"
         "  ~ResourceRegistration() { UnregisterModuleResources(HInstance()); }\n"
         "};\n"
         "// Before the module's other static objects, which may load strings.\n"
         "__attribute__((init_priority(101))) const ResourceRegistration Registration;\n\n"
         "}  // namespace\n";
  return out.str();
}

}  // namespace rc
