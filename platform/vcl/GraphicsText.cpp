// Graphics: text, in faces found through fontconfig and rendered by
// FreeType, as the canvas measures and draws it.
#include "Graphics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include "GraphicsInternal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace GraphicsInternal;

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

// A byte that starts no UTF-8 sequence is a character of the Windows
// Western code page, as text written before UTF-8 has it.
std::uint32_t WesternCodePoint(unsigned char b) {
  static constexpr std::uint16_t High[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : b;
}

// The character text holds at `at` (UTF-8), and how many bytes it takes.
std::uint32_t CodePointAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto b = static_cast<unsigned char>(text[at]);
  length = 1;
  if (b < 0x80) return b;
  const std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : (b & 0xF0) == 0xE0 ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (n == 0 || at + n > text.size()) return WesternCodePoint(b);
  std::uint32_t p = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[at + k]);
    if ((c & 0xC0) != 0x80) return WesternCodePoint(b);
    p = (p << 6) | (c & 0x3F);
  }
  static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (p < Least[n] || p > 0x10FFFF || (p >= 0xD800 && p < 0xE000)) return WesternCodePoint(b);
  length = n;
  return p;
}

// The face fontconfig falls back to for a character `family` lacks.
std::string FallbackFile(const std::string& family, std::uint32_t codePoint, int& index) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  FcCharSet* has = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codePoint))
    return {};
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  return reinterpret_cast<const char*>(file);
}

class FontFace {
 public:
  FontFace(FT_Library library, const FaceKey& key) : library_(library), family_(key.Name) {
    const FontMatch m = MatchFont(key.Name, key.Bold, key.Italic);
    file_ = m.File;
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
    pixelsPerEm_ = std::clamp(pixelsPerEm, 1, MaxPixelsPerEm);
    pixelsPerEm = pixelsPerEm_;
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelsPerEm));
    Ascent = Scaled(ascent, pixelsPerEm, unitsPerEm);
    // Rounded up, so that descenders stay inside the cell.
    Descent = std::int32_t(std::ceil(double(descent) * pixelsPerEm / double(unitsPerEm)));
    UnderlineOffset = std::max(1, Scaled(-face_->underline_position, pixelsPerEm, unitsPerEm));
    LineThickness = std::max(1, Scaled(face_->underline_thickness, pixelsPerEm, unitsPerEm));
    StrikeOffset = std::max(1, Scaled(strikePosition, pixelsPerEm, unitsPerEm));
    StrikeThickness = std::max(1, Scaled(strikeSize, pixelsPerEm, unitsPerEm));
  }
  ~FontFace() {
    for (auto& [file, face] : fallbacks_)
      if (face) FT_Done_Face(face);
    FT_Done_Face(face_);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Rendered on first use; a character the face lacks comes from the face
  // fontconfig falls back to. Latin-1 is found by its code point alone.
  const Glyph& GlyphOf(std::uint32_t codePoint) {
    if (codePoint < glyphs_.size() && glyphs_[codePoint]) return *glyphs_[codePoint];
    return Rendered(codePoint);
  }

  std::size_t GlyphBytes() const { return glyphBytes_; }

  std::int32_t Ascent = 0, Descent = 0;
  std::int32_t UnderlineOffset = 1, LineThickness = 1;  // below the baseline
  std::int32_t StrikeOffset = 1, StrikeThickness = 1;   // above the baseline

 private:
  // Out of line, so that the look-up above stays small enough to inline.
  [[gnu::noinline]] const Glyph& Rendered(std::uint32_t codePoint) {
    std::unique_ptr<Glyph>& cached = codePoint < glyphs_.size() ? glyphs_[codePoint] : others_[codePoint];
    if (cached) return *cached;
    cached = std::make_unique<Glyph>();
    Glyph& g = *cached;
    FT_Face face = FaceWith(codePoint);
    if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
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

  FT_Face FaceWith(std::uint32_t codePoint) {
    if (codePoint < 0x80 || FT_Get_Char_Index(face_, codePoint) != 0) return face_;
    int index = 0;
    const std::string file = FallbackFile(family_, codePoint, index);
    if (file.empty() || file == file_) return face_;
    FT_Face& fallback = fallbacks_[file];
    if (!fallback) {
      if (FT_New_Face(library_, file.c_str(), index, &fallback) != 0) {
        fallback = nullptr;
        return face_;
      }
      FT_Set_Pixel_Sizes(fallback, 0, FT_UInt(pixelsPerEm_));
    }
    return fallback;
  }

  FT_Library library_;
  std::string family_, file_;
  FT_Face face_ = nullptr;
  std::map<std::string, FT_Face> fallbacks_;  // by file
  std::int32_t pixelsPerEm_ = 11;
  bool emboldened_ = false;
  bool slanted_ = false;
  std::array<std::unique_ptr<Glyph>, 256> glyphs_;  // Latin-1, by code point
  std::map<std::uint32_t, std::unique_ptr<Glyph>> others_;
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
    const bool bold = font.Style().Contains(fsBold), italic = font.Style().Contains(fsItalic);
    ++clock_;
    // A control measures and draws its text in one font: the face used last
    // is asked for most, and found without building a key.
    if (last_ != faces_.end() && last_->first.Height == font.Height() && last_->first.Bold == bold &&
        last_->first.Italic == italic && lastName_ == font.Name()) {
      last_->second.LastUse = clock_;
      return *last_->second.Face;
    }
    FaceKey key{LowerCase(font.Name()), font.Height(), bold, italic};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
      auto face = std::make_unique<FontFace>(library_, key);
      found = faces_.emplace(std::move(key), Entry{std::move(face), 0}).first;
    }
    found->second.LastUse = clock_;
    last_ = found;
    lastName_ = font.Name();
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
  std::map<FaceKey, Entry>::iterator last_ = faces_.end();  // Trim keeps it
  std::string lastName_;                                     // as the font spelt it
  std::uint64_t clock_ = 0;
};

