// Graphics: colours, fonts, brushes, pens, bitmaps, icons, pictures and the
// canvas that draws into bitmaps (text through FreeType and fontconfig).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Types.h"
#include "Windows.h"

class TCanvas;
class TBitmap;
class TIcon;

DECLARE_EXCEPTION(EInvalidGraphic, Exception)
DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR for fixed colours; system colour n is 0xFF000000 | n.

using TColor = std::int32_t;
DECLARE_TYPEINFO(TColor)

constexpr TColor SystemColor(int n) { return TColor(std::uint32_t(0xFF000000u) | std::uint32_t(n)); }

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16));
}
constexpr std::uint8_t GetRValue(TColor c) { return std::uint8_t(c); }
constexpr std::uint8_t GetGValue(TColor c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return std::uint8_t(c >> 16); }

// A fixed colour stays as it is; a system colour becomes its RGB value.
TColor ColorToRGB(TColor color);
// Colour names ("clBtnFace"); these are what stored layouts use for TColor.
bool ColorToIdent(std::int64_t color, std::string& ident);
bool IdentToColor(std::string_view ident, std::int64_t& color);
// Each colour name that ColorToIdent gives, in a fixed order.
void GetColorValues(const std::function<void(const std::string&)>& proc);
// The name, or "$00BBGGRR" for an unnamed colour.
std::string ColorToString(TColor color);
// A name, a decimal number or "$hex"; raises EConvertError otherwise.
TColor StringToColor(std::string_view text);

// ---------------------------------------------------------------------------
// Graphics objects

class TGraphicsObject : public TPersistent {
  DECLARE_CLASS(TGraphicsObject, TPersistent)
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  // Sets a field and reports the change when the value differs.
  template <class T>
  void Update(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
};

using TFontName = std::string;
DECLARE_TYPEINFO(TFontName)
using TFontCharset = std::uint8_t;
DECLARE_TYPEINFO(TFontCharset)

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset MAC_CHARSET = 77;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset VIETNAMESE_CHARSET = 163;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset OEM_CHARSET = 255;

// Charset names ("DEFAULT_CHARSET"), what stored layouts use for TFontCharset.
bool CharsetToIdent(std::int64_t charset, std::string& ident);
bool IdentToCharset(std::string_view ident, std::int64_t& charset);

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
DECLARE_TYPEINFO(TFontPitch)
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
DECLARE_TYPEINFO(TFontStyle)
using TFontStyles = TSet<TFontStyle>;
DECLARE_TYPEINFO(TFontStyles)

class TFont : public TGraphicsObject {
  DECLARE_CLASS(TFont, TGraphicsObject)
 public:
  TFont() = default;

  void Assign(TPersistent* source) override;
  // Same attributes (Name compared ignoring case).
  bool IsEqual(const TFont* other) const;

  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  // Negative: character height in pixels; positive: cell height.
  std::int32_t Height() const { return height_; }
  void SetHeight(std::int32_t v);
  const TFontName& Name() const { return name_; }
  void SetName(const TFontName& v);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch v);
  // Points, derived from Height at PixelsPerInch.
  std::int32_t Size() const;
  void SetSize(std::int32_t points);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles v);
  std::int32_t PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(std::int32_t v) { pixelsPerInch_ = v; }

 private:
  bool IsSizeStored() const { return false; }

  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  std::int32_t height_ = -11;
  TFontName name_ = "MS Sans Serif";
  TFontPitch pitch_ = fpDefault;
  TFontStyles style_;
  std::int32_t pixelsPerInch_ = 96;
};

enum TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
DECLARE_TYPEINFO(TBrushStyle)

class TBrush : public TGraphicsObject {
  DECLARE_CLASS(TBrush, TGraphicsObject)
 public:
  void Assign(TPersistent* source) override;
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle v);

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
DECLARE_TYPEINFO(TPenStyle)
// How the pen's colour combines with what is there (the raster operations).
enum TPenMode : std::uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
DECLARE_TYPEINFO(TPenMode)

class TPen : public TGraphicsObject {
  DECLARE_CLASS(TPen, TGraphicsObject)
 public:
  void Assign(TPersistent* source) override;
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode v);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle v);
  std::int32_t Width() const { return width_; }
  void SetWidth(std::int32_t v);

 private:
  TColor color_ = clBlack;
  TPenMode mode_ = pmCopy;
  TPenStyle style_ = psSolid;
  std::int32_t width_ = 1;
};

// ---------------------------------------------------------------------------
// Pictures

using TBytes = std::vector<std::uint8_t>;

class TGraphic : public TPersistent {
  DECLARE_CLASS(TGraphic, TPersistent)
 public:
  virtual bool Empty() const = 0;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  virtual void SetWidth(std::int32_t v) = 0;
  virtual void SetHeight(std::int32_t v) = 0;

