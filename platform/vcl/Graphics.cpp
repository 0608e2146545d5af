#include "Graphics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <png.h>

#include "RTLConsts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

DEFINE_PLAIN_CLASS(EInvalidGraphic, "Graphics")
DEFINE_PLAIN_CLASS(EInvalidGraphicOperation, "Graphics")

DEFINE_ORD_TYPEINFO(TColor, otSLong, INT32_MIN, INT32_MAX)
DEFINE_SIMPLE_TYPEINFO(TFontName, tkLString)
DEFINE_ORD_TYPEINFO(TFontCharset, otUByte, 0, 255)
DEFINE_ENUM_TYPEINFO(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
DEFINE_ENUM_TYPEINFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
DEFINE_SET_TYPEINFO(TFontStyles, TFontStyle)
DEFINE_ENUM_TYPEINFO(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                     "bsBDiagonal", "bsCross", "bsDiagCross")
DEFINE_ENUM_TYPEINFO(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                     "psInsideFrame")
DEFINE_ENUM_TYPEINFO(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                     "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge",
                     "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor")
DEFINE_ENUM_TYPEINFO(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit",
                     "pf24bit", "pf32bit", "pfCustom")
DEFINE_ENUM_TYPEINFO(TTransparentMode, "tmAuto", "tmFixed")

namespace {

constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
constexpr const char* SInvalidIcon = "Icon image is not valid";
constexpr const char* SInvalidPixelFormat = "Invalid pixel format";
constexpr const char* SScanLine = "Scan line index out of range";
constexpr const char* SChangeIconSize = "Cannot change the size of an icon";
constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";

// Pixels a bitmap may hold; more is taken for damaged data.
constexpr std::int64_t MaxPixels = std::int64_t(1) << 28;

// Round to nearest, halves away from zero, as the platform's MulDiv.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  return std::int32_t(std::lround(double(a) * double(b) / double(c)));
}

constexpr std::uint32_t RgbMask = 0xFFFFFF;
std::uint32_t PlainRgb(TColor c) { return std::uint32_t(ColorToRGB(c)) & RgbMask; }

}  // namespace

// ---------------------------------------------------------------------------
// Colours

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

struct NamedValue {
  std::int64_t Value;
  const char* Name;
};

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

bool ValueToName(std::span<const NamedValue> table, std::int64_t value, std::string& name) {
  for (const NamedValue& e : table)
    if (e.Value == value) {
      name = e.Name;
      return true;
    }
  return false;
}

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
  RegisterIntegerConsts(TypeInfo(TColor), &IdentToColor, &ColorToIdent);
  RegisterIntegerConsts(TypeInfo(TFontCharset), &IdentToCharset, &CharsetToIdent);
  return true;
}();

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  std::size_t index = std::size_t(color & 0xFF);
  return index < std::size(SystemColors) ? SystemColors[index] : clBlack;
}

bool ColorToIdent(std::int64_t color, std::string& ident) { return ValueToName(ColorNames, color, ident); }
bool IdentToColor(std::string_view ident, std::int64_t& color) { return NameToValue(ColorNames, ident, color); }
bool CharsetToIdent(std::int64_t charset, std::string& ident) {
  return ValueToName(CharsetNames, charset, ident);
}
bool IdentToCharset(std::string_view ident, std::int64_t& charset) {
  return NameToValue(CharsetNames, ident, charset);
}

std::string ColorToString(TColor color) {
  std::string name;
  if (ColorToIdent(color, name)) return name;
  return Format("$%.8x", {unsigned(color)});
}

TColor StringToColor(std::string_view text) {
  std::int64_t value = 0;
  if (IdentToColor(text, value)) return TColor(value);
  return TColor(StrToInt(text));
}

// ---------------------------------------------------------------------------
// Graphics objects

DEFINE_PLAIN_CLASS(TGraphicsObject, "Graphics")

void TGraphicsObject::Changed() {
  if (OnChange.Assigned()) OnChange(this);
}

struct TFont::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TFont::Charset, &TFont::SetCharset>("Charset", TypeInfo(TFontCharset)),
      OrdProperty<&TFont::Color, &TFont::SetColor>("Color", TypeInfo(TColor)),
      OrdProperty<&TFont::Height, &TFont::SetHeight>("Height", TypeInfo(Integer)),
      StrProperty<&TFont::Name, &TFont::SetName>("Name", TypeInfo(TFontName)),
      OrdProperty<&TFont::Pitch, &TFont::SetPitch>("Pitch", TypeInfo(TFontPitch), fpDefault),
      OrdProperty<&TFont::Size, &TFont::SetSize, &TFont::IsSizeStored>("Size", TypeInfo(Integer)),
      OrdProperty<&TFont::Style, &TFont::SetStyle>("Style", TypeInfo(TFontStyles)),
  };
};
DEFINE_CLASS(TFont, "Graphics")

void TFont::Assign(TPersistent* source) {
  if (const TFont* f = DynCast<TFont>(source)) {
    charset_ = f->charset_;
    color_ = f->color_;
    // The target keeps its resolution; the point size is what carries over.
    height_ = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_ : -MulDiv(f->Size(), pixelsPerInch_, 72);
    name_ = f->name_;
    pitch_ = f->pitch_;
    style_ = f->style_;
    Changed();
    return;
  }
  inherited::Assign(source);
}

bool TFont::IsEqual(const TFont* other) const {
  return other && charset_ == other->charset_ && color_ == other->color_ && height_ == other->height_ &&
         SameText(name_, other->name_) && pitch_ == other->pitch_ && style_ == other->style_;
}

void TFont::SetCharset(TFontCharset v) { Update(charset_, v); }
void TFont::SetColor(TColor v) { Update(color_, v); }
void TFont::SetHeight(std::int32_t v) { Update(height_, v); }
void TFont::SetName(const TFontName& v) { Update(name_, v); }
void TFont::SetPitch(TFontPitch v) { Update(pitch_, v); }
void TFont::SetStyle(TFontStyles v) { Update(style_, v); }
std::int32_t TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
void TFont::SetSize(std::int32_t points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

struct TBrush::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TBrush::Color, &TBrush::SetColor>("Color", TypeInfo(TColor), clWhite),
      OrdProperty<&TBrush::Style, &TBrush::SetStyle>("Style", TypeInfo(TBrushStyle), bsSolid),
  };
};
DEFINE_CLASS(TBrush, "Graphics")

void TBrush::Assign(TPersistent* source) {
  if (const TBrush* b = DynCast<TBrush>(source)) {
    color_ = b->color_;
    style_ = b->style_;
    Changed();
    return;
  }
  inherited::Assign(source);
}

void TBrush::SetColor(TColor v) {
  if (v == color_ && style_ != bsClear) return;
  // A colour means a fill: a clear brush becomes solid, as on the platform.
  if (style_ == bsClear) style_ = bsSolid;
  color_ = v;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) { Update(style_, v); }

struct TPen::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TPen::Color, &TPen::SetColor>("Color", TypeInfo(TColor), clBlack),
      OrdProperty<&TPen::Mode, &TPen::SetMode>("Mode", TypeInfo(TPenMode), pmCopy),
      OrdProperty<&TPen::Style, &TPen::SetStyle>("Style", TypeInfo(TPenStyle), psSolid),
      OrdProperty<&TPen::Width, &TPen::SetWidth>("Width", TypeInfo(Integer), 1),
  };
};
DEFINE_CLASS(TPen, "Graphics")

void TPen::Assign(TPersistent* source) {
  if (const TPen* p = DynCast<TPen>(source)) {
    color_ = p->color_;
    mode_ = p->mode_;
    style_ = p->style_;
    width_ = p->width_;
    Changed();
    return;
  }
  inherited::Assign(source);
}

void TPen::SetColor(TColor v) { Update(color_, v); }
void TPen::SetMode(TPenMode v) { Update(mode_, v); }
void TPen::SetStyle(TPenStyle v) { Update(style_, v); }
void TPen::SetWidth(std::int32_t v) { Update(width_, std::max(v, 0)); }

// ---------------------------------------------------------------------------
// Pixels

namespace {

int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;  // pfDevice holds 24-bit pixels
  }
}

bool HasPalette(TPixelFormat f) { return f == pf1bit || f == pf4bit || f == pf8bit; }

// In 64 bits: a width within MaxPixels times 32 bits overflows an int.
std::int32_t StrideOf(std::int32_t width, int bits) {
  return std::int32_t((std::int64_t(width) * bits + 31) / 32 * 4);
}

// The raw value of pixel x: a palette index, a 16-bit word, or the
// little-endian bytes of a 24/32-bit pixel.
std::uint32_t ReadRaw(const std::uint8_t* row, std::int32_t x, int bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    case 16: return std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
    case 24: return std::uint32_t(row[3 * x]) | (std::uint32_t(row[3 * x + 1]) << 8) | (std::uint32_t(row[3 * x + 2]) << 16);
    default:
      return std::uint32_t(row[4 * x]) | (std::uint32_t(row[4 * x + 1]) << 8) |
             (std::uint32_t(row[4 * x + 2]) << 16) | (std::uint32_t(row[4 * x + 3]) << 24);
  }
}

