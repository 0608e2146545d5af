// Graphics: the unit's exceptions and type information, the graphics
// objects (fonts, brushes, pens) and the graphic base class. Its other
// subjects have a source file each beside this one (Graphics<Subject>.cpp).
#include "Graphics.h"

#include "GraphicsInternal.h"
#include "RTLConsts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

using namespace GraphicsInternal;

// Gives fonts, brushes, pens and the graphic base class their run-time type information and
// behaviour. Setters on the three drawing objects store a value and then call Changed, which
// passes the object to its OnChange handler; Assign copies the fields first and reports once.
// TGraphic builds file, stream and stored-property access on the virtual LoadFromBytes,
// SaveToBytes, ReadData and WriteData, so a descendant supplies only the byte format. The enum
// name lists follow the order in which the enums are declared, so a new value has to go in the
// same place in both.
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

// Round to nearest, halves away from zero, as the platform's MulDiv.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  // The product is formed in double because it could overflow 32 bits. The divisor must not be
  // zero, so a font's PixelsPerInch has to be nonzero before its Size is read.
  return std::int32_t(std::lround(double(a) * double(b) / double(c)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Graphics objects

DEFINE_PLAIN_CLASS(TGraphicsObject, "Graphics")

void TGraphicsObject::Changed() {
  // Update has already stored the new value when this runs, so a handler reads the new state.
  if (OnChange.Assigned()) OnChange(this);
}

// Size is published, but IsSizeStored answers false: it is computed from Height, which is the
// value that gets kept.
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
  // Fields are copied directly rather than through the setters, so the handler runs once, with the
  // whole font in place, even when nothing differed. Between resolutions the height goes through
  // whole points: -11 at 96 per inch is size 8, which becomes -13 at 120 (8 * 120 / 72 = 13.33).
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

// Resolution is not compared, so two fonts with equal heights match even if their point sizes
// differ. Null gives false.
bool TFont::IsEqual(const TFont* other) const {
  return other && charset_ == other->charset_ && color_ == other->color_ && height_ == other->height_ &&
         SameText(name_, other->name_) && pitch_ == other->pitch_ && style_ == other->style_;
}

void TFont::SetCharset(TFontCharset v) { Update(charset_, v); }
void TFont::SetColor(TColor v) { Update(color_, v); }
void TFont::SetHeight(std::int32_t v) { Update(height_, v); }
// Compared exactly here, unlike in IsEqual, so a change of case alone is stored and reported.
void TFont::SetName(const TFontName& v) { Update(name_, v); }
void TFont::SetPitch(TFontPitch v) { Update(pitch_, v); }
void TFont::SetStyle(TFontStyles v) { Update(style_, v); }
// The sign flips because a negative Height is a character height: -11 at 96 per inch gives 8.25,
// so 8 points. A positive cell height comes out as a negative size, 16 giving -12.
std::int32_t TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
// Rounds to whole pixels: 8 points at 96 per inch is 10.67, stored as Height -11.
void TFont::SetSize(std::int32_t points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

// The defaults listed here, and those for TPen below, equal the field initialisers in the class;
// change both together.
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
  // Setting the same colour on a clear brush must still go through, because it turns the brush
  // solid. Hatched styles keep their pattern.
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
// Clamped before the comparison, so a negative width on a pen already at 0 reports no change.
void TPen::SetWidth(std::int32_t v) { Update(width_, std::max(v, 0)); }

// ---------------------------------------------------------------------------
// TGraphic

DEFINE_PLAIN_CLASS(TGraphic, "Graphics")

namespace {
// Binary mode and the stream buffer iterators take the bytes as they are, without skipping
// whitespace.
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
// SaveToBytes finishes before the file is opened and truncated, so an exception while encoding
// leaves an existing file as it was.
void TGraphic::SaveToFile(const std::string& path) const { WriteFileBytes(path, SaveToBytes()); }

void TGraphic::LoadFromStream(TStream& stream) {
  // The graphic's length is unknown until it is parsed, so the rest of the stream is read and the
  // position then set back. Starting at 100 with 300 bytes taken, it ends at 400, where the next
  // item can be read.
  const std::int64_t start = stream.Position();
  const std::size_t taken = LoadFromBytes(ReadToEnd(stream));
  stream.SetPosition(start + std::int64_t(taken));
}

void TGraphic::SaveToStream(TStream& stream) const { WriteBytes(stream, SaveToBytes()); }

void TGraphic::DefineProperties(TFiler* filer) {
  const TGraphic* ancestor = DynCast<TGraphic>(filer->Ancestor());
  // With an ancestor graphic, the data is written when the class or the bytes differ, so a graphic
  // emptied since is still recorded. Without one, it is written unless empty. The class test comes
  // first and spares encoding both graphics when it already decides.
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
  // Set before the handler runs, so the handler sees Modified as true and may clear it.
  modified_ = true;
  if (OnChange.Assigned()) OnChange(this);
}
