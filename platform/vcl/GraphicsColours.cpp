// Graphics: colours (the system colour scheme) and the names of colours
// and charsets in stored layouts.
#include "Graphics.h"

#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace {

// The classic (Windows 2000 standard) scheme.
constexpr TColor SystemColors[] = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // background
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(181, 181, 181),  // (unused slot)
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(49, 106, 197),   // menu highlight
    RGB(212, 208, 200),  // menu bar
};

// One row of the two tables below, which are searched in both directions. The value is 64 bits
// wide so that colours and charsets share the same search code, and the name points at a string
// literal, so rows own nothing.
struct NamedValue {
  std::int64_t Value;
  const char* Name;
};

// Row order matters: a value is turned into the first name that carries it. An alias therefore has
// to stand below its main name, as clLtGray does below clSilver; moved above it, the alias would
// be written into layouts instead.
constexpr NamedValue ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
    // Aliases, read but never written.
    {clLtGray, "clLtGray"}, {clDkGray, "clDkGray"},
};

// There is no numeric fallback beside this table: a charset without a row makes CharsetToIdent
// return false, and the caller has to deal with the plain number.
constexpr NamedValue CharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"}, {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"}, {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"}, {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"}, {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// Scans from the top and stops at the first row with this value. When none matches, `name` keeps
// what it held, so callers must look at the result before using it.
bool ValueToName(std::span<const NamedValue> table, std::int64_t value, std::string& name) {
  for (const NamedValue& e : table)
    if (e.Value == value) {
      name = e.Name;
      return true;
    }
  return false;
}

// SameText ignores case, so "CLRED" finds clRed. On failure `value` is left alone and false is
// returned, which StringToColor takes as the sign to try a number instead.
bool NameToValue(std::span<const NamedValue> table, std::string_view name, std::int64_t& value) {
  for (const NamedValue& e : table)
    if (SameText(e.Name, name)) {
      value = e.Value;
      return true;
    }
  return false;
}

// Stored layouts write colours and charsets by name.
const bool IdentifiersRegistered = [] {
  // Runs while the program's static objects are set up; the bool exists only to trigger it. The
  // converters read nothing but constexpr tables, so they work however early they are called.
  RegisterIntegerConsts(TypeInfo(TColor), &IdentToColor, &ColorToIdent);
  RegisterIntegerConsts(TypeInfo(TFontCharset), &IdentToCharset, &CharsetToIdent);
  return true;
}();

}  // namespace

// A negative value stands for a system colour whose low byte is the index into the scheme:
// 0x80000005 gives index 5, the white window colour. Other values come back unchanged. The table
// has 31 entries, so -1, with low byte 255, falls outside it and gives black.
TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  std::size_t index = std::size_t(color & 0xFF);
  return index < std::size(SystemColors) ? SystemColors[index] : clBlack;
}

bool ColorToIdent(std::int64_t color, std::string& ident) { return ValueToName(ColorNames, color, ident); }
bool IdentToColor(std::string_view ident, std::int64_t& color) { return NameToValue(ColorNames, ident, color); }

// Passes on just the names that ColorToIdent would write. Each value is turned back into a name
// and compared: clLtGray comes back as clSilver and is skipped. The string is reused for the next
// row, so `proc` must copy it to keep it.
void GetColorValues(const std::function<void(const std::string&)>& proc) {
  std::string written;
  for (const NamedValue& e : ColorNames)
    if (ColorToIdent(e.Value, written) && written == e.Name) proc(written);  // aliases are read only
}
bool CharsetToIdent(std::int64_t charset, std::string& ident) {
  return ValueToName(CharsetNames, charset, ident);
}
bool IdentToCharset(std::string_view ident, std::int64_t& charset) {
  return NameToValue(CharsetNames, ident, charset);
}

// Unnamed colours become a dollar sign and eight hex digits, so 0x123456 gives $00123456. The cast
// to unsigned makes a negative colour print as its bit pattern and not with a minus sign.
std::string ColorToString(TColor color) {
  std::string name;
  if (ColorToIdent(color, name)) return name;
  return Format("$%.8x", {unsigned(color)});
}

// Names are tried first; whatever is not in the table, such as the $ form from ColorToString, is
// left to StrToInt to judge.
TColor StringToColor(std::string_view text) {
  std::int64_t value = 0;
  if (IdentToColor(text, value)) return TColor(value);
  return TColor(StrToInt(text));
}