void WriteRaw(std::uint8_t* row, std::int32_t x, int bits, std::uint32_t v) {
  switch (bits) {
    case 1: {
      std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
      row[x >> 3] = std::uint8_t(v ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4:
      row[x >> 1] = (x & 1) ? std::uint8_t((row[x >> 1] & 0xF0) | (v & 0x0F))
                            : std::uint8_t((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
      break;
    case 8: row[x] = std::uint8_t(v); break;
    case 16:
      row[2 * x] = std::uint8_t(v);
      row[2 * x + 1] = std::uint8_t(v >> 8);
      break;
    case 24:
      for (int i = 0; i < 3; ++i) row[3 * x + i] = std::uint8_t(v >> (8 * i));
      break;
    default:
      for (int i = 0; i < 4; ++i) row[4 * x + i] = std::uint8_t(v >> (8 * i));
  }
}

TColor SwapRedBlue(std::uint32_t v) {
  return TColor(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// 5-bit and 6-bit levels widen by shifting, as the platform's 16-bit
// surfaces do (white reads back as 248,248,248).
TColor DecodeRaw(std::uint32_t raw, TPixelFormat f, const std::vector<TColor>& palette) {
  switch (f) {
    case pf1bit:
    case pf4bit:
    case pf8bit: return raw < palette.size() ? palette[raw] : clBlack;
    case pf15bit: return RGB(std::uint8_t(((raw >> 10) & 31) << 3), std::uint8_t(((raw >> 5) & 31) << 3), std::uint8_t((raw & 31) << 3));
    case pf16bit: return RGB(std::uint8_t(((raw >> 11) & 31) << 3), std::uint8_t(((raw >> 5) & 63) << 2), std::uint8_t((raw & 31) << 3));
    default: return SwapRedBlue(raw & RgbMask);
  }
}

std::uint32_t EncodeDirect(TColor rgb, TPixelFormat f) {
  std::uint32_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  switch (f) {
    case pf15bit: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case pf16bit: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: return b | (g << 8) | (r << 16);  // 24 and 32 bit; the alpha byte is 0
  }
}

std::vector<TColor> DefaultPalette(TPixelFormat f) {
  static constexpr TColor Standard16[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple,
                                          clTeal,  clSilver, clGray,  clRed,   clLime, clYellow,
                                          clBlue,  clFuchsia, clAqua, clWhite};
  switch (f) {
    case pf1bit: return {clBlack, clWhite};
    case pf4bit: return {std::begin(Standard16), std::end(Standard16)};
    case pf8bit: {
      // The 16 standard colours, a 6x6x6 colour cube, then 24 greys.
      std::vector<TColor> p(std::begin(Standard16), std::end(Standard16));
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) p.push_back(RGB(std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)));
      for (int i = 0; i < 24; ++i) p.push_back(RGB(std::uint8_t(8 + 10 * i), std::uint8_t(8 + 10 * i), std::uint8_t(8 + 10 * i)));
      return p;
    }
    default: return {};
  }
}

}  // namespace

int BitsPerPixel(TPixelFormat format) { return BitsOf(format); }

// ---------------------------------------------------------------------------
// TGraphic

DEFINE_PLAIN_CLASS(TGraphic, "Graphics")

namespace {
TBytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFOpenError(Format(LoadResString(&SFOpenError), {path}));
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError(Format(LoadResString(&SFCreateError), {path}));
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw EWriteError(LoadResString(&SWriteError));
}
}  // namespace

void TGraphic::LoadFromFile(const std::string& path) { LoadFromBytes(ReadFileBytes(path)); }
void TGraphic::SaveToFile(const std::string& path) const { WriteFileBytes(path, SaveToBytes()); }

namespace {
TBytes ReadToEnd(TStream& stream) {
  TBytes bytes(std::size_t(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)));
  stream.ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
  return bytes;
}

void WriteBytes(TStream& stream, const TBytes& bytes) {
  stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}
}  // namespace

void TGraphic::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  const std::size_t taken = LoadFromBytes(ReadToEnd(stream));
  stream.SetPosition(start + std::int64_t(taken));
}

void TGraphic::SaveToStream(TStream& stream) const { WriteBytes(stream, SaveToBytes()); }

void TGraphic::DefineProperties(TFiler* filer) {
  const TGraphic* ancestor = DynCast<TGraphic>(filer->Ancestor());
  const bool hasData = ancestor ? ancestor->ClassType() != ClassType() || ancestor->WriteData() != WriteData()
                                : !Empty();
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(ReadToEnd(s)); }, [this](TStream& s) { WriteBytes(s, WriteData()); },
      hasData);
}

void TGraphic::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Changed();
}

void TGraphic::Changed() {
  modified_ = true;
  if (OnChange.Assigned()) OnChange(this);
}

// ---------------------------------------------------------------------------
// TBitmap

DEFINE_PLAIN_CLASS(TBitmap, "Graphics")

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    Reallocate(0, 0, pixelFormat_);
    Changed();
    return;
  }
  if (const TBitmap* b = DynCast<TBitmap>(source)) {
    width_ = b->width_;
    height_ = b->height_;
    pixelFormat_ = b->pixelFormat_;
    stride_ = b->stride_;
    bits_ = b->bits_;
    palette_ = b->palette_;
    transparentColor_ = b->transparentColor_;
    transparentMode_ = b->transparentMode_;
    SetTransparent(b->Transparent());
    Changed();
    return;
  }
  inherited::Assign(source);
}

void TBitmap::Reallocate(std::int32_t width, std::int32_t height, TPixelFormat format) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (std::int64_t(width) * height > MaxPixels) throw EOutOfResources("Out of system resources");
  int bits = BitsOf(format);
  std::int32_t stride = StrideOf(width, bits);
  std::vector<std::uint8_t> fresh(std::size_t(stride) * std::size_t(height));
  if (format == pixelFormat_) {
    for (std::int32_t y = 0; y < std::min(height, height_); ++y)
      for (std::int32_t x = 0; x < std::min(width, width_); ++x)
        WriteRaw(&fresh[std::size_t(y) * stride], x, bits, ReadRaw(&bits_[std::size_t(y) * stride_], x, bits));
  }
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  stride_ = stride;
  bits_ = std::move(fresh);
}

void TBitmap::SetWidth(std::int32_t v) { SetSize(v, height_); }
void TBitmap::SetHeight(std::int32_t v) { SetSize(width_, v); }

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  if (width == width_ && height == height_) return;
  Reallocate(width, height, pixelFormat_);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == pfCustom) throw EInvalidGraphic(SInvalidPixelFormat);
  if (v == pixelFormat_) return;
  const std::vector<std::uint8_t> oldBits = std::move(bits_);
  const std::vector<TColor> oldPalette = std::move(palette_);
  const TPixelFormat oldFormat = pixelFormat_;
  const std::int32_t oldStride = stride_, oldBitsPerPixel = BitsOf(oldFormat);
  const std::int32_t width = width_, height = height_;
  width_ = height_ = 0;
  pixelFormat_ = v;
  palette_ = DefaultPalette(v);
  Reallocate(width, height, v);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      SetPixelColor(x, y, DecodeRaw(ReadRaw(&oldBits[std::size_t(y) * oldStride], x, oldBitsPerPixel), oldFormat, oldPalette));
  Changed();
}

void TBitmap::SetPalette(std::span<const TColor> colours) {
  if (!HasPalette(pixelFormat_)) return;
  std::size_t size = std::size_t(1) << BitsOf(pixelFormat_);
  palette_.assign(size, clBlack);
  for (std::size_t i = 0; i < std::min(size, colours.size()); ++i) palette_[i] = PlainRgb(colours[i]);
  Changed();
}

void* TBitmap::ScanLine(std::int32_t row) {
  return const_cast<void*>(static_cast<const TBitmap*>(this)->ScanLine(row));
}

const void* TBitmap::ScanLine(std::int32_t row) const {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation(SScanLine);
  return &bits_[std::size_t(row) * stride_];
}

TColor TBitmap::PixelColor(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return DecodeRaw(ReadRaw(&bits_[std::size_t(y) * stride_], x, BitsOf(pixelFormat_)), pixelFormat_, palette_);
}

void TBitmap::SetPixelColor(std::int32_t x, std::int32_t y, TColor rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  rgb = PlainRgb(rgb);
  std::uint32_t raw = HasPalette(pixelFormat_) ? NearestPaletteIndex(rgb) : EncodeDirect(rgb, pixelFormat_);
  WriteRaw(&bits_[std::size_t(y) * stride_], x, BitsOf(pixelFormat_), raw);
}

