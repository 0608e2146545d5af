// What the Graphics unit's source files (Graphics*.cpp) share; not part of
// the unit's interface and not installed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Graphics.h"

namespace GraphicsInternal {

// Icons and their file format say this of bad data.
inline constexpr const char* SInvalidIcon = "Icon image is not valid";

// Pixels a bitmap may hold; more is taken for damaged data.
inline constexpr std::int64_t MaxPixels = std::int64_t(1) << 28;

inline constexpr std::uint32_t RgbMask = 0xFFFFFF;
inline std::uint32_t PlainRgb(TColor c) { return std::uint32_t(ColorToRGB(c)) & RgbMask; }

// ---------------------------------------------------------------------------
// Pixels

inline int BitsOf(TPixelFormat f) {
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

// 3 or 4 for the formats whose pixels are stored as blue, green, red bytes
// (and an alpha byte), which the canvas writes directly; 0 for the others.
inline int DirectBytesPerPixel(TPixelFormat f) {
  const int bits = BitsOf(f);
  return bits == 24 || bits == 32 ? bits / 8 : 0;
}

inline bool HasPalette(TPixelFormat f) { return f == pf1bit || f == pf4bit || f == pf8bit; }

// In 64 bits: a width within MaxPixels times 32 bits overflows an int.
inline std::int32_t StrideOf(std::int32_t width, int bits) {
  return std::int32_t((std::int64_t(width) * bits + 31) / 32 * 4);
}

// The raw value of pixel x: a palette index, a 16-bit word, or the
// little-endian bytes of a 24/32-bit pixel.
inline std::uint32_t ReadRaw(const std::uint8_t* row, std::int32_t x, int bits) {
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

inline void WriteRaw(std::uint8_t* row, std::int32_t x, int bits, std::uint32_t v) {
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

// ---------------------------------------------------------------------------
// Graphic data: read from and written to streams, read from bytes

inline TBytes ReadToEnd(TStream& stream) {
  TBytes bytes(std::size_t(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)));
  stream.ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
  return bytes;
}

inline void WriteBytes(TStream& stream, const TBytes& bytes) {
  stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}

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

}  // namespace GraphicsInternal