  // The graphic's file format (BMP for bitmaps, ICO for icons). Loading
  // reads what the headers describe and returns the number of bytes taken;
  // bad data raises EInvalidGraphic.
  virtual std::size_t LoadFromBytes(std::span<const std::uint8_t> data) = 0;
  virtual TBytes SaveToBytes() const = 0;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;
  // From the stream's position; leaves the position just past the graphic.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  // The form a picture's stored "Data" carries after the class name (for a
  // bitmap its size comes first, as the platform writes it).
  virtual void ReadData(std::span<const std::uint8_t> data) { LoadFromBytes(data); }
  virtual TBytes WriteData() const { return SaveToBytes(); }

  // Draws the graphic scaled into `dest` (logical coordinates of the canvas).
  virtual void Draw(TCanvas* canvas, const TRect& dest) = 0;

  bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool v);
  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  // The stored "Data": WriteData's bytes, written unless equal to the ancestor's.
  void DefineProperties(TFiler* filer) override;

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

using TGraphicClass = TClass;

// pf15bit is 5-5-5 in 16 bits (a 16-bit BMP without bit fields); pf16bit is
// 5-6-5 (written with bit fields). pfDevice holds 24-bit pixels.
enum TPixelFormat : std::uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
DECLARE_TYPEINFO(TPixelFormat)
enum TTransparentMode : std::uint8_t { tmAuto, tmFixed };
DECLARE_TYPEINFO(TTransparentMode)

// Bits per pixel of a pixel format as a BMP stores it.
int BitsPerPixel(TPixelFormat format);

class TBitmap : public TGraphic {
  DECLARE_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;

  void Assign(TPersistent* source) override;

  bool Empty() const override { return width_ == 0 || height_ == 0; }
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  void SetWidth(std::int32_t v) override;
  void SetHeight(std::int32_t v) override;
  // Pixels in the common part are kept; new ones are black.
  void SetSize(std::int32_t width, std::int32_t height);

  TPixelFormat PixelFormat() const { return pixelFormat_; }
  // Converts every pixel; palette formats get the default palette of their depth.
  void SetPixelFormat(TPixelFormat v);
  // Palette of pf1bit, pf4bit and pf8bit bitmaps (RGB colours, index order).
  const std::vector<TColor>& Palette() const { return palette_; }
  // Entries beyond the depth are dropped; missing ones are black.
  void SetPalette(std::span<const TColor> colours);

  // Row `row` (0 = top) in the pixel format's layout: 1/4/8 bit palette
  // indices (high bits first), 16 bit little-endian words, 24 bit B,G,R,
  // 32 bit B,G,R,A. Rows are padded to 4 bytes. Raises
  // EInvalidGraphicOperation outside 0..Height-1.
  // Inline: the canvas asks for a row per run of pixels it draws.
  void* ScanLine(std::int32_t row) { return const_cast<void*>(static_cast<const TBitmap*>(this)->ScanLine(row)); }
  const void* ScanLine(std::int32_t row) const {
    if (row < 0 || row >= height_) ScanLineOutOfRange();
    return bits_.data() + std::size_t(row) * std::size_t(stride_);
  }
  std::int32_t BytesPerScanLine() const { return stride_; }

  // The pixel as an RGB colour, and setting one (quantised to the format:
  // the nearest palette entry, or the 5/6-bit levels). Outside the bitmap
  // the getter gives -1 and the setter does nothing.
  TColor PixelColor(std::int32_t x, std::int32_t y) const;
  void SetPixelColor(std::int32_t x, std::int32_t y, TColor rgb);

  // A canvas bound to this bitmap, created on first use and owned by it.
  TCanvas* Canvas();

  // With tmAuto the transparent colour is the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor v);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode v);

  std::size_t LoadFromBytes(std::span<const std::uint8_t> data) override;
  TBytes SaveToBytes() const override;
  void ReadData(std::span<const std::uint8_t> data) override;
  TBytes WriteData() const override;
  // RGBA rows; transparent-colour pixels of a transparent bitmap get alpha 0.
  void SaveToPNGFile(const std::string& path) const;
  // A bitmap resource of the module (a BMP file, or a bitmap without its
  // file header); EResNotFound when there is none of that name.
  void LoadFromResourceName(HINSTANCE instance, std::string_view name);

  void Draw(TCanvas* canvas, const TRect& dest) override;

 private:
  void Reallocate(std::int32_t width, std::int32_t height, TPixelFormat format);
  void TakePixels(TBitmap& source);  // size, format, palette and pixels
  std::uint8_t NearestPaletteIndex(TColor rgb) const;
  [[noreturn]] static void ScanLineOutOfRange();

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  TPixelFormat pixelFormat_ = pfDevice;
  std::int32_t stride_ = 0;
  std::vector<std::uint8_t> bits_;
  std::vector<TColor> palette_;
  TColor transparentColor_ = clDefault;
  TTransparentMode transparentMode_ = tmAuto;
  Owned<TCanvas> canvas_;
};