std::uint8_t TBitmap::NearestPaletteIndex(TColor rgb) const {
  std::size_t best = 0;
  int bestDistance = INT32_MAX;
  for (std::size_t i = 0; i < palette_.size() && bestDistance > 0; ++i) {
    int dr = GetRValue(palette_[i]) - GetRValue(rgb), dg = GetGValue(palette_[i]) - GetGValue(rgb),
        db = GetBValue(palette_[i]) - GetBValue(rgb);
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return std::uint8_t(best);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_.reset(new TCanvas(this));
  return canvas_.get();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return PlainRgb(transparentColor_);
  return Empty() ? clDefault : PixelColor(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor v) {
  transparentColor_ = v;
  transparentMode_ = v == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  if (v == transparentMode_) return;
  transparentMode_ = v;
  if (v == tmAuto) transparentColor_ = clDefault;
  else transparentColor_ = TransparentColor();
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& dest) {
  if (Empty() || IsRectEmpty(dest)) return;
  // Drawing a bitmap onto its own canvas reads from a copy.
  TBitmap copy;
  const TBitmap* src = this;
  if (canvas->Surface() == this) {
    copy.Assign(this);
    src = &copy;
  }
  const bool transparent = Transparent();
  const TColor key = transparent ? TransparentColor() : 0;
  const TRect area = [&] {
    TRect r;
    IntersectRect(r, dest, canvas->ClipRect());
    return r;
  }();
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * height_ / dest.Height());
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * width_ / dest.Width());
      TColor c = src->PixelColor(sx, sy);
      if (transparent && c == key) continue;
      canvas->SetPixels(x, y, c);
    }
  }
}

// ---------------------------------------------------------------------------
// Device-independent bitmaps (the pixel part of BMP and ICO files)

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Bounds-checked little-endian reads; any read past the end is bad data.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> data, const char* error) : data_(data), error_(error) {}
  void Need(std::size_t at, std::size_t count) const {
    if (at > data_.size() || count > data_.size() - at) Fail();
  }
  [[noreturn]] void Fail() const { throw EInvalidGraphic(error_); }
  std::uint8_t U8(std::size_t at) const { Need(at, 1); return data_[at]; }
  std::uint16_t U16(std::size_t at) const { Need(at, 2); return std::uint16_t(data_[at] | (data_[at + 1] << 8)); }
  std::uint32_t U32(std::size_t at) const { return U16(at) | (std::uint32_t(U16(at + 2)) << 16); }
  std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }
  std::span<const std::uint8_t> Slice(std::size_t at, std::size_t count) const {
    Need(at, count);
    return data_.subspan(at, count);
  }
  std::size_t Size() const { return data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  const char* error_;
};

void PutU16(TBytes& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void PutU32(TBytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

struct DibHeader {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // as stored; icons store twice the image height
  bool TopDown = false;
  TPixelFormat Format = pf24bit;
  std::vector<TColor> Palette;
  std::size_t End = 0;  // offset just past header, masks and colour table
};

TPixelFormat FormatOfMasks(int bits, const std::uint32_t masks[3], const ByteReader& r) {
  if (bits == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) return pf15bit;
  if (bits == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) return pf16bit;
  if (bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) return pf32bit;
  r.Fail();
}

TPixelFormat FormatOfBits(int bits, const ByteReader& r) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf15bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: r.Fail();
  }
}

// Reads a BITMAPINFOHEADER (or a core, V4 or V5 header) at `at`.
DibHeader ReadDibHeader(const ByteReader& r, std::size_t at) {
  DibHeader h;
  const std::uint32_t size = r.U32(at);
  int bits = 0;
  std::size_t entrySize = 4;
  std::uint32_t colours = 0;
  if (size == 12) {  // the old core header: 16-bit sizes, 3-byte colour entries
    h.Width = r.U16(at + 4);
    h.Height = r.U16(at + 6);
    bits = r.U16(at + 10);
    h.Format = FormatOfBits(bits, r);
    entrySize = 3;
    h.End = at + size;
  } else if (size >= InfoHeaderSize && size <= 1024) {
    h.Width = r.I32(at + 4);
    h.Height = r.I32(at + 8);
    bits = r.U16(at + 14);
    const std::uint32_t compression = r.U32(at + 16);
    colours = r.U32(at + 32);
    h.End = at + size;
    if (compression == BI_BITFIELDS) {
      std::size_t maskAt = size >= 52 ? at + InfoHeaderSize : at + size;
      const std::uint32_t masks[3] = {r.U32(maskAt), r.U32(maskAt + 4), r.U32(maskAt + 8)};
      h.Format = FormatOfMasks(bits, masks, r);
      if (size < 52) h.End += 12;
    } else if (compression == BI_RGB) {
      h.Format = FormatOfBits(bits, r);
    } else {
      r.Fail();  // run-length and embedded formats are not read
    }
  } else {
    r.Fail();
  }
  if (h.Height < 0) {
    h.TopDown = true;
    h.Height = h.Height == INT32_MIN ? 0 : -h.Height;
  }
  if (h.Width <= 0 || h.Height <= 0 || std::int64_t(h.Width) * h.Height > MaxPixels) r.Fail();
  if (HasPalette(h.Format)) {
    const std::uint32_t full = 1u << bits;
    if (colours > full) r.Fail();
    const std::uint32_t count = colours ? colours : full;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::size_t e = h.End + i * entrySize;
      h.Palette.push_back(RGB(r.U8(e + 2), r.U8(e + 1), r.U8(e)));
    }
    h.End += count * entrySize;
  } else {
    h.End += std::size_t(colours) * entrySize;  // an optional colour table, not needed
  }
  return h;
}

// Fills `into` with `height` rows of pixels stored at `at`; returns the end offset.
std::size_t ReadDibPixels(const ByteReader& r, const DibHeader& h, std::int32_t height, std::size_t at,
                          TBitmap& into) {
  // The data must hold every row before the bitmap is sized for them.
  const std::size_t stride = std::size_t(StrideOf(h.Width, BitsOf(h.Format)));
  std::span<const std::uint8_t> pixels = r.Slice(at, stride * std::size_t(height));
  into.SetPixelFormat(h.Format);
  into.SetSize(h.Width, height);
  into.SetPalette(h.Palette);
  for (std::int32_t y = 0; y < height; ++y) {
    std::size_t row = std::size_t(h.TopDown ? y : height - 1 - y);
    std::memcpy(into.ScanLine(y), pixels.data() + row * stride, stride);
  }
  return at + pixels.size();
}

// BITMAPINFOHEADER, bit masks and colour table of `b`; `heightField` is
// what the header's height says (icons double it).
void PutDibHeader(TBytes& out, const TBitmap& b, std::int32_t heightField, std::uint32_t imageSize) {
  const bool bitFields = b.PixelFormat() == pf16bit;
  PutU32(out, InfoHeaderSize);
  PutU32(out, std::uint32_t(b.Width()));
  PutU32(out, std::uint32_t(heightField));
  PutU16(out, 1);
  PutU16(out, std::uint32_t(BitsPerPixel(b.PixelFormat())));
  PutU32(out, bitFields ? BI_BITFIELDS : BI_RGB);
  PutU32(out, imageSize);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);  // a full colour table
  PutU32(out, 0);
  if (bitFields) {
    PutU32(out, 0xF800);
    PutU32(out, 0x07E0);
    PutU32(out, 0x001F);
  }
  for (TColor c : b.Palette()) {
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    out.push_back(0);
  }
}

std::size_t DibHeaderSize(const TBitmap& b) {
  return InfoHeaderSize + (b.PixelFormat() == pf16bit ? 12 : 0) + 4 * b.Palette().size();
}

void PutRowsBottomUp(TBytes& out, const TBitmap& b) {
  const std::size_t stride = std::size_t(b.BytesPerScanLine());
  for (std::int32_t y = b.Height() - 1; y >= 0; --y) {
    const auto* row = static_cast<const std::uint8_t*>(b.ScanLine(y));
    out.insert(out.end(), row, row + stride);
  }
}

}  // namespace

void TBitmap::TakePixels(TBitmap& source) {
  width_ = source.width_;
  height_ = source.height_;
  pixelFormat_ = source.pixelFormat_;
  stride_ = source.stride_;
  bits_ = std::move(source.bits_);
  palette_ = std::move(source.palette_);
}

std::size_t TBitmap::LoadFromBytes(std::span<const std::uint8_t> data) {
  if (data.empty()) {
    Assign(nullptr);
    return 0;
  }
  ByteReader r(data, SInvalidBitmap);
  if (r.U8(0) != 'B' || r.U8(1) != 'M') r.Fail();
  const std::size_t fileSize = r.U32(2);
  const std::size_t pixelsAt = r.U32(10);
  const DibHeader h = ReadDibHeader(r, FileHeaderSize);
  TBitmap image;
  std::size_t end = ReadDibPixels(r, h, h.Height, pixelsAt, image);
  if (fileSize >= end && fileSize <= data.size()) end = fileSize;
  TakePixels(image);
  Changed();
  return end;
}

