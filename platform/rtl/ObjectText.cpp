/*
 * Converts component layouts in both directions between a tagged binary stream that starts with
 * TPF0 and an indented text form. TBinaryToText walks the bytes through TByteReader by recursive
 * descent, with Component, Property and Value calling one another, and appends text as it goes.
 * TTextToBinary does the reverse over TScanner, holding one token of lookahead in token_. Both
 * count their recursion through TNestingLevel, so its depth is bounded by MaxLayoutNesting. A
 * converter serves one Convert call, since position, depth and output are members that are not
 * reset. Malformed input ends in an exception: EReadError for binary, EParserError with a line
 * number for text.
 */
#include "ObjectText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdlib.h>

#include "ClassesInternal.h"
#include "RTLConsts.h"

DEFINE_PLAIN_CLASS(EParserError, "ObjectText")

namespace {

// The value kinds (TValueType) and component flags (TFilerFlags) are the
// reader's and writer's own.
constexpr std::string_view Signature = "TPF0";
constexpr std::uint8_t PrefixMark = 0xF0;  // high nibble of the component's flags byte
// An x87 value has ten significant bytes, but a long double takes up more in memory because of
// padding. Copies use this constant, not sizeof(long double), or padding would end up in the
// stream.
constexpr std::size_t ExtendedSize = 10;
constexpr std::size_t BinaryBytesPerLine = 32;

static_assert(std::numeric_limits<long double>::digits == 64, "vaExtended needs the x87 extended type");

// Messages the rtl's string table has no entry for.
constexpr const char* SUnterminatedString = "Unterminated string";
constexpr const char* SNumberOutOfRange = "Number out of range";
constexpr const char* SNestingTooDeep = "Nesting too deep";
constexpr const char* SNameTooLong = "Name too long";
constexpr const char* STextAfterEnd = "Text after the end of the layout";

std::string Res(const TResStringRec& rec) { return LoadResString(&rec); }

// Counts one level of nesting for as long as it lives.
class TNestingLevel {
 public:
  template <class Fail>
  TNestingLevel(int& depth, Fail fail) : depth_(depth) {
    // The count goes up before the test, so a depth equal to the limit is still accepted. When
    // fail throws, the constructor has not finished and the destructor will not run, which is why
    // the level is taken back by hand first.
    if (++depth_ > classes_internal::MaxLayoutNesting) {
      --depth_;
      fail();
    }
  }
  ~TNestingLevel() { --depth_; }
  // A copy would lower the shared counter twice. The Level() helpers can still return one by
  // value, because the returned temporary is built directly in the caller's variable.
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;

 private:
  int& depth_;
};

bool IsKeyword(std::string_view s) {
  return SameText(s, "object") || SameText(s, "inherited") || SameText(s, "inline") || SameText(s, "end");
}

bool IsDottedIdent(std::string_view s) {
  // Each part between dots must be an identifier on its own. For "Font.Name" the first pass tests
  // s[0..4) and moves start to 5; the second finds no further dot, tests "Name" and returns true.
  for (std::size_t start = 0;;) {
    std::size_t dot = s.find('.', start);
    if (!IsValidIdent(s.substr(start, dot == s.npos ? s.npos : dot - start))) return false;
    if (dot == s.npos) return true;
    start = dot + 1;
  }
}

// A property name the text form can carry: a dotted identifier whose first
// part is not a word that opens or closes an object.
bool IsPropertyName(std::string_view s) { return IsDottedIdent(s) && !IsKeyword(s.substr(0, s.find('.'))); }

// ---------------------------------------------------------------------------
// Binary form to text

class TByteReader {
 public:
  // Only a view is kept, and Bytes and ShortString hand out views into the same data, so the input
  // has to outlive the reader and the names taken from it.
  explicit TByteReader(std::string_view data) : data_(data) {}