// An icon: one image with its mask. Reading an icon file keeps the image
// the platform would pick (the 32x32 one of most colours, else the first)
// and the file itself, which saving writes back unchanged.
class TIcon : public TGraphic {
  DECLARE_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;

  void Assign(TPersistent* source) override;

  bool Empty() const override;
  std::int32_t Width() const override;
  std::int32_t Height() const override;
  // Raises EInvalidGraphicOperation "Cannot change the size of an icon".
  void SetWidth(std::int32_t v) override;
  void SetHeight(std::int32_t v) override;

  // Makes the icon from `image` (its pixel format decides the depth written:
  // 1, 4 or 8 bit with its palette, 32 bit with its alpha bytes, otherwise
  // 24 bit) and `mask` (non-black pixels are transparent; null: opaque).
  void SetImage(const TBitmap* image, const TBitmap* mask);
  const TBitmap* Image() const { return image_.get(); }
  // True where the icon shows what lies beneath.
  bool IsMasked(std::int32_t x, std::int32_t y) const;

  std::size_t LoadFromBytes(std::span<const std::uint8_t> data) override;
  TBytes SaveToBytes() const override;

  // The icon resource (from LoadIcon) the icon was made from; 0 otherwise.
  HICON Handle() const { return handle_; }
  // Reads the icon resource behind the handle; 0 empties the icon.
  void SetHandle(HICON icon);

  void Draw(TCanvas* canvas, const TRect& dest) override;

 private:
  TBytes EncodeImage() const;

  HICON handle_ = 0;

  Owned<TBitmap> image_;
  std::vector<bool> mask_;  // row-major, true = transparent
  TBytes file_;             // the icon file read, empty once the image is replaced
};

// A picture holding any graphic (bitmap or icon).
class TPicture : public TPersistent {
  DECLARE_CLASS(TPicture, TPersistent)
 public:
  TPicture() = default;
  ~TPicture() override;

  void Assign(TPersistent* source) override;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of `graphic` (of the same class); null empties the picture.
  void SetGraphic(TGraphic* graphic);
  // The picture's bitmap; a picture holding something else (or nothing)
  // becomes an empty bitmap first.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* v) { SetGraphic(v); }
  TIcon* Icon();
  void SetIcon(TIcon* v) { SetGraphic(v); }
  std::int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  std::int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  // By file extension (.bmp, .ico); an unknown one raises EInvalidGraphic.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // The stored "Data" of a picture: the graphic's class name as a short
  // string, then the graphic's data; empty for an empty picture.
  TBytes WriteData() const;
  void ReadData(std::span<const std::uint8_t> data);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  // The stored "Data" (WriteData's bytes), written when there is a graphic
  // that differs from the ancestor's.
  void DefineProperties(TFiler* filer) override;

 private:
  void ReplaceGraphic(TGraphic* fresh);  // takes ownership
  void GraphicChanged(TObject* sender);

  Owned<TGraphic> graphic_;
};

// ---------------------------------------------------------------------------
// Canvas

// Options of TextRect's formatted form (the platform's DrawText flags).
enum TTextFormats : std::uint8_t {
  tfBottom, tfCalcRect, tfCenter, tfEndEllipsis, tfLeft, tfNoClip, tfNoPrefix, tfRight, tfSingleLine,
  tfTop, tfVerticalCenter, tfWordBreak
};
using TTextFormat = TSet<TTextFormats>;

// Where a canvas draws: the coordinate origin (device position of logical
// 0,0) and the clip rectangle (device coordinates).
struct TCanvasState {
  TPoint Origin;
  TRect Clip;
  bool Clipped = false;
};

class TCanvas : public TPersistent {
  DECLARE_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  explicit TCanvas(TBitmap* surface);
  ~TCanvas() override;