TBytes TBitmap::SaveToBytes() const {
  TBytes out;
  if (Empty()) return out;
  const std::uint32_t imageSize = std::uint32_t(stride_) * std::uint32_t(height_);
  const std::uint32_t pixelsAt = std::uint32_t(FileHeaderSize + DibHeaderSize(*this));
  out.reserve(pixelsAt + imageSize);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, pixelsAt + imageSize);
  PutU32(out, 0);
  PutU32(out, pixelsAt);
  PutDibHeader(out, *this, height_, imageSize);
  PutRowsBottomUp(out, *this);
  return out;
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, std::string_view name) {
  HRSRC res = FindResource(instance, name, TResourceType::Bitmap);
  if (!res) throw EResNotFound(Format(LoadResString(&SResNotFound), {name}));
  std::span<const std::uint8_t> data = ResourceData(res);
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
    LoadFromBytes(data);
    return;
  }
  // A bitmap resource proper: the header and colour table, then the pixels.
  ByteReader r(data, SInvalidBitmap);
  const DibHeader h = ReadDibHeader(r, 0);
  TBitmap image;
  ReadDibPixels(r, h, h.Height, h.End, image);
  TakePixels(image);
  Changed();
}

void TBitmap::ReadData(std::span<const std::uint8_t> data) {
  ByteReader r(data, SInvalidBitmap);
  const std::uint32_t size = r.U32(0);
  LoadFromBytes(r.Slice(4, size));
}

TBytes TBitmap::WriteData() const {
  TBytes image = SaveToBytes();
  TBytes out;
  PutU32(out, std::uint32_t(image.size()));
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

namespace {
// libpng reports errors by long jump, so this frame holds nothing that
// needs unwinding.
bool WritePngRows(std::FILE* file, std::uint32_t width, std::uint32_t height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

void TBitmap::SaveToPNGFile(const std::string& path) const {
  if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
  const bool transparent = Transparent();
  const TColor key = transparent ? TransparentColor() : 0;
  std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
  for (std::int32_t y = 0; y < height_; ++y) {
    std::uint8_t* row = &pixels[std::size_t(y) * std::size_t(width_) * 4];
    rows[std::size_t(y)] = row;
    for (std::int32_t x = 0; x < width_; ++x) {
      TColor c = PixelColor(x, y);
      row[4 * x] = GetRValue(c);
      row[4 * x + 1] = GetGValue(c);
      row[4 * x + 2] = GetBValue(c);
      row[4 * x + 3] = transparent && c == key ? 0 : 255;
    }
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw EFCreateError(Format(LoadResString(&SFCreateError), {path}));
  if (!WritePngRows(file.get(), std::uint32_t(width_), std::uint32_t(height_), rows.data()))
    throw EWriteError(LoadResString(&SWriteError));
  if (std::fflush(file.get()) != 0) throw EWriteError(LoadResString(&SWriteError));
}

// ---------------------------------------------------------------------------
// TIcon

DEFINE_PLAIN_CLASS(TIcon, "Graphics")

TIcon::TIcon() : image_(new TBitmap) {}
TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    image_->Assign(nullptr);
    mask_.clear();
    file_.clear();
    handle_ = 0;
    Changed();
    return;
  }
  if (const TIcon* icon = DynCast<TIcon>(source)) {
    image_->Assign(icon->image_.get());
    mask_ = icon->mask_;
    file_ = icon->file_;
    handle_ = icon->handle_;
    Changed();
    return;
  }
  inherited::Assign(source);
}

bool TIcon::Empty() const { return image_->Empty(); }
std::int32_t TIcon::Width() const { return image_->Width(); }
std::int32_t TIcon::Height() const { return image_->Height(); }
void TIcon::SetWidth(std::int32_t) { throw EInvalidGraphicOperation(SChangeIconSize); }
void TIcon::SetHeight(std::int32_t) { throw EInvalidGraphicOperation(SChangeIconSize); }

void TIcon::SetImage(const TBitmap* image, const TBitmap* mask) {
  image_->Assign(const_cast<TBitmap*>(image));
  const std::int32_t w = image_->Width(), h = image_->Height();
  mask_.assign(std::size_t(w) * std::size_t(h), false);
  if (mask)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) mask_[std::size_t(y) * w + x] = mask->PixelColor(x, y) > 0;
  file_.clear();
  handle_ = 0;
  Changed();
}

bool TIcon::IsMasked(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return true;
  return mask_[std::size_t(y) * std::size_t(Width()) + std::size_t(x)];
}

namespace {
constexpr std::size_t IconDirSize = 6;
constexpr std::size_t IconEntrySize = 16;

struct IconEntry {
  std::int32_t Width, Height;
  int Bits;
  std::size_t Offset, Size;
  bool Readable;  // a device-independent bitmap (not an embedded PNG)
};

IconEntry ReadIconEntry(const ByteReader& r, std::size_t at) {
  IconEntry e;
  e.Width = r.U8(at) ? r.U8(at) : 256;
  e.Height = r.U8(at + 1) ? r.U8(at + 1) : 256;
  e.Bits = r.U16(at + 6);
  e.Size = r.U32(at + 8);
  e.Offset = r.U32(at + 12);
  r.Need(e.Offset, e.Size);
  const std::uint32_t headerSize = e.Size >= 16 ? r.U32(e.Offset) : 0;
  e.Readable = headerSize == 12 || (headerSize >= InfoHeaderSize && headerSize <= 1024);
  if (e.Readable) e.Bits = headerSize == 12 ? r.U16(e.Offset + 10) : r.U16(e.Offset + 14);
  return e;
}

// The 32x32 image of most colours, else the first one that can be read.
const IconEntry* ChooseIconEntry(const std::vector<IconEntry>& entries) {
  const IconEntry* chosen = nullptr;
  for (const IconEntry& e : entries) {
    if (!e.Readable) continue;
    bool standard = e.Width == 32 && e.Height == 32;
    bool chosenStandard = chosen && chosen->Width == 32 && chosen->Height == 32;
    if (!chosen || (standard && (!chosenStandard || e.Bits > chosen->Bits))) chosen = &e;
  }
  return chosen;
}
}  // namespace

std::size_t TIcon::LoadFromBytes(std::span<const std::uint8_t> data) {
  ByteReader r(data, SInvalidIcon);
  if (r.U16(0) != 0 || r.U16(2) != 1 || r.U16(4) == 0) r.Fail();
  const std::size_t count = r.U16(4);
  std::size_t end = IconDirSize + count * IconEntrySize;
  r.Need(0, end);
  std::vector<IconEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(ReadIconEntry(r, IconDirSize + i * IconEntrySize));
    end = std::max(end, entries.back().Offset + entries.back().Size);
  }
  const IconEntry* chosen = ChooseIconEntry(entries);
  if (!chosen) r.Fail();

  ByteReader dib(r.Slice(chosen->Offset, chosen->Size), SInvalidIcon);
  const DibHeader h = ReadDibHeader(dib, 0);
  const std::int32_t height = h.Height / 2;  // colour rows, then as many mask rows
  if (height == 0 || h.TopDown) dib.Fail();
  TBitmap image;
  const std::size_t maskAt = ReadDibPixels(dib, h, height, h.End, image);
  const std::size_t maskStride = std::size_t(StrideOf(h.Width, 1));
  std::span<const std::uint8_t> maskBits = dib.Slice(maskAt, maskStride * std::size_t(height));

  image_->Assign(&image);
  mask_.assign(std::size_t(h.Width) * std::size_t(height), false);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < h.Width; ++x)
      mask_[std::size_t(y) * h.Width + x] = ReadRaw(&maskBits[std::size_t(height - 1 - y) * maskStride], x, 1) != 0;
  file_.assign(data.begin(), data.begin() + std::ptrdiff_t(end));
  handle_ = 0;
  Changed();
  return end;
}

void TIcon::SetHandle(HICON icon) {
  if (!icon) {
    Assign(nullptr);
    return;
  }
  HRSRC res = IconResource(icon);
  if (!res) throw EInvalidGraphic(SInvalidIcon);
  LoadFromBytes(ResourceData(res));
  handle_ = icon;
}

TBytes TIcon::SaveToBytes() const {
  if (!file_.empty()) return file_;
  if (Empty()) return {};
  return EncodeImage();
}

TBytes TIcon::EncodeImage() const {
  TBitmap image;
  image.Assign(image_.get());
  const TPixelFormat f = image.PixelFormat();
  if (f != pf1bit && f != pf4bit && f != pf8bit && f != pf32bit) image.SetPixelFormat(pf24bit);
  const std::int32_t w = image.Width(), h = image.Height();
  // Masked pixels are black in the colour image, so that the platform's
  // AND-then-XOR drawing leaves what lies beneath untouched.
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (IsMasked(x, y)) image.SetPixelColor(x, y, clBlack);
  const std::size_t maskStride = std::size_t(StrideOf(w, 1));
  const std::size_t colourSize = std::size_t(image.BytesPerScanLine()) * std::size_t(h);
  const std::size_t maskSize = maskStride * std::size_t(h);
  const int bits = BitsPerPixel(image.PixelFormat());

  TBytes dib;
  PutDibHeader(dib, image, 2 * h, std::uint32_t(colourSize + maskSize));
  PutRowsBottomUp(dib, image);
  for (std::int32_t y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskStride);
    for (std::int32_t x = 0; x < w; ++x) WriteRaw(row.data(), x, 1, IsMasked(x, y) ? 1 : 0);
    dib.insert(dib.end(), row.begin(), row.end());
  }

  TBytes out;
  PutU16(out, 0);
  PutU16(out, 1);
  PutU16(out, 1);
  out.push_back(std::uint8_t(w >= 256 ? 0 : w));
  out.push_back(std::uint8_t(h >= 256 ? 0 : h));
  out.push_back(std::uint8_t(bits < 8 ? 1 << bits : 0));
  out.push_back(0);
  PutU16(out, 1);
  PutU16(out, std::uint32_t(bits));
  PutU32(out, std::uint32_t(dib.size()));
  PutU32(out, std::uint32_t(IconDirSize + IconEntrySize));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