  bool AtEnd() const { return pos_ == data_.size(); }
  bool StartsWith(std::string_view s) const { return data_.substr(pos_).starts_with(s); }
  std::uint8_t Peek() const {
    if (AtEnd()) Fail(Res(SReadError));
    return std::uint8_t(data_[pos_]);
  }
  std::uint8_t Byte() {
    std::uint8_t b = Peek();
    ++pos_;
    return b;
  }
  std::string_view Bytes(std::size_t n) {
    // Comparing with what is left, not testing pos_ + n, keeps a huge length from the stream from
    // wrapping the sum. It relies on pos_ never passing the end of the data.
    if (n > data_.size() - pos_) Fail(Res(SReadError));
    std::string_view r = data_.substr(pos_, n);
    pos_ += n;
    return r;
  }
  template <class T>
  T Little() {
    std::string_view b = Bytes(sizeof(T));
    std::make_unsigned_t<T> v = 0;
    // Goes from the last byte to the first, so the result does not depend on the host's byte
    // order. The bytes 34 12 give 0x12 first and then 0x1234. The work is done unsigned and
    // converted to T at the end, so FF read as an int8 is -1.
    for (std::size_t i = sizeof(T); i-- > 0;) v = decltype(v)((v << 8) | std::uint8_t(b[i]));
    return T(v);
  }
  std::string_view ShortString() { return Bytes(Byte()); }
  std::uint32_t Length() { return Little<std::uint32_t>(); }
  // A 0 byte ends properties, children, lists and collections.
  bool EndOfList() {
    // The byte is consumed only when it is the terminator; otherwise it stays as the first byte of
    // the next entry. For properties and children that byte can be a name length, so an empty
    // property name or class name cannot be told from the end of the list.
    if (Peek() != vaNull) return false;
    ++pos_;
    return true;
  }