  // The bitmap drawn into; null draws nothing. Binding resets origin and clip.
  TBitmap* Surface() const { return surface_; }
  void Bind(TBitmap* surface);

  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* v) { brush_->Assign(v); }
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* v) { pen_->Assign(v); }
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* v) { font_->Assign(v); }

  // Origin and clip. Logical coordinates are device coordinates minus the
  // origin. SetClipRect and IntersectClipRect take logical rectangles.
  TPoint Origin() const { return state_.Origin; }
  void SetOrigin(TPoint deviceOrigin) { state_.Origin = deviceOrigin; }
  void MoveOrigin(std::int32_t dx, std::int32_t dy);
  // The clip in logical coordinates (the whole surface when unclipped).
  TRect ClipRect() const;
  void SetClipRect(const TRect& r);
  void IntersectClipRect(const TRect& r);
  void ResetClip() { state_.Clipped = false; }
  TCanvasState SaveState() const { return state_; }
  void RestoreState(const TCanvasState& s) { state_ = s; }

  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }
  void MoveTo(std::int32_t x, std::int32_t y) { penPos_ = {x, y}; }
  // Draws from the pen position up to, not including, (x, y).
  void LineTo(std::int32_t x, std::int32_t y);
  void Polyline(std::span<const TPoint> points);
  void Polygon(std::span<const TPoint> points);  // filled (alternate rule), then outlined

  void FillRect(const TRect& r);   // with the brush; bsClear fills nothing
  void FrameRect(const TRect& r);  // one pixel in the brush colour
  // Filled with the brush, outlined with the pen (wide pens stay inside).
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void DrawFocusRect(const TRect& r);  // dotted, inverting

  // -1 outside the surface or the clip.
  TColor Pixels(std::int32_t x, std::int32_t y) const;
  void SetPixels(std::int32_t x, std::int32_t y, TColor color);

  void Draw(std::int32_t x, std::int32_t y, TGraphic* graphic);
  void StretchDraw(const TRect& dest, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

  // Text: the cell's top-left at (x, y); a brush that is not clear fills the
  // cell first. TextOut leaves the pen after the text.
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  // Clipped to r; a brush that is not clear fills r first.
  void TextRect(const TRect& r, std::int32_t x, std::int32_t y, std::string_view text);
  // Laid out in r by the format ("&x" underlines x unless tfNoPrefix);
  // with tfCalcRect only sets r to the text's extent.
  void TextRect(TRect& r, std::string_view text, TTextFormat format);
  TSize TextExtent(std::string_view text) const;
  std::int32_t TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  std::int32_t TextHeight(std::string_view text) const { return TextExtent(text).cy; }

  // Blends `color` over the pixel with coverage 0..255 (logical coordinates, clipped).
  void BlendPixel(std::int32_t x, std::int32_t y, TColor color, std::uint8_t coverage);

 private:
  TRect DeviceClip() const;
  bool Visible(std::int32_t deviceX, std::int32_t deviceY) const;
  void FillSolid(const TRect& r, TColor color);
  // One row of a solid fill: `span` bytes of pixels from device (x, y).
  void FillRow(std::uint8_t* row, std::size_t span, int bytesPerPixel, std::int32_t x, std::int32_t y, TColor rgb);
  // Blends `rgb` over `width` x `rows` pixels from device (x, y), each with
  // its coverage (a row of coverage `pitch` bytes after the one above); the
  // block lies inside the device clip.
  void BlendBlock(std::int32_t deviceX, std::int32_t deviceY, const std::uint8_t* coverage, std::int32_t pitch,
                  std::int32_t width, std::int32_t rows, TColor rgb);
  void FillPolygon(std::span<const TPoint> points);
  void PenPixel(std::int32_t x, std::int32_t y);
  void PenLine(TPoint from, TPoint to, int& patternPos);
  // One line of text with its cell's top-left at (x, y); the character at
  // `mnemonic` (if any) is underlined. Gives the line's width.
  std::int32_t DrawTextLine(std::int32_t x, std::int32_t y, std::string_view text, int mnemonic);

  TBitmap* surface_ = nullptr;
  Owned<TBrush> brush_;
  Owned<TPen> pen_;
  Owned<TFont> font_;
  TCanvasState state_;
  TPoint penPos_;

  friend void Frame3D(TCanvas*, TRect&, TColor, TColor, int);
};

// The width of `text` in `font`, as a canvas drawing in that font measures
// it, without a canvas to set the font on.
std::int32_t TextWidthIn(const TFont& font, std::string_view text);

// Saves a canvas's origin and clip and puts them back at scope exit.
class TCanvasStateSaver {
 public:
  explicit TCanvasStateSaver(TCanvas* canvas) : canvas_(canvas), saved_(canvas->SaveState()) {}
  ~TCanvasStateSaver() { canvas_->RestoreState(saved_); }
  TCanvasStateSaver(const TCanvasStateSaver&) = delete;
  TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

 private:
  TCanvas* canvas_;
  TCanvasState saved_;
};

// Type information of the classes, for published properties of their types.
extern const TTypeInfo TFont_ClassTypeInfo;
extern const TTypeInfo TBrush_ClassTypeInfo;
extern const TTypeInfo TPen_ClassTypeInfo;
extern const TTypeInfo TGraphic_ClassTypeInfo;
extern const TTypeInfo TBitmap_ClassTypeInfo;
extern const TTypeInfo TIcon_ClassTypeInfo;
extern const TTypeInfo TPicture_ClassTypeInfo;

// Draws `width` nested one-pixel frames just inside rect, top and left in
// topColor, bottom and right in bottomColor (the top-right and bottom-left
// corners belong to the bottom colour), and shrinks rect by width on every
// side. Width 0 draws nothing.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