void TIcon::Draw(TCanvas* canvas, const TRect& dest) {
  if (Empty() || IsRectEmpty(dest)) return;
  const std::int32_t w = Width(), h = Height();
  // A 32-bit image whose alpha bytes are not all zero blends by them.
  bool alpha = false;
  if (image_->PixelFormat() == pf32bit)
    for (std::int32_t y = 0; y < h && !alpha; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(image_->ScanLine(y));
      for (std::int32_t x = 0; x < w && !alpha; ++x) alpha = row[4 * x + 3] != 0;
    }
  TRect area;
  IntersectRect(area, dest, canvas->ClipRect());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * h / dest.Height());
    const auto* row = static_cast<const std::uint8_t*>(image_->ScanLine(sy));
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * w / dest.Width());
      if (IsMasked(sx, sy)) continue;
      if (alpha) canvas->BlendPixel(x, y, image_->PixelColor(sx, sy), row[4 * sx + 3]);
      else canvas->SetPixels(x, y, image_->PixelColor(sx, sy));
    }
  }
}

// ---------------------------------------------------------------------------
// TPicture

DEFINE_PLAIN_CLASS(TPicture, "Graphics")

TPicture::~TPicture() = default;

namespace {
// The graphic classes a picture can hold and read back by name.
constexpr TClass GraphicClasses[] = {&TBitmap::ClassRecord, &TIcon::ClassRecord};

TGraphic* NewGraphic(TClass cls) { return static_cast<TGraphic*>(cls->NewInstance()); }

std::string LowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return LowerCase(path.substr(dot + 1));
}
}  // namespace

void TPicture::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) SetGraphic(nullptr);
  else if (TPicture* p = DynCast<TPicture>(source)) SetGraphic(p->Graphic());
  else if (TGraphic* g = DynCast<TGraphic>(source)) SetGraphic(g);
  else inherited::Assign(source);
}

void TPicture::SetGraphic(TGraphic* graphic) {
  if (!graphic) {
    ReplaceGraphic(nullptr);
    return;
  }
  Owned<TGraphic> copy(NewGraphic(graphic->ClassType()));
  copy->Assign(graphic);
  ReplaceGraphic(copy.release());
}

void TPicture::ReplaceGraphic(TGraphic* fresh) {
  graphic_.reset(fresh);
  if (fresh) fresh->OnChange = MakeEvent<TNotifyEvent, &TPicture::GraphicChanged>(this);
  Changed();
}