// Calls `glyph(g, at)` for each character's glyph, with the character's byte offset.
template <class Visit>
void ForEachGlyph(FontFace& face, std::string_view text, Visit&& glyph) {
  for (std::size_t at = 0, length = 1; at < text.size(); at += length)
    glyph(face.GlyphOf(CodePointAt(text, at, length)), at);
}

// A line's ink starts at its cell's left edge: a first glyph that reaches
// left of its origin moves the line right by its lead, and the cell also
// takes in what the last glyph reaches past its advance, so all ink lies in
// the extent.
std::int32_t LeadOf(const Glyph& first) { return first.Width > 0 ? std::max(0, -first.Left) : 0; }

std::int32_t CellWidth(std::int32_t lead, std::int32_t advances, const Glyph& last) {
  const std::int32_t overhang = last.Width > 0 ? last.Left + last.Width - last.Advance : 0;
  return lead + advances + std::max(0, overhang);
}

std::int32_t TextWidthOf(FontFace& face, std::string_view text) {
  if (text.empty()) return 0;
  const Glyph* first = nullptr;
  const Glyph* last = nullptr;
  std::int32_t advances = 0;
  ForEachGlyph(face, text, [&](const Glyph& g, std::size_t) {
    if (!first) first = &g;
    last = &g;
    advances += g.Advance;
  });
  return CellWidth(LeadOf(*first), advances, *last);
}

}  // namespace

// ---------------------------------------------------------------------------
// TCanvas: text

TSize TCanvas::TextExtent(std::string_view text) const {
  FontFace& face = FontCache::Instance().FaceFor(*font_);
  return {TextWidthOf(face, text), face.Ascent + face.Descent};
}

std::int32_t TextWidthIn(const TFont& font, std::string_view text) {
  return TextWidthOf(FontCache::Instance().FaceFor(font), text);
}

std::int32_t TCanvas::DrawTextLine(std::int32_t x, std::int32_t y, std::string_view text, int mnemonic) {
  FontFace& face = FontCache::Instance().FaceFor(*font_);
  const TColor color = PlainRgb(font_->Color());
  const std::int32_t baseline = y + face.Ascent;
  const std::int32_t underline = baseline + face.UnderlineOffset;
  if (text.empty()) return 0;
  std::size_t firstLength = 1;
  const std::int32_t lead = LeadOf(face.GlyphOf(CodePointAt(text, 0, firstLength)));
  std::int32_t pen = x + lead;
  const Glyph* last = nullptr;
  // Only the part of each glyph inside the clip is blended: a repaint of a
  // small part of a window passes over the rest of its text.
  const TRect clip = DeviceClip();
  ForEachGlyph(face, text, [&](const Glyph& g, std::size_t i) {
    last = &g;
    const std::int32_t left = pen + g.Left + state_.Origin.X, top = baseline - g.Top + state_.Origin.Y;
    const std::int32_t firstRow = std::max(0, clip.Top - top), lastRow = std::min(g.Rows, clip.Bottom - top);
    const std::int32_t firstColumn = std::max(0, clip.Left - left),
                       lastColumn = std::min(g.Width, clip.Right - left);
    if (firstColumn < lastColumn && firstRow < lastRow)
      BlendBlock(left + firstColumn, top + firstRow, &g.Coverage[std::size_t(firstRow) * g.Width + firstColumn],
                 g.Width, lastColumn - firstColumn, lastRow - firstRow, color);
    if (int(i) == mnemonic) FillSolid(Rect(pen, underline, pen + g.Advance, underline + face.LineThickness), color);
    pen += g.Advance;
  });
  const std::int32_t width = CellWidth(lead, pen - x - lead, *last);
  const std::int32_t right = x + width;
  if (font_->Style().Contains(fsUnderline))
    FillSolid(Rect(x, underline, right, underline + face.LineThickness), color);
  if (font_->Style().Contains(fsStrikeOut)) {
    const std::int32_t top = baseline - face.StrikeOffset;
    FillSolid(Rect(x, top, right, top + face.StrikeThickness), color);
  }
  return width;
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  if (brush_->Style() != bsClear) {
    const TSize extent = TextExtent(text);
    FillSolid(Bounds(x, y, extent.cx, extent.cy), brush_->Color());
  }
  penPos_ = {x + DrawTextLine(x, y, text, -1), y};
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
