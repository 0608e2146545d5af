// Graphics: the file formats of bitmaps and icons (BMP and ICO files, the
// device-independent bitmaps inside them) and bitmaps saved as PNG.
#include "Graphics.h"

#include <png.h>

#include "GraphicsInternal.h"
#include "RTLConsts.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace GraphicsInternal;

namespace {

// Converts bitmaps and icons between memory and their stored forms, and writes bitmaps as PNG
// through libpng. Loading runs a ByteReader over the data, parses the header, then copies the
// pixel rows into a temporary bitmap; the target object changes only after that has worked. The
// header has to be read first, since it gives the format, the palette and, for resources and
// icons, the place where the pixels start. Saving goes the other way, header first and then rows
// from the bottom up. Icons use the same routines with a doubled height and a one-bit mask after
// the colours.
constexpr const char* SInvalidBitmap = "Bitmap image is not valid";

}  // namespace

// ---------------------------------------------------------------------------
// Device-independent bitmaps (the pixel part of BMP and ICO files)

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
// Two mark bytes, then file size, a reserved field and the pixel offset of four bytes each: 2 + 4
// + 4 + 4.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Low byte first, whatever the machine's own byte order: 0x1234 is stored as 34 12. Bits above the
// sixteenth are dropped.
void PutU16(TBytes& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void PutU32(TBytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// What ReadDibHeader hands to ReadDibPixels. Width and Height are positive once it returns, as the
// sign of a stored height has moved into TopDown.
struct DibHeader {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // as stored; icons store twice the image height
  bool TopDown = false;
  TPixelFormat Format = pf24bit;
  std::vector<TColor> Palette;
  std::size_t End = 0;  // offset just past header, masks and colour table
};

// Masks come in the order red, green, blue. Pixel rows are later copied byte for byte, so only
// layouts that equal one of the bitmap's own formats can be accepted. Fail must not return, since
// no value follows it.
TPixelFormat FormatOfMasks(int bits, const std::uint32_t masks[3], const ByteReader& r) {
  if (bits == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) return pf15bit;
  if (bits == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) return pf16bit;
  if (bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) return pf32bit;
  r.Fail();
}

// Sixteen bits without masks means 5-5-5; a 5-6-5 image is recognised by its masks alone, which is
// why PutDibHeader writes them for pf16bit.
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
    // Unsigned 16-bit sizes cannot be negative, so a core bitmap is never top-down. It has no
    // colour count either: `colours` stays 0, which means a full table.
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
      // Headers of 52 bytes or more hold the masks inside, at offset 40. A shorter one is followed
      // by them, so they also push End on: with a 40-byte header at 14, the masks lie at 54 and
      // End becomes 66.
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
    // INT32_MIN has no positive counterpart; turning it into 0 lets the size check below reject
    // it.
    h.Height = h.Height == INT32_MIN ? 0 : -h.Height;
  }
  // Multiplied in 64 bits, because a size such as 65536 x 65536 would overflow 32 bits and could
  // slip under the limit.
  if (h.Width <= 0 || h.Height <= 0 || std::int64_t(h.Width) * h.Height > MaxPixels) r.Fail();
  if (HasPalette(h.Format)) {
    const std::uint32_t full = 1u << bits;
    // Bounds the loop below and keeps the palette within what a pixel can index. A count of 0
    // means the full table: at 8 bits, 256 entries.
    if (colours > full) r.Fail();
    const std::uint32_t count = colours ? colours : full;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::size_t e = h.End + i * entrySize;
      // Entries are stored blue, green, red; the fourth byte of the longer kind is ignored.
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
  // Format and size are set before ScanLine is used, so that each row of the bitmap has room for
  // the `stride` bytes copied into it.
  into.SetPixelFormat(h.Format);
  into.SetSize(h.Width, height);
  into.SetPalette(h.Palette);
  for (std::int32_t y = 0; y < height; ++y) {
    // Files normally store the bottom row first: with a height of 3, row 0 is taken from stored
    // row 2.
    std::size_t row = std::size_t(h.TopDown ? y : height - 1 - y);
    std::memcpy(into.ScanLine(y), pixels.data() + row * stride, stride);
  }
  return at + pixels.size();
}

// BITMAPINFOHEADER, bit masks and colour table of `b`; `heightField` is
// what the header's height says (icons double it).
void PutDibHeader(TBytes& out, const TBitmap& b, std::int32_t heightField, std::uint32_t imageSize) {
  // The other formats are implied by their bit count; 5-6-5 has to be spelled out with masks.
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

// Must agree byte for byte with what PutDibHeader writes, because SaveToBytes stores the pixel
// offset before the header exists. With 256 colours it is 40 + 1024 = 1064, which puts the pixels
// at 1078 in the file.
std::size_t DibHeaderSize(const TBitmap& b) {
  return InfoHeaderSize + (b.PixelFormat() == pf16bit ? 12 : 0) + 4 * b.Palette().size();
}

// Matches the positive height in the header, which tells readers that the last row comes first.
// Rows go out with their padding.
void PutRowsBottomUp(TBytes& out, const TBitmap& b) {
  const std::size_t stride = std::size_t(b.BytesPerScanLine());
  for (std::int32_t y = b.Height() - 1; y >= 0; --y) {
    const auto* row = static_cast<const std::uint8_t*>(b.ScanLine(y));
    out.insert(out.end(), row, row + stride);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// BMP files

void TBitmap::TakePixels(TBitmap& source) {
  // The buffers are moved out while the source keeps its size fields, so pass only a bitmap that
  // is about to be discarded. Callers announce the change themselves with Changed.
  width_ = source.width_;
  height_ = source.height_;
  pixelFormat_ = source.pixelFormat_;
  stride_ = source.stride_;
  bits_ = std::move(source.bits_);
  palette_ = std::move(source.palette_);
}

// Returns how many bytes the image took up. Empty data clears the bitmap and returns 0, the
// counterpart of SaveToBytes giving no bytes for an empty one.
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
  // The declared size counts only if it covers the pixels and fits the data. With pixels ending at
  // 70 and 100 bytes given, a declared 72 is used, while a declared 0 leaves 70.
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
  // A resource may hold a whole BMP file. The mark cannot be mistaken for a header: read as a
  // header size, its two bytes alone make 19778, far above the 1024 that ReadDibHeader accepts.
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
    LoadFromBytes(data);
    return;
  }
  // A bitmap resource proper: the header and colour table, then the pixels.
  ByteReader r(data, SInvalidBitmap);
  // Without a file header there is no stored pixel offset, so the pixels are taken to start at
  // End.
  const DibHeader h = ReadDibHeader(r, 0);
  TBitmap image;
  ReadDibPixels(r, h, h.Height, h.End, image);
  TakePixels(image);
  Changed();
}

// A four-byte length precedes the image, and the slice keeps the loader within it. Length 0 gives
// an empty slice, which clears the bitmap.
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

// ---------------------------------------------------------------------------
// PNG files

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
  // Set only once both structures exist, so the cleanup can free them, and before the first call
  // that writes. Neither pointer changes afterwards, so both still hold their values after a jump
  // back.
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

// The result of fclose is lost here, so SaveToPNGFile flushes first to learn of a late write
// error. unique_ptr does not call this for a null file.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

void TBitmap::SaveToPNGFile(const std::string& path) const {
  if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
  const bool transparent = Transparent();
  const TColor key = transparent ? TransparentColor() : 0;
  std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4);
  // Pointers into `pixels`, one per row, as libpng wants them; `pixels` must not be resized while
  // they are in use.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
  for (std::int32_t y = 0; y < height_; ++y) {
    std::uint8_t* row = &pixels[std::size_t(y) * std::size_t(width_) * 4];
    rows[std::size_t(y)] = row;
    for (std::int32_t x = 0; x < width_; ++x) {
      TColor c = PixelColor(x, y);
      row[4 * x] = GetRValue(c);
      row[4 * x + 1] = GetGValue(c);
      row[4 * x + 2] = GetBValue(c);
      // Only pixels exactly equal to the key colour become transparent, and they keep their colour
      // bytes.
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
// ICO files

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
  // A byte cannot hold 256, so a stored 0 stands for it.
  e.Width = r.U8(at) ? r.U8(at) : 256;
  e.Height = r.U8(at + 1) ? r.U8(at + 1) : 256;
  e.Bits = r.U16(at + 6);
  e.Size = r.U32(at + 8);
  e.Offset = r.U32(at + 12);
  // Checked for every entry, even those not chosen, because TIcon::LoadFromBytes later copies the
  // file up to the furthest image end.
  r.Need(e.Offset, e.Size);
  // Sixteen bytes are enough to reach the bit count at offset 14. An embedded PNG begins with its
  // signature, which as a number is far above 1024, so it counts as unreadable.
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
  // A reserved 0, type 1 for icons, and at least one image.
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

  // A reader over this image alone makes offsets relative to its header and keeps reads out of its
  // neighbours.
  ByteReader dib(r.Slice(chosen->Offset, chosen->Size), SInvalidIcon);
  const DibHeader h = ReadDibHeader(dib, 0);
  const std::int32_t height = h.Height / 2;  // colour rows, then as many mask rows
  // A stored height of 1 halves to 0 and leaves no image.
  if (height == 0 || h.TopDown) dib.Fail();
  TBitmap image;
  const std::size_t maskAt = ReadDibPixels(dib, h, height, h.End, image);
  const std::size_t maskStride = std::size_t(StrideOf(h.Width, 1));
  std::span<const std::uint8_t> maskBits = dib.Slice(maskAt, maskStride * std::size_t(height));

  image_->Assign(&image);
  // The icon keeps its mask top row first, one flag per pixel without padding, so the stored
  // bottom-up rows are flipped while unpacking.
  mask_.assign(std::size_t(h.Width) * std::size_t(height), false);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < h.Width; ++x)
      mask_[std::size_t(y) * h.Width + x] = ReadRaw(&maskBits[std::size_t(height - 1 - y) * maskStride], x, 1) != 0;
  // Keeps the directory and all images, not just the chosen one, so SaveToBytes can return the
  // icon with every size it came with.
  file_.assign(data.begin(), data.begin() + std::ptrdiff_t(end));
  handle_ = 0;
  Changed();
  return end;
}

TBytes TIcon::SaveToBytes() const {
  if (!file_.empty()) return file_;
  if (Empty()) return {};
  return EncodeImage();
}

// Builds a file with a single image. It works on a copy, since converting the format and
// blackening pixels must not alter the icon itself.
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
  // The height field counts colour and mask rows together. A 32x32 image at 24 bits has 3072
  // colour bytes and 32 x 4 = 128 mask bytes.
  PutDibHeader(dib, image, 2 * h, std::uint32_t(colourSize + maskSize));
  PutRowsBottomUp(dib, image);
  for (std::int32_t y = h - 1; y >= 0; --y) {
    // A fresh row starts as zeros, so the padding bits past the width stay clear.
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
  // The number of colours for small depths: 1 bit gives 2 and 4 bits give 16. At 8 bits, 256 would
  // not fit the byte, so 0 is stored.
  out.push_back(std::uint8_t(bits < 8 ? 1 << bits : 0));
  out.push_back(0);
  PutU16(out, 1);
  PutU16(out, std::uint32_t(bits));
  PutU32(out, std::uint32_t(dib.size()));
  // The image follows the directory and its one entry directly, at 6 + 16 = 22.
  PutU32(out, std::uint32_t(IconDirSize + IconEntrySize));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}