TBitmap* TPicture::Bitmap() {
  if (!Is<TBitmap>(graphic_.get())) ReplaceGraphic(new TBitmap);
  return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon() {
  if (!Is<TIcon>(graphic_.get())) ReplaceGraphic(new TIcon);
  return static_cast<TIcon*>(graphic_.get());
}

void TPicture::LoadFromFile(const std::string& path) {
  std::string ext = LowerExtension(path);
  TClass cls = ext == "bmp" ? TBitmap::StaticClass() : ext == "ico" ? TIcon::StaticClass() : nullptr;
  if (!cls) throw EInvalidGraphic(Format(SUnknownExtension, {ext}));
  Owned<TGraphic> graphic(NewGraphic(cls));
  graphic->LoadFromFile(path);
  ReplaceGraphic(graphic.release());
}

void TPicture::SaveToFile(const std::string& path) const {
  if (graphic_) graphic_->SaveToFile(path);
}

TBytes TPicture::WriteData() const {
  std::string name = graphic_ ? graphic_->ClassName() : "";
  TBytes out{std::uint8_t(name.size())};
  out.insert(out.end(), name.begin(), name.end());
  if (graphic_) {
    TBytes data = graphic_->WriteData();
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

void TPicture::ReadData(std::span<const std::uint8_t> data) {
  ByteReader r(data, "Invalid picture data");
  const std::size_t length = r.U8(0);
  std::span<const std::uint8_t> nameBytes = r.Slice(1, length);
  const std::string name(nameBytes.begin(), nameBytes.end());
  if (name.empty()) {
    ReplaceGraphic(nullptr);
    return;
  }
  auto known = std::find_if(std::begin(GraphicClasses), std::end(GraphicClasses),
                            [&](TClass c) { return c->ClassNameIs(name); });
  if (known == std::end(GraphicClasses)) throw EInvalidGraphic(Format("Unknown graphic class %s", {name}));
  Owned<TGraphic> graphic(NewGraphic(*known));
  graphic->ReadData(data.subspan(1 + length));
  ReplaceGraphic(graphic.release());
}

void TPicture::DefineProperties(TFiler* filer) {
  const TPicture* ancestor = DynCast<TPicture>(filer->Ancestor());
  const bool hasData = ancestor ? ancestor->WriteData() != WriteData() : graphic_ != nullptr;
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(ReadToEnd(s)); }, [this](TStream& s) { WriteBytes(s, WriteData()); },
      hasData);
}

void TPicture::Changed() {
  if (OnChange.Assigned()) OnChange(this);
}

void TPicture::GraphicChanged(TObject*) { Changed(); }

// ---------------------------------------------------------------------------
// Fonts: faces found through fontconfig, rendered by FreeType

namespace {

struct FaceKey {
  std::string Name;  // lower case
  std::int32_t Height;
  bool Bold;
  bool Italic;
  friend auto operator<=>(const FaceKey&, const FaceKey&) = default;
};

struct Glyph {
  std::int32_t Left = 0, Top = 0, Width = 0, Rows = 0, Advance = 0;
  std::vector<std::uint8_t> Coverage;  // Rows x Width, 0..255
};

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

struct FontMatch {
  std::string File;
  int Index = 0;
  bool Bold = false;
  bool Italic = false;
};

// fontconfig's best face for `family`; it may be of another family.
PatternPtr BestFace(const std::string& family, bool bold, bool italic) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return PatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

bool IsOfFamily(const FcPattern* face, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (SameText(reinterpret_cast<const char*>(name), family)) return true;
  return false;
}

// The bitmap-era UI faces the forms are laid out for are not installed
// here; metric-compatible faces draw them at their widths.
struct FaceSubstitute {
  std::string_view Classic;  // lower case
  std::string_view Face;
};
constexpr FaceSubstitute FaceSubstitutes[] = {
    {"ms sans serif", "Liberation Sans"}, {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"}, {"arial", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
};

// The substitute's face if `family` has one and it is installed,
// otherwise whatever fontconfig picks for `family` itself.
PatternPtr ChosenFace(const std::string& family, bool bold, bool italic) {
  for (const FaceSubstitute& s : FaceSubstitutes) {
    if (s.Classic != family) continue;
    const std::string face(s.Face);
    if (PatternPtr match = BestFace(face, bold, italic); match && IsOfFamily(match.get(), face)) return match;
  }
  return BestFace(family, bold, italic);
}

FontMatch MatchFont(const std::string& family, bool bold, bool italic) {
  PatternPtr match = ChosenFace(family, bold, italic);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw EInvalidGraphicOperation(Format("No installed font matches \"%s\"", {family}));
  FontMatch m;
  m.File = reinterpret_cast<const char*>(file);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &m.Index);
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  m.Bold = weight >= FC_WEIGHT_DEMIBOLD;
  m.Italic = slant != FC_SLANT_ROMAN;
  return m;
}

std::int32_t Scaled(long fontUnits, std::int32_t pixelsPerEm, long unitsPerEm) {
  return std::int32_t(std::lround(double(fontUnits) * pixelsPerEm / double(unitsPerEm)));
}

constexpr std::int32_t MaxPixelsPerEm = 1024;

class FontFace {
 public:
  FontFace(FT_Library library, const FaceKey& key) {
    const FontMatch m = MatchFont(key.Name, key.Bold, key.Italic);
    if (FT_New_Face(library, m.File.c_str(), m.Index, &face_) != 0)
      throw EInvalidGraphicOperation(Format("Cannot load the font file \"%s\"", {m.File}));
    emboldened_ = key.Bold && !m.Bold;
    slanted_ = key.Italic && !m.Italic;
    // The cell is the face's Windows ascent and descent, as the platform
    // measures it; a negative height asks for that many pixels per em.
    const long unitsPerEm = face_->units_per_EM ? face_->units_per_EM : 2048;
    long ascent = face_->ascender, descent = -face_->descender;
    long strikePosition = ascent / 3, strikeSize = face_->underline_thickness;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
      strikePosition = os2->yStrikeoutPosition;
      strikeSize = os2->yStrikeoutSize;
    }
    // Height 0 asks for the default size; 11 pixels per em is the platform's 8 points.
    std::int32_t pixelsPerEm = key.Height < 0 ? -key.Height
                               : key.Height > 0 ? Scaled(key.Height, std::int32_t(unitsPerEm), ascent + descent)
                                                : 11;
    // A glyph is rendered whole, even where a surface clips it: past this
    // size a single letter would take megabytes.
    pixelsPerEm = std::clamp(pixelsPerEm, 1, MaxPixelsPerEm);
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelsPerEm));
    Ascent = Scaled(ascent, pixelsPerEm, unitsPerEm);
    // Rounded up, so that descenders stay inside the cell.
    Descent = std::int32_t(std::ceil(double(descent) * pixelsPerEm / double(unitsPerEm)));
    UnderlineOffset = std::max(1, Scaled(-face_->underline_position, pixelsPerEm, unitsPerEm));
    LineThickness = std::max(1, Scaled(face_->underline_thickness, pixelsPerEm, unitsPerEm));
    StrikeOffset = std::max(1, Scaled(strikePosition, pixelsPerEm, unitsPerEm));
    StrikeThickness = std::max(1, Scaled(strikeSize, pixelsPerEm, unitsPerEm));
  }
  ~FontFace() { FT_Done_Face(face_); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const Glyph& GlyphOf(std::uint32_t code) {
    auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    Glyph& g = glyphs_[code];
    if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    if (slanted_) FT_GlyphSlot_Oblique(slot);
    if (emboldened_) FT_GlyphSlot_Embolden(slot);
    g.Advance = std::int32_t((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = std::int32_t(bm.width);
    g.Rows = std::int32_t(bm.rows);
    g.Coverage.resize(std::size_t(g.Width) * std::size_t(g.Rows));
    glyphBytes_ += g.Coverage.size();
    for (std::int32_t r = 0; r < g.Rows; ++r) {
      const unsigned char* src = bm.pitch >= 0 ? bm.buffer + std::ptrdiff_t(r) * bm.pitch
                                               : bm.buffer + std::ptrdiff_t(g.Rows - 1 - r) * -bm.pitch;
      std::memcpy(&g.Coverage[std::size_t(r) * std::size_t(g.Width)], src, std::size_t(g.Width));
    }
    return g;
  }

  std::size_t GlyphBytes() const { return glyphBytes_; }

  std::int32_t Ascent = 0, Descent = 0;
  std::int32_t UnderlineOffset = 1, LineThickness = 1;  // below the baseline
  std::int32_t StrikeOffset = 1, StrikeThickness = 1;   // above the baseline

 private:
  FT_Face face_ = nullptr;
  bool emboldened_ = false;
  bool slanted_ = false;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::size_t glyphBytes_ = 0;
};

// Faces by (name, height, bold, italic). The class library draws on the
// main thread only, so the cache takes no lock. Layouts may ask for any
// number of fonts, so the cache keeps the faces used last, within a count
// and a budget of rendered glyphs. A face is held only while drawing with
// one font, so the face returned is never the one let go.
class FontCache {
 public:
  static FontCache& Instance() {
    static FontCache cache;
    return cache;
  }
  FontFace& FaceFor(const TFont& font) {
    FaceKey key{LowerCase(font.Name()), font.Height(), font.Style().Contains(fsBold),
                font.Style().Contains(fsItalic)};
    ++clock_;
    auto found = faces_.find(key);
    if (found == faces_.end()) {
      auto face = std::make_unique<FontFace>(library_, key);
      found = faces_.emplace(std::move(key), Entry{std::move(face), 0}).first;
    }
    found->second.LastUse = clock_;
    Trim();
    return *found->second.Face;
  }

 private:
  FontCache() {
    if (FT_Init_FreeType(&library_) != 0) throw EOutOfResources("Cannot start the font renderer");
  }
  ~FontCache() {
    faces_.clear();
    FT_Done_FreeType(library_);
    FcFini();
  }

  static constexpr std::size_t MaxFaces = 32;
  static constexpr std::size_t MaxGlyphBytes = 32 << 20;

  struct Entry {
    std::unique_ptr<FontFace> Face;
    std::uint64_t LastUse;
  };

  // Lets go of the least recently used faces, never of the one just used.
  void Trim() {
    while (faces_.size() > 1) {
      std::size_t bytes = 0;
      auto oldest = faces_.begin();
      for (auto it = faces_.begin(); it != faces_.end(); ++it) {
        bytes += it->second.Face->GlyphBytes();
        if (it->second.LastUse < oldest->second.LastUse) oldest = it;
      }
      if (faces_.size() <= MaxFaces && bytes <= MaxGlyphBytes) return;
      faces_.erase(oldest);
    }
  }

  FT_Library library_ = nullptr;
  std::map<FaceKey, Entry> faces_;
  std::uint64_t clock_ = 0;
};

// Text is single-byte in the Windows Western code page.
std::uint32_t CodePoint(char c) {
  static constexpr std::uint16_t High[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : b;
}

// A line's ink starts at its cell's left edge: a first glyph that reaches
// left of its origin moves the line right, and the cell also takes in what
// the last glyph reaches past its advance, so all ink lies in the extent.
struct LineLayout {
  std::int32_t Lead = 0;
  std::int32_t Width = 0;
};

LineLayout LayoutOf(FontFace& face, std::string_view text) {
  LineLayout l;
  if (text.empty()) return l;
  const Glyph& first = face.GlyphOf(CodePoint(text.front()));
  if (first.Width > 0) l.Lead = std::max(0, -first.Left);
  for (char c : text) l.Width += face.GlyphOf(CodePoint(c)).Advance;
  const Glyph& last = face.GlyphOf(CodePoint(text.back()));
  const std::int32_t overhang = last.Width > 0 ? last.Left + last.Width - last.Advance : 0;
  l.Width += l.Lead + std::max(0, overhang);
  return l;
}

std::int32_t TextWidthOf(FontFace& face, std::string_view text) { return LayoutOf(face, text).Width; }

}  // namespace

// ---------------------------------------------------------------------------
// TCanvas

DEFINE_PLAIN_CLASS(TCanvas, "Graphics")

TCanvas::TCanvas() : brush_(new TBrush), pen_(new TPen), font_(new TFont) {}
TCanvas::TCanvas(TBitmap* surface) : TCanvas() { surface_ = surface; }
TCanvas::~TCanvas() = default;

void TCanvas::Bind(TBitmap* surface) {
  surface_ = surface;
  state_ = {};
}

void TCanvas::MoveOrigin(std::int32_t dx, std::int32_t dy) {
  state_.Origin.X += dx;
  state_.Origin.Y += dy;
}

TRect TCanvas::DeviceClip() const {
  if (!surface_) return {};
  TRect bounds = Rect(0, 0, surface_->Width(), surface_->Height());
  if (!state_.Clipped) return bounds;
  TRect r;
  IntersectRect(r, bounds, state_.Clip);
  return r;
}

bool TCanvas::Visible(std::int32_t deviceX, std::int32_t deviceY) const {
  return PtInRect(DeviceClip(), {deviceX, deviceY});
}

TRect TCanvas::ClipRect() const {
  TRect r = DeviceClip();
  OffsetRect(r, -state_.Origin.X, -state_.Origin.Y);
  return r;
}

void TCanvas::SetClipRect(const TRect& r) {
  state_.Clip = r;
  OffsetRect(state_.Clip, state_.Origin.X, state_.Origin.Y);
  state_.Clipped = true;
}

void TCanvas::IntersectClipRect(const TRect& r) {
  TRect device = r;
  OffsetRect(device, state_.Origin.X, state_.Origin.Y);
  if (state_.Clipped) IntersectRect(state_.Clip, state_.Clip, device);
  else state_.Clip = device;
  state_.Clipped = true;
}

TColor TCanvas::Pixels(std::int32_t x, std::int32_t y) const {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  return Visible(x, y) ? surface_->PixelColor(x, y) : -1;
}

void TCanvas::SetPixels(std::int32_t x, std::int32_t y, TColor color) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (Visible(x, y)) surface_->SetPixelColor(x, y, PlainRgb(color));
}

void TCanvas::BlendPixel(std::int32_t x, std::int32_t y, TColor color, std::uint8_t coverage) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (coverage == 0 || !Visible(x, y)) return;
  const TColor over = PlainRgb(color);
  if (coverage == 255) {
    surface_->SetPixelColor(x, y, over);
    return;
  }
  const TColor under = surface_->PixelColor(x, y);
  auto mix = [&](std::uint8_t s, std::uint8_t d) {
    return std::uint8_t((s * coverage + d * (255 - coverage) + 127) / 255);
  };
  surface_->SetPixelColor(x, y, RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
                                    mix(GetBValue(over), GetBValue(under))));
}