  [[noreturn]] static void Fail(const std::string& msg) { throw EReadError(msg); }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

std::string FormatExtended(long double v) {
  // The text form has no spelling that reads back as infinity or NaN.
  if (!std::isfinite(v)) TByteReader::Fail(Res(SInvalidPropertyValue));
  // The layout is " d.dddddddddddddddddddE+dddd": 21 significant digits, a
  // space where a minus would stand, a four-digit exponent.
  char buf[64];
  // One digit before the point and 20 after it make 21 significant digits, which is enough for a
  // 64-bit mantissa to survive the trip to decimal and back.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 20);
  std::string_view s(buf, std::size_t(r.ptr - buf));
  std::size_t e = s.find('e');
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a '+' after the 'e' is stepped over. The
  // exponent is then printed anew with at least four digits: 1.25 gives "e+00" here and "
  // 1.25000000000000000000E+0000" as the result.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
  char expText[16];
  std::snprintf(expText, sizeof expText, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return (std::signbit(v) ? "" : " ") + std::string(s.substr(0, e)) + expText;
}

long double ExtendedFromBytes(std::string_view b) {
  // The value is zeroed first because only ten bytes are copied in and the padding would otherwise
  // be indeterminate. The caller must pass at least ExtendedSize bytes.
  long double v = 0;
  std::memcpy(&v, b.data(), ExtendedSize);
  return v;
}

// Quoted runs of printable characters and #n codes between them. Bytes of
// single-byte strings from 128 up stay as they are, so that the text reads
// back into the same single-byte string (a #n code above 127 makes a wide one).
template <class Units>
std::string QuoteString(const Units& units, bool singleByte) {
  // A quote is written whenever the printable state changes, so a, line feed, b becomes 'a'#10'b'.
  // A quote inside a run is doubled, a run still open at the end is closed, and a string with no
  // units gives two quotes so that the property still has a value.
  std::string r;
  bool quoted = false;
  for (auto u : units) {
    unsigned c = unsigned(u);
    bool printable = (c >= 32 && c <= 126) || (singleByte && c >= 128);
    if (printable != quoted) {
      r += '\'';
      quoted = printable;
    }
    if (!printable) r += '#' + std::to_string(c);
    else if (c == '\'') r += "''";
    else r += char(c);
  }
  if (quoted) r += '\'';
  return r.empty() ? "''" : r;
}

// The length of the UTF-8 sequence a byte starts; 0 when it starts none.
int SequenceLength(unsigned lead) {
  // C0, C1 and F5 upwards are left out because they could only begin overlong sequences or values
  // past U+10FFFF. Continuation bytes, 80 to BF, start nothing either.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of the n-byte sequence at the start of s; -1 when the
// sequence is cut short, overlong, a surrogate or past U+10FFFF.
long CodePoint(std::string_view s, int n) {
  // Both tables are indexed by sequence length: the payload bits of the lead byte, and the
  // smallest code point that needs that length. For E2 82 AC, 0xE2 & 0x0F is 2, the next byte
  // makes it 0x82 and the last 0x20AC. E0 80 80 comes to 0, which is below 0x800, and is rejected
  // as overlong.
  static constexpr unsigned LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr long Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (s.size() < std::size_t(n)) return -1;
  long cp = std::uint8_t(s[0]) & LeadBits[n];
  for (int k = 1; k < n; ++k) {
    if ((std::uint8_t(s[k]) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (std::uint8_t(s[k]) & 0x3F);
  }
  if (cp < Least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string DecodeUTF8(std::string_view s) {
  std::u16string r;
  while (!s.empty()) {
    int n = SequenceLength(std::uint8_t(s[0]));
    long cp = n ? CodePoint(s, n) : -1;
    if (cp < 0) {
      r += u'\xFFFD';
      // Only one byte is dropped after a failure, so decoding picks up again at the next valid
      // lead byte. A cut-off E2 82 therefore gives two replacement characters.
      s.remove_prefix(1);
    } else if (cp >= 0x10000) {
      // Code points past U+FFFF become a surrogate pair. For U+1F600 the offset is 0xF600; its
      // upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
      r += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      r += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
      s.remove_prefix(std::size_t(n));
    } else {
      r += char16_t(cp);
      s.remove_prefix(std::size_t(n));
    }
  }
  return r;
}

class TBinaryToText {
 public:
  explicit TBinaryToText(std::string_view binary) : in_(binary) {}

  // The data must be the signature, exactly one root component and nothing more; bytes left over
  // after the root make the image invalid.
  std::string Convert() {
    if (!in_.StartsWith(Signature)) in_.Fail(Res(SInvalidImage));
    in_.Bytes(Signature.size());
    Component(0);
    if (!in_.AtEnd()) in_.Fail(Res(SInvalidImage));
    return std::move(out_);
  }

 private:
  TNestingLevel Level() {
    return TNestingLevel(depth_, [] { TByteReader::Fail(SNestingTooDeep); });
  }
  void Indent(int n) { out_.append(std::size_t(n), ' '); }

  // Names and identifiers the text form could not carry make the stream invalid.
  void Require(bool writable) {
    if (!writable) in_.Fail(Res(SInvalidImage));
  }

  // Reads the kind byte itself, for positions and item orders. Value has already consumed that
  // byte when it meets an integer, so it calls IntegerOfKind directly.
  std::int64_t Integer() { return IntegerOfKind(in_.Byte()); }
  std::int64_t IntegerOfKind(std::uint8_t kind) {
    switch (kind) {
      case vaInt8: return in_.Little<std::int8_t>();
      case vaInt16: return in_.Little<std::int16_t>();
      case vaInt32: return in_.Little<std::int32_t>();
      case vaInt64: return in_.Little<std::int64_t>();
      default: in_.Fail(Res(SInvalidImage));
    }
  }

  // Reads in stream order: optional flags byte and position, class name, instance name, properties
  // up to a 0, children up to a 0. The text puts the name before the class and the position after
  // it, so these are collected before the header line is written, as in "object Button1:
  // TButton[3]".
  void Component(int indent) {
    TNestingLevel level = Level();
    TFilerFlags flags;
    std::string position;
    // The byte here is either a flags byte or the length of the class name. A high nibble of F
    // decides for flags, which works only because the writer refuses class names of 240 bytes or
    // more.
    if ((in_.Peek() & 0xF0) == PrefixMark) {
      flags = TFilerFlags(in_.Byte() & 0x0F);
      if (flags.Contains(ffChildPos)) position = '[' + std::to_string(Integer()) + ']';
    }
    std::string_view className = in_.ShortString();
    Require(IsValidIdent(className));
    std::string_view name = in_.ShortString();
    Require(name.empty() || IsValidIdent(name));

    Indent(indent);
    // At most one word is written, and inherited wins when both flags are set.
    out_ += flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
    if (!name.empty()) (out_ += name) += ": ";
    ((out_ += className) += position) += '\n';
    while (!in_.EndOfList()) Property(indent + 2);
    while (!in_.EndOfList()) Component(indent + 2);
    Indent(indent);
    out_ += "end\n";
  }

  void Property(int indent) {
    std::string_view name = in_.ShortString();
    Indent(indent);
    Require(IsPropertyName(name));
    out_ += name;
    out_ += " = ";
    Value(indent);
    out_ += '\n';
  }

  // `indent` is that of the line the value starts on.
  void Value(int indent) {
    // The kind byte decides how many bytes follow, so an unknown kind cannot be skipped and ends
    // the conversion.
    std::uint8_t kind = in_.Byte();
    switch (kind) {
      case vaList: return List(indent);
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64: out_ += std::to_string(IntegerOfKind(kind)); return;
      case vaExtended: out_ += FormatExtended(ExtendedFromBytes(in_.Bytes(ExtendedSize))); return;
      // The text form has one float kind: the others read back as extended.
      case vaSingle: out_ += FormatExtended(std::bit_cast<float>(in_.Little<std::uint32_t>())); return;
      case vaDouble:
      case vaDate: out_ += FormatExtended(std::bit_cast<double>(in_.Little<std::uint64_t>())); return;
      // Currency is stored as an integer scaled by 10000, so a stored 12500 is written as 1.25 in
      // the extended layout.
      case vaCurrency: out_ += FormatExtended(static_cast<long double>(in_.Little<std::int64_t>()) / 10000); return;
      case vaString: out_ += QuoteString(in_.ShortString(), true); return;
      case vaLString: out_ += QuoteString(in_.Bytes(in_.Length()), true); return;
      case vaWString: out_ += QuoteString(WideUnits(), false); return;
      // Written as UTF-16 codes, so it reads back as a wide string.
      case vaUTF8String: out_ += QuoteString(DecodeUTF8(in_.Bytes(in_.Length())), false); return;
      case vaIdent: {
        std::string_view id = in_.ShortString();
        // An identifier value may be dotted, unlike a set element, which has to be a single
        // identifier.
        Require(IsDottedIdent(id));
        out_ += id;
        return;
      }
      case vaFalse: out_ += "False"; return;
      case vaTrue: out_ += "True"; return;
      case vaNil: out_ += "nil"; return;
      case vaBinary: return Binary(indent);
      case vaSet: return Set();
      case vaCollection: return Collection(indent);
      default: in_.Fail(Format(Res(SInvalidPropertyType), {IntToStr(kind)}));
    }
  }

  std::u16string WideUnits() {
    std::uint32_t count = in_.Length();
    // The count is of UTF-16 units, so it is doubled to get bytes. The limit keeps that product
    // within 32 bits; where size_t is that narrow, a count of 0x80000001 would otherwise wrap to 2
    // bytes.
    if (count > std::numeric_limits<std::uint32_t>::max() / 2) in_.Fail(Res(SReadError));
    std::string_view bytes = in_.Bytes(std::size_t(count) * 2);
    // Allocated only after Bytes has shown that the data is present, so a false count fails before
    // it can ask for a large buffer.
    std::u16string units(count, u'\0');
    for (std::size_t i = 0; i < count; ++i)
      units[i] = char16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
    return units;
  }

  void List(int indent) {
    // A list counts as one level for as long as its elements are being read, since Value can call
    // List again for each of them.
    TNestingLevel level = Level();
    out_ += '(';
    bool empty = true;
    while (!in_.EndOfList()) {
      out_ += '\n';
      Indent(indent + 2);
      Value(indent + 2);
      empty = false;
    }
    if (!empty) out_ += '\n';
    Indent(indent);
    out_ += ')';
  }

  void Binary(int indent) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string_view data = in_.Bytes(in_.Length());
    out_ += '{';
    for (std::size_t i = 0; i < data.size(); ++i) {
      // Starts a new line before bytes 0, 32, 64 and so on, giving at most 64 hex digits a line.
      // HexBytes skips blanks between pairs, so the line breaks do not matter when the text is
      // read back.
      if (i % BinaryBytesPerLine == 0) {
        out_ += '\n';
        Indent(indent + 2);
      }
      out_ += Hex[std::uint8_t(data[i]) >> 4];
      out_ += Hex[std::uint8_t(data[i]) & 15];
    }
    out_ += '\n';
    Indent(indent);
    out_ += '}';
  }

  void Set() {
    out_ += '[';
    for (bool first = true;; first = false) {
      std::string_view element = in_.ShortString();
      // A set has no count; a name of length zero ends it.
      if (element.empty()) break;
      if (!first) out_ += ", ";
      Require(IsValidIdent(element));
      out_ += element;
    }
    out_ += ']';
  }

  void Collection(int indent) {
    out_ += '<';
    while (!in_.EndOfList()) {
      // The level belongs to the item, not the collection, and is released after each one, so a
      // long collection does not run into the nesting limit.
      TNestingLevel level = Level();
      Indent(indent);
      out_ += '\n';
      Indent(indent + 2);
      out_ += "item";
      // The byte is only looked at, because Integer() has to read the kind itself. Without an
      // order value the same byte must be the vaList that opens the item's properties.
      std::uint8_t next = in_.Peek();
      // An order value is written like a child position: item[3].
      if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64)
        out_ += '[' + std::to_string(Integer()) + ']';
      if (in_.Byte() != vaList) in_.Fail(Res(SInvalidImage));
      out_ += '\n';
      while (!in_.EndOfList()) Property(indent + 4);
      Indent(indent + 2);
      out_ += "end";
    }
    out_ += '>';
  }

  TByteReader in_;
  std::string out_;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------
// Text to binary form

enum class TTokenKind { End, Symbol, String, Integer, Float, Char };

// One token as the scanner hands it over; Kind tells which of the value fields has been filled.
// Line is where the token starts, so errors point there even after the scanner has moved on.
struct TToken {
  TTokenKind Kind = TTokenKind::End;
  int Line = 1;
  std::string Text;         // Symbol: the (dotted) identifier
  char Char = 0;            // Char
  std::u16string Units;     // String
  bool Wide = false;        // String: a #n code above 127 occurs
  std::int64_t Integer = 0;
  long double Float = 0;
};

[[noreturn]] void ParseError(const std::string& what, int line) {
  throw EParserError(Format(Res(SParseError), {what, line}));
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Numbers are read in the C locale whatever the process has set.
locale_t CLocale() {
  // Created on first use and kept for the life of the process. With it strtold_l takes '.' as the
  // decimal point even when the process locale uses a comma.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

class TScanner {
 public:
  explicit TScanner(std::string_view text) : text_(text) {}

  // The first character picks the token kind. A '-' starts a number only when a digit follows,
  // otherwise it is an ordinary character token. At the end of the text the default kind, End, is
  // returned, and calling again returns it again.
  TToken Next() {
    SkipBlanks();
    TToken t;
    t.Line = line_;
    if (pos_ == text_.size()) return t;
    char c = text_[pos_];
    if (IsIdentStart(c)) Symbol(t);
    else if (IsDigit(c) || (c == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) Number(t);
    else if (c == '$') HexNumber(t);
    else if (c == '\'' || c == '#') String(t);
    else {
      t.Kind = TTokenKind::Char;
      t.Char = c;
      ++pos_;
    }
    return t;
  }

  // Pairs of hex digits up to the closing brace; the opening one has just
  // been read.
  std::string HexBytes() {
    // Works on raw characters because hex data does not fit the token rules: "0A1B" would be split
    // into a number and a symbol.
    std::string bytes;
    for (;;) {
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == '}') break;
      int hi = pos_ < text_.size() ? HexValue(text_[pos_]) : -1;
      int lo = pos_ + 1 < text_.size() ? HexValue(text_[pos_ + 1]) : -1;
      // Blanks are allowed between pairs but not inside one, so "0A 1B" is two bytes and "0 A"
      // fails. The end of the text gives -1 for both digits, so a missing brace ends here too.
      if (hi < 0 || lo < 0) Fail(Res(SInvalidBinary));
      bytes += char(hi << 4 | lo);
      pos_ += 2;
    }
    ++pos_;
    return bytes;
  }

  [[noreturn]] void Fail(const std::string& what) const { ParseError(what, line_); }

 private:
  void SkipBlanks() {
    // The cast keeps bytes from 128 up from comparing as negative and passing for blanks. Lines
    // are counted here alone, which is enough because no token can contain a line feed; CR LF
    // counts as one line.
    while (pos_ < text_.size() && std::uint8_t(text_[pos_]) <= ' ') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }
  // False at the end of the text, so the scanning loops need no bounds check of their own.
  bool At(auto pred) const { return pos_ < text_.size() && pred(text_[pos_]); }

  void Symbol(TToken& t) {
    t.Kind = TTokenKind::Symbol;
    std::size_t start = pos_;
    for (;;) {
      // Tested at the start and again after each dot, so "Font.Name" is a single symbol while
      // "Font." and "Font.1" are errors.
      if (!At(IsIdentStart)) Fail(Res(SIdentifierExpected));
      while (At([](char c) { return IsIdentStart(c) || IsDigit(c); })) ++pos_;
      if (!At([](char c) { return c == '.'; })) break;
      ++pos_;
    }
    t.Text = text_.substr(start, pos_ - start);
  }

  void Number(TToken& t) {
    std::size_t start = pos_;
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    bool isFloat = false;
    auto digits = [&] {
      std::size_t from = pos_;
      while (At(IsDigit)) ++pos_;
      return pos_ - from;
    };
    digits();
    if (At([](char c) { return c == '.'; })) {
      ++pos_;
      digits();
      isFloat = true;
    }
    if (At([](char c) { return c == 'e' || c == 'E'; })) {
      ++pos_;
      if (At([](char c) { return c == '+' || c == '-'; })) ++pos_;
      // An exponent needs at least one digit, though digits after the decimal point may be
      // missing: "1." is a valid float and "1e" is not.
      if (digits() == 0) Fail(Res(SNumberExpected));
      isFloat = true;
    }
    // Taken before the suffix is consumed, so the conversion sees only the number itself. The copy
    // also supplies the terminating zero that strtold_l needs, which a view into the text does
    // not.
    std::string number(text_.substr(start, pos_ - start));
    // A float-kind suffix (single, currency, date) is accepted; the value is
    // stored as extended all the same.
    if (At([](char c) { return c != 0 && std::strchr("sScCdD", c) != nullptr; })) {
      ++pos_;
      isFloat = true;
    }
    if (isFloat) {
      t.Kind = TTokenKind::Float;
      t.Float = strtold_l(number.c_str(), nullptr, CLocale());
      if (std::isinf(t.Float)) Fail(SNumberOutOfRange);  // refused, not turned into zero or infinity
      return;
    }
    std::uint64_t magnitude = 0;
    // Parses the digits without the sign; negative adds 1 to the start when there is a '-'. A
    // magnitude of 2^63 is allowed only as the lowest int64, where 0 - magnitude yields the same
    // bit pattern. Without a sign, 18446744073709551615 is accepted and becomes -1.
    auto [end, ec] = std::from_chars(number.data() + negative, number.data() + number.size(), magnitude);
    (void)end;
    if (ec != std::errc() || (negative && magnitude > std::uint64_t(1) << 63)) Fail(SNumberOutOfRange);
    t.Kind = TTokenKind::Integer;
    // Positive values past the signed range wrap, as a 64-bit cast does.
    t.Integer = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
  }

  void HexNumber(TToken& t) {
    ++pos_;
    std::size_t start = pos_;
    while (At([](char c) { return HexValue(c) >= 0; })) ++pos_;
    if (pos_ == start) Fail(Res(SNumberExpected));
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, v, 16);
    (void)end;
    if (ec != std::errc()) Fail(SNumberOutOfRange);
    t.Kind = TTokenKind::Integer;
    // The digits are taken as a 64-bit pattern: $FFFFFFFF is 4294967295, and only a value with the
    // top bit of all 64 set turns negative.
    t.Integer = std::int64_t(v);
  }

  // Quoted runs and #n codes, written without blanks between them.
  void String(TToken& t) {
    t.Kind = TTokenKind::String;
    for (;;) {
      if (At([](char c) { return c == '\''; })) {
        ++pos_;
        for (;;) {
          // A quoted run must close on its own line; At is also false at the end of the text, so
          // both cases report the same error.
          if (!At([](char c) { return c != '\n' && c != '\r'; })) Fail(SUnterminatedString);
          char c = text_[pos_++];
          if (c == '\'') {
            // A quote followed by another quote stands for one quote character, so 'it''s' gives
            // it's. Otherwise the run ends, and the outer loop looks for an adjoining run or code.
            if (!At([](char d) { return d == '\''; })) break;
            ++pos_;
          }
          t.Units += char16_t(std::uint8_t(c));
        }
      } else if (At([](char c) { return c == '#'; })) {
        ++pos_;
        std::size_t start = pos_;
        while (At(IsDigit)) ++pos_;
        if (pos_ == start) Fail(Res(SNumberExpected));
        unsigned code = 0;
        auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, code);
        (void)end;
        // A code is one UTF-16 unit, so characters past U+FFFF are written as two codes:
        // #55357#56832 is U+1F600.
        if (ec != std::errc() || code > 0xFFFF) Fail(SNumberOutOfRange);
        t.Units += char16_t(code);
        t.Wide = t.Wide || code > 127;
      } else {
        break;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Some editors begin a text file with the UTF-8 byte order mark; it is no
// part of the layout.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view Mark = "\xEF\xBB\xBF";
  return text.starts_with(Mark) ? text.substr(Mark.size()) : text;
}

class TTextToBinary {
 public:
  // Reading the first token here sets up the rule the parser follows: token_ is the next token not
  // yet consumed, and each method leaves it just past what it has handled.
  explicit TTextToBinary(std::string_view text) : scanner_(WithoutByteOrderMark(text)) { Advance(); }

  std::string Convert() {
    out_ = Signature;
    Object();
    // Anything after the root's end is refused rather than ignored.
    if (token_.Kind != TTokenKind::End) Fail(STextAfterEnd);
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { ParseError(what, token_.Line); }
  [[noreturn]] void Expected(std::string_view what) const { Fail(Format(Res(SCharExpected), {what})); }
  TNestingLevel Level() {
    return TNestingLevel(depth_, [this] { Fail(SNestingTooDeep); });
  }

  void Advance() { token_ = scanner_.Next(); }
  bool IsChar(char c) const { return token_.Kind == TTokenKind::Char && token_.Char == c; }
  bool IsSymbol(std::string_view s) const { return token_.Kind == TTokenKind::Symbol && SameText(token_.Text, s); }
  bool IsObjectStart() const { return IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"); }
  void Skip(char c) {
    if (!IsChar(c)) Expected(std::string(1, c));
    Advance();
  }
  // An identifier; with `dotted`, parts joined by dots are allowed.
  std::string Ident(bool dotted) {
    if (token_.Kind != TTokenKind::Symbol || (!dotted && token_.Text.find('.') != std::string::npos))
      Fail(Res(SIdentifierExpected));
    // The format stores a name's length in one byte. Checking before Advance makes the error carry
    // the line of the name, not that of the token after it.
    if (token_.Text.size() > 255) Fail(SNameTooLong);
    std::string s = std::move(token_.Text);
    Advance();
    return s;
  }
  std::int64_t Integer() {
    if (token_.Kind != TTokenKind::Integer) Fail(Res(SNumberExpected));
    std::int64_t v = token_.Integer;
    Advance();
    return v;
  }
  // An object body ends with `end`; the end of the text is an error there.
  bool AtEnd() const {
    if (token_.Kind == TTokenKind::End) Expected("end");
    return IsSymbol("end");
  }

  void Byte(std::uint8_t b) { out_ += char(b); }
  template <class T>
  void Little(T v) {
    auto u = std::make_unsigned_t<T>(v);
    // Lowest byte first, the counterpart of TByteReader's Little: 0x1234 is written as 34 12.
    for (std::size_t i = 0; i < sizeof(T); ++i) Byte(std::uint8_t(u >> (8 * i)));
  }
  void ShortString(std::string_view s) {
    // Identifier passes its token text straight here without going through Ident, so this is the
    // check that stops an overlong identifier value.
    if (s.size() > 255) Fail(SNameTooLong);
    Byte(std::uint8_t(s.size()));
    out_ += s;
  }
  // The smallest integer kind that holds the value.
  void WriteInteger(std::int64_t v) {
    // The width the value had in an earlier binary is not kept: 5 becomes a vaInt8, and 200, past
    // 127, a vaInt16 with the bytes C8 00.
    if (v >= INT8_MIN && v <= INT8_MAX) {
      Byte(vaInt8);
      Little(std::int8_t(v));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      Byte(vaInt16);
      Little(std::int16_t(v));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Byte(vaInt32);
      Little(std::int32_t(v));
    } else {
      Byte(vaInt64);
      Little(v);
    }
  }
  // A wide string when a #n code above 127 occurs; otherwise single-byte,
  // long once it passes 255 bytes.
  void WriteString(const std::u16string& units, bool wide) {
    if (wide) {
      Byte(vaWString);
      Little(std::uint32_t(units.size()));
      for (char16_t u : units) Little(std::uint16_t(u));
      return;
    }
    if (units.size() <= 255) {
      Byte(vaString);
      Byte(std::uint8_t(units.size()));
    } else {
      Byte(vaLString);
      Little(std::uint32_t(units.size()));
    }
    // Nothing is lost in narrowing: without a code above 127, each unit comes from a single text
    // byte or a code up to 127.
    for (char16_t u : units) Byte(std::uint8_t(u));
  }

  void Object() {
    if (!IsObjectStart()) Expected("object");
    TNestingLevel level = Level();
    TFilerFlags flags;
    if (IsSymbol("inherited")) flags.Include(ffInherited);
    else if (IsSymbol("inline")) flags.Include(ffInline);
    Advance();
    // Kept because Ident moves on to the next token, which may be on another line by the time the
    // class name's length is checked.
    auto classLine = token_.Line;
    std::string name = Ident(false), className;
    if (IsChar(':')) {
      Advance();
      classLine = token_.Line;
      className = Ident(false);
    } else {
      // With no colon the only identifier is the class, so "object TForm1" has an empty instance
      // name, which is written as a zero length.
      className = std::exchange(name, std::string());
    }
    // Its length byte would read back as a flags byte where no flags precede it.
    if (className.size() >= PrefixMark) ParseError(SNameTooLong, classLine);
    bool hasPosition = IsChar('[');
    std::int64_t position = 0;
    if (hasPosition) {
      Advance();
      position = Integer();
      Skip(']');
      flags.Include(ffChildPos);
    }
    // The flags byte is left out when no flag is set, and the reader then finds the class name's
    // length in its place. A position must follow the flags byte directly, so nothing is written
    // until the whole header has been parsed.
    if (!flags.Empty()) Byte(std::uint8_t(PrefixMark | flags.Bits()));
    if (hasPosition) WriteInteger(position);
    ShortString(className);
    ShortString(name);
    while (!AtEnd() && !IsObjectStart()) Property();
    Byte(vaNull);
    while (!AtEnd()) {
      // Properties must come before children. Once the first child has been read, only another
      // object or the closing word is accepted.
      if (!IsObjectStart()) Expected("end");
      Object();
    }
    Byte(vaNull);
    Advance();
  }

  void Property() {
    // "end.Width" opens no property: the platform reads the word, then the dot.
    if (token_.Kind == TTokenKind::Symbol && !IsPropertyName(token_.Text)) Fail(Res(SIdentifierExpected));
    ShortString(Ident(true));
    Skip('=');
    Value();
  }

  void Value() {
    switch (token_.Kind) {
      case TTokenKind::Integer: WriteInteger(Integer()); return;
      case TTokenKind::Float:
        Byte(vaExtended);
        // Copies the ten value bytes as they lie in memory, which is the x87 layout that
        // ExtendedFromBytes reads back.
        out_.append(reinterpret_cast<const char*>(&token_.Float), ExtendedSize);
        Advance();
        return;
      case TTokenKind::String: return String();
      case TTokenKind::Symbol: return Identifier();
      case TTokenKind::Char:
        switch (token_.Char) {
          case '[': return Set();
          case '(': return List();
          case '<': return Collection();
          case '{': return Binary();
        }
        [[fallthrough]];
      default: Fail(Res(SInvalidPropertyValue));
    }
  }

  // Parts joined with '+', across lines.
  void String() {
    std::u16string units = std::move(token_.Units);
    bool wide = token_.Wide;
    Advance();
    while (IsChar('+')) {
      Advance();
      if (token_.Kind != TTokenKind::String) Fail(Res(SStringExpected));
      units += token_.Units;
      // One wide part makes the whole string wide: 'abc' + #8364 is written as four UTF-16 units.
      // The decision has to wait for the last part, since the kind byte comes before the
      // characters.
      wide = wide || token_.Wide;
      Advance();
    }
    WriteString(units, wide);
  }

  void Identifier() {
    if (IsSymbol("True")) Byte(vaTrue);
    else if (IsSymbol("False")) Byte(vaFalse);
    else if (IsSymbol("nil")) Byte(vaNil);
    else {
      Byte(vaIdent);
      ShortString(token_.Text);
    }
    Advance();
  }

  void Set() {
    Advance();
    Byte(vaSet);
    if (!IsChar(']')) {
      // Another name is required after each comma, so a trailing comma is an error, while [] is
      // accepted and gives just the kind byte and the terminator.
      ShortString(Ident(false));
      while (IsChar(',')) {
        Advance();
        ShortString(Ident(false));
      }
    }
    Skip(']');
    Byte(0);
  }

  void List() {
    TNestingLevel level = Level();
    // Elements are separated by blanks alone, so a comma is refused as a value. The loop also
    // stops on unfinished text, because Value fails on the End token.
    Advance();
    Byte(vaList);
    while (!IsChar(')')) Value();
    Byte(vaNull);
    Advance();
  }

  void Collection() {
    Advance();
    Byte(vaCollection);
    while (!IsChar('>')) {
      if (!IsSymbol("item")) Expected("item");
      TNestingLevel level = Level();
      Advance();
      if (IsChar('[')) {
        Advance();
        WriteInteger(Integer());
        Skip(']');
      }
      // The vaList byte is written with or without an order value, as the reader demands it before
      // an item's properties. A 0 ends each item and another ends the collection.
      Byte(vaList);
      while (!AtEnd()) Property();
      Byte(vaNull);
      Advance();
    }
    Byte(vaNull);
    Advance();
  }

  void Binary() {
    // Must run while '{' is still the current token, because the scanner then stands right behind
    // it. An Advance before this would swallow the first digits as a token; the one at the end
    // fetches the token after the closing brace.
    std::string bytes = scanner_.HexBytes();
    Byte(vaBinary);
    Little(std::uint32_t(bytes.size()));
    out_ += bytes;
    Advance();
  }

  TScanner scanner_;
  TToken token_;
  std::string out_;
  int depth_ = 0;
};

std::string RestOf(TStream& stream) {
  // Reads from the current position, not from the start. The difference is held at zero or above,
  // since a position past the end would otherwise turn into an enormous size.
  std::string data(std::size_t(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)), '\0');
  stream.ReadBuffer(data.data(), std::int64_t(data.size()));
  return data;
}

void Put(TStream& stream, const std::string& data) { stream.WriteBuffer(data.data(), std::int64_t(data.size())); }

}  // namespace

std::string ObjectTextToBinary(std::string_view text) { return TTextToBinary(text).Convert(); }

std::string ObjectBinaryToText(std::string_view binary) { return TBinaryToText(binary).Convert(); }

// The string from RestOf lives until the end of the full expression, so the view the converter
// keeps of it stays valid. Put is called only once the conversion has returned, so a parse error
// leaves output unwritten, although input has already been read.
void ObjectTextToBinary(TStream& input, TStream& output) { Put(output, ObjectTextToBinary(RestOf(input))); }

void ObjectBinaryToText(TStream& input, TStream& output) { Put(output, ObjectBinaryToText(RestOf(input))); }