void TCanvas::FillSolid(const TRect& r, TColor color) {
  TRect area = r;
  OffsetRect(area, state_.Origin.X, state_.Origin.Y);
  if (!IntersectRect(area, area, DeviceClip())) return;
  const TColor rgb = PlainRgb(color);
  const int bytesPerPixel = BitsOf(surface_->PixelFormat()) / 8;
  if (bytesPerPixel == 0) {
    for (std::int32_t y = area.Top; y < area.Bottom; ++y)
      for (std::int32_t x = area.Left; x < area.Right; ++x) surface_->SetPixelColor(x, y, rgb);
    return;
  }
  // A pixel's stored bytes do not depend on where it lies: encode the first
  // one, then copy its bytes along the first row and that row down the rest.
  if (!IntersectRect(area, area, Rect(0, 0, surface_->Width(), surface_->Height()))) return;
  surface_->SetPixelColor(area.Left, area.Top, rgb);
  const std::size_t offset = std::size_t(area.Left) * bytesPerPixel;
  const std::size_t span = std::size_t(area.Right - area.Left) * bytesPerPixel;
  auto* first = static_cast<std::uint8_t*>(surface_->ScanLine(area.Top)) + offset;
  for (std::size_t filled = bytesPerPixel; filled < span;) {
    const std::size_t chunk = std::min(filled, span - filled);
    std::memcpy(first + filled, first, chunk);
    filled += chunk;
  }
  for (std::int32_t y = area.Top + 1; y < area.Bottom; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface_->ScanLine(y)) + offset, first, span);
}

namespace {
// Hatch lines every 8 device pixels; the pixels between them are left as
// they are (the brush's background is transparent).
bool HatchHit(TBrushStyle style, std::int32_t x, std::int32_t y) {
  const bool horizontal = (y & 7) == 0, vertical = (x & 7) == 0;
  const bool forward = ((x - y) & 7) == 0, backward = ((x + y) & 7) == 0;
  switch (style) {
    case bsHorizontal: return horizontal;
    case bsVertical: return vertical;
    case bsFDiagonal: return forward;
    case bsBDiagonal: return backward;
    case bsCross: return horizontal || vertical;
    case bsDiagCross: return forward || backward;
    default: return true;
  }
}

TColor ApplyPenMode(TPenMode mode, std::uint32_t pen, std::uint32_t dest) {
  std::uint32_t v = 0;
  switch (mode) {
    case pmBlack: v = 0; break;
    case pmWhite: v = RgbMask; break;
    case pmNop: v = dest; break;
    case pmNot: v = ~dest; break;
    case pmCopy: v = pen; break;
    case pmNotCopy: v = ~pen; break;
    case pmMergePenNot: v = pen | ~dest; break;
    case pmMaskPenNot: v = pen & ~dest; break;
    case pmMergeNotPen: v = ~pen | dest; break;
    case pmMaskNotPen: v = ~pen & dest; break;
    case pmMerge: v = pen | dest; break;
    case pmNotMerge: v = ~(pen | dest); break;
    case pmMask: v = pen & dest; break;
    case pmNotMask: v = ~(pen & dest); break;
    case pmXor: v = pen ^ dest; break;
    case pmNotXor: v = ~(pen ^ dest); break;
  }
  return TColor(v & RgbMask);
}

// Dash patterns of one-pixel pens: lengths of alternating on and off runs.
std::span<const int> DashPattern(TPenStyle style) {
  static constexpr int Dash[] = {18, 6}, Dot[] = {3, 3}, DashDot[] = {9, 6, 3, 6},
                       DashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case psDash: return Dash;
    case psDot: return Dot;
    case psDashDot: return DashDot;
    case psDashDotDot: return DashDotDot;
    default: return {};
  }
}

bool PatternOn(std::span<const int> pattern, int position) {
  int period = 0;
  for (int run : pattern) period += run;
  position %= period;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (position < pattern[i]) return i % 2 == 0;
    position -= pattern[i];
  }
  return false;
}
}  // namespace

void TCanvas::FillRect(const TRect& r) {
  const TBrushStyle style = brush_->Style();
  if (style == bsClear) return;
  if (style == bsSolid) {
    FillSolid(r, brush_->Color());
    return;
  }
  TRect area = r;
  OffsetRect(area, state_.Origin.X, state_.Origin.Y);
  if (!IntersectRect(area, area, DeviceClip())) return;
  const TColor rgb = PlainRgb(brush_->Color());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (HatchHit(style, x, y)) surface_->SetPixelColor(x, y, rgb);
}

void TCanvas::FrameRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
  FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  FillRect(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
  FillRect(Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1));
}

void TCanvas::PenPixel(std::int32_t x, std::int32_t y) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (!Visible(x, y)) return;
  const std::uint32_t dest = std::uint32_t(surface_->PixelColor(x, y));
  surface_->SetPixelColor(x, y, ApplyPenMode(pen_->Mode(), PlainRgb(pen_->Color()), dest));
}

void TCanvas::PenLine(TPoint from, TPoint to, int& patternPos) {
  if (pen_->Style() == psClear) return;
  const std::int32_t width = std::max(pen_->Width(), 1);
  const std::span<const int> pattern = width == 1 ? DashPattern(pen_->Style()) : std::span<const int>{};
  auto plot = [&](std::int32_t x, std::int32_t y) {
    if (width == 1) {
      if (pattern.empty() || PatternOn(pattern, patternPos++)) PenPixel(x, y);
      return;
    }
    // Wide pens are round: a disc of the pen's width around each point.
    for (std::int32_t dy = -(width - 1) / 2; dy <= width / 2; ++dy)
      for (std::int32_t dx = -(width - 1) / 2; dx <= width / 2; ++dx)
        if (4 * (dx * dx + dy * dy) <= width * width) PenPixel(x + dx, y + dy);
  };
  // Bresenham; the end point is not drawn, as on the platform.
  const std::int32_t dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const std::int32_t sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  std::int32_t err = dx + dy, x = from.X, y = from.Y;
  while (x != to.X || y != to.Y) {
    plot(x, y);
    const std::int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  int patternPos = 0;
  PenLine(penPos_, {x, y}, patternPos);
  penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  int patternPos = 0;
  for (std::size_t i = 1; i < points.size(); ++i) PenLine(points[i - 1], points[i], patternPos);
}

void TCanvas::FillPolygon(std::span<const TPoint> points) {
  if (brush_->Style() == bsClear) return;
  auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                         [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
  std::vector<double> crossings;
  for (std::int32_t y = low->Y; y < high->Y; ++y) {
    const double centre = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % points.size()];
      if ((a.Y <= centre) != (b.Y <= centre))
        crossings.push_back(a.X + (centre - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
      FillRect(Rect(std::int32_t(std::ceil(crossings[i] - 0.5)), y,
                    std::int32_t(std::ceil(crossings[i + 1] - 0.5)), y + 1));
  }
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  FillPolygon(points);
  int patternPos = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    PenLine(points[i], points[(i + 1) % points.size()], patternPos);
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (pen_->Style() == psClear) {
    FillRect(Rect(x1, y1, x2 - 1, y2 - 1));  // without a pen the platform fills one pixel less
    return;
  }
  const std::int32_t w = std::max(pen_->Width(), 1);
  const TRect inner = Rect(x1 + w, y1 + w, x2 - w, y2 - w);
  FillRect(inner);
  if (w == 1 && !DashPattern(pen_->Style()).empty() && x2 - x1 > 1 && y2 - y1 > 1) {
    const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}};
    Polyline(corners);
    return;
  }
  for (std::int32_t y = y1; y < y2; ++y)
    for (std::int32_t x = x1; x < x2; ++x)
      if (!PtInRect(inner, {x, y})) PenPixel(x, y);
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0;
  auto inside = [&](std::int32_t x, std::int32_t y, double ra, double rb) {
    if (ra <= 0 || rb <= 0) return false;
    const double u = (x + 0.5 - cx) / ra, v = (y + 0.5 - cy) / rb;
    return u * u + v * v <= 1.0;
  };
  const bool pen = pen_->Style() != psClear;
  const std::int32_t w = std::max(pen_->Width(), 1);
  for (std::int32_t y = y1; y < y2; ++y)
    for (std::int32_t x = x1; x < x2; ++x) {
      if (!inside(x, y, a, b)) continue;
      const bool edge = pen && (w == 1 ? !inside(x - 1, y, a, b) || !inside(x + 1, y, a, b) ||
                                             !inside(x, y - 1, a, b) || !inside(x, y + 1, a, b)
                                       : !inside(x, y, a - w, b - w));
      if (edge) PenPixel(x, y);
      else FillRect(Rect(x, y, x + 1, y + 1));
    }
}

void TCanvas::DrawFocusRect(const TRect& r) {
  auto invert = [&](std::int32_t x, std::int32_t y) {
    if (((x + y) & 1) != 0) return;
    const std::int32_t dx = x + state_.Origin.X, dy = y + state_.Origin.Y;
    if (Visible(dx, dy)) surface_->SetPixelColor(dx, dy, TColor(std::uint32_t(surface_->PixelColor(dx, dy)) ^ RgbMask));
  };
  if (IsRectEmpty(r)) return;
  for (std::int32_t x = r.Left; x < r.Right; ++x) {
    invert(x, r.Top);
    if (r.Bottom - 1 > r.Top) invert(x, r.Bottom - 1);
  }
  for (std::int32_t y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Right - 1 > r.Left) invert(r.Right - 1, y);
  }
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& dest, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, dest);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  if (!source || !source->surface_ || IsRectEmpty(dest) || IsRectEmpty(sourceRect)) return;
  // Read everything first: the source may be this very canvas.
  const std::int32_t sw = sourceRect.Width(), sh = sourceRect.Height();
  std::vector<TColor> pixels(std::size_t(sw) * std::size_t(sh));
  for (std::int32_t y = 0; y < sh; ++y)
    for (std::int32_t x = 0; x < sw; ++x)
      pixels[std::size_t(y) * sw + x] = source->surface_->PixelColor(
          sourceRect.Left + x + source->state_.Origin.X, sourceRect.Top + y + source->state_.Origin.Y);
  for (std::int32_t y = dest.Top; y < dest.Bottom; ++y) {
    const std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * sh / dest.Height());
    for (std::int32_t x = dest.Left; x < dest.Right; ++x) {
      const std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * sw / dest.Width());
      const TColor c = pixels[std::size_t(sy) * sw + sx];
      if (c != -1) SetPixels(x, y, c);
    }
  }
}

TSize TCanvas::TextExtent(std::string_view text) const {
  FontFace& face = FontCache::Instance().FaceFor(*font_);
  return {TextWidthOf(face, text), face.Ascent + face.Descent};
}

void TCanvas::DrawTextLine(std::int32_t x, std::int32_t y, std::string_view text, int mnemonic) {
  FontFace& face = FontCache::Instance().FaceFor(*font_);
  const TColor color = PlainRgb(font_->Color());
  const std::int32_t baseline = y + face.Ascent;
  const std::int32_t underline = baseline + face.UnderlineOffset;
  const LineLayout layout = LayoutOf(face, text);
  std::int32_t pen = x + layout.Lead;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = face.GlyphOf(CodePoint(text[i]));
    for (std::int32_t r = 0; r < g.Rows; ++r)
      for (std::int32_t c = 0; c < g.Width; ++c)
        BlendPixel(pen + g.Left + c, baseline - g.Top + r, color, g.Coverage[std::size_t(r) * g.Width + c]);
    if (int(i) == mnemonic) FillSolid(Rect(pen, underline, pen + g.Advance, underline + face.LineThickness), color);
    pen += g.Advance;
  }
  const std::int32_t right = x + layout.Width;
  if (font_->Style().Contains(fsUnderline))
    FillSolid(Rect(x, underline, right, underline + face.LineThickness), color);
  if (font_->Style().Contains(fsStrikeOut)) {
    const std::int32_t top = baseline - face.StrikeOffset;
    FillSolid(Rect(x, top, right, top + face.StrikeThickness), color);
  }
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const TSize extent = TextExtent(text);
  if (brush_->Style() != bsClear) FillSolid(Bounds(x, y, extent.cx, extent.cy), brush_->Color());
  DrawTextLine(x, y, text, -1);
  penPos_ = {x + extent.cx, y};
}

void TCanvas::TextRect(const TRect& r, std::int32_t x, std::int32_t y, std::string_view text) {
  TCanvasStateSaver saved(this);
  IntersectClipRect(r);
  if (brush_->Style() != bsClear) FillSolid(r, brush_->Color());
  DrawTextLine(x, y, text, -1);
}

namespace {
struct TextLine {
  std::string Text;
  int Mnemonic = -1;
};

// "&&" is an ampersand; "&x" shows x underlined.
TextLine StripPrefixes(std::string_view text) {
  TextLine line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') line.Mnemonic = int(line.Text.size());
    } else if (text[i] == '&') {
      continue;
    }
    line.Text += text[i];
  }
  return line;
}

// Breaks a line at spaces so that each piece fits `width` (a word wider
// than that keeps a line of its own).
std::vector<TextLine> WrapLine(FontFace& face, const TextLine& line, std::int32_t width) {
  std::vector<TextLine> lines;
  TextLine current;
  std::size_t start = 0;  // offset of current.Text in line.Text
  std::size_t pos = 0;
  auto finish = [&](std::size_t end) {
    current.Text = line.Text.substr(start, end - start);
    current.Mnemonic = line.Mnemonic >= int(start) && line.Mnemonic < int(end) ? line.Mnemonic - int(start) : -1;
    lines.push_back(current);
  };
  while (pos <= line.Text.size()) {
    std::size_t space = line.Text.find(' ', pos);
    std::size_t wordEnd = space == std::string::npos ? line.Text.size() : space;
    if (wordEnd > start && pos > start &&
        TextWidthOf(face, std::string_view(line.Text).substr(start, wordEnd - start)) > width) {
      finish(pos - 1);  // break before this word, dropping the space
      start = pos;
    }
    if (space == std::string::npos) break;
    pos = space + 1;
  }
  finish(line.Text.size());
  return lines;
}

void AddEllipsis(FontFace& face, TextLine& line, std::int32_t width) {
  if (TextWidthOf(face, line.Text) <= width) return;
  while (!line.Text.empty() && TextWidthOf(face, line.Text + "...") > width) line.Text.pop_back();
  if (line.Mnemonic >= int(line.Text.size())) line.Mnemonic = -1;
  line.Text += "...";
}
}  // namespace

void TCanvas::TextRect(TRect& r, std::string_view text, TTextFormat format) {
  FontFace& face = FontCache::Instance().FaceFor(*font_);
  std::vector<TextLine> lines;
  std::vector<std::string_view> paragraphs;
  if (format.Contains(tfSingleLine)) {
    paragraphs.push_back(text);
  } else {
    for (std::size_t start = 0;;) {
      std::size_t end = text.find('\n', start);
      std::string_view p = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
      paragraphs.push_back(p);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  for (std::string_view p : paragraphs) {
    std::string plain(p);
    std::erase_if(plain, [](char c) { return c == '\r' || c == '\n'; });
    TextLine line = format.Contains(tfNoPrefix) ? TextLine{plain, -1} : StripPrefixes(plain);
    if (format.Contains(tfWordBreak) && !format.Contains(tfSingleLine)) {
      for (TextLine& piece : WrapLine(face, line, r.Width())) lines.push_back(std::move(piece));
    } else {
      lines.push_back(std::move(line));
    }
  }
  if (format.Contains(tfEndEllipsis))
    for (TextLine& line : lines) AddEllipsis(face, line, r.Width());

  const std::int32_t lineHeight = face.Ascent + face.Descent;
  const std::int32_t total = lineHeight * std::int32_t(lines.size());
  if (format.Contains(tfCalcRect)) {
    std::int32_t widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, TextWidthOf(face, line.Text));
    r.Right = r.Left + widest;
    r.Bottom = r.Top + total;
    return;
  }
  std::int32_t y = format.Contains(tfBottom)           ? r.Bottom - total
                   : format.Contains(tfVerticalCenter) ? r.Top + (r.Height() - total) / 2
                                                       : r.Top;
  TCanvasStateSaver saved(this);
  if (!format.Contains(tfNoClip)) IntersectClipRect(r);
  for (const TextLine& line : lines) {
    const std::int32_t width = TextWidthOf(face, line.Text);
    const std::int32_t x = format.Contains(tfRight)    ? r.Right - width
                           : format.Contains(tfCenter) ? r.Left + (r.Width() - width) / 2
                                                       : r.Left;
    if (brush_->Style() != bsClear) FillSolid(Bounds(x, y, width, lineHeight), brush_->Color());
    DrawTextLine(x, y, line.Text, line.Mnemonic);
    y += lineHeight;
  }
}

// ---------------------------------------------------------------------------

namespace {
// Exact for any width a window can have; past that the rectangle only has
// to stay empty, with room left for the canvas origin.
std::int32_t MovedIn(std::int32_t coordinate, std::int64_t by) {
  constexpr std::int64_t Limit = std::int64_t(1) << 30;
  return std::int32_t(std::clamp<std::int64_t>(coordinate + by, -Limit, Limit));
}
}  // namespace

// Drawn with solid fills, so the canvas's pen and brush stay as they were.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  for (int i = 0; i < width; ++i) {
    const TRect r = rect;
    // Once the rectangle is this small no edge has pixels left: the rest of a
    // wide frame (a width from a layout may be huge) only moves it in.
    if (r.Right - std::int64_t(r.Left) < 2 && r.Bottom - std::int64_t(r.Top) < 1) {
      const std::int64_t rest = std::int64_t(width) - i;
      rect = {MovedIn(r.Left, rest), MovedIn(r.Top, rest), MovedIn(r.Right, -rest), MovedIn(r.Bottom, -rest)};
      return;
    }
    canvas->FillSolid(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), topColor);
    canvas->FillSolid(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), topColor);
    canvas->FillSolid(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomColor);
    canvas->FillSolid(Rect(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom), bottomColor);
    InflateRect(rect, -1, -1);
  }
}
