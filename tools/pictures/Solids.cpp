#include "Solids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace {

// The emblem is laid out in a unit square: x to the right, y down, z towards
// the viewer. It is rendered by sampling each pixel on a grid, so the same
// shapes serve every size.

struct Vec {
  double X, Y, Z;
};
Vec Normalise(Vec v) {
  double n = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return {v.X / n, v.Y / n, v.Z / n};
}
double Dot(Vec a, Vec b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

const Vec Light = Normalise({-0.55, -0.75, 0.85});
const Vec Halfway = Normalise({Light.X, Light.Y, Light.Z + 1});

struct Rgb {
  double R, G, B;
};
const Rgb ConeRed{222, 32, 24};
const Rgb SphereBlue{36, 72, 230};
const Rgb CubeYellow{246, 216, 28};

// A surface colour lit by the light from the upper left, with a highlight.
Rgb Lit(Rgb base, Vec normal, double shininess, double highlight) {
  double diffuse = std::max(0.0, Dot(normal, Light));
  double specular = highlight * std::pow(std::max(0.0, Dot(normal, Halfway)), shininess);
  double k = 0.28 + 0.8 * diffuse;
  return {base.R * k + 255 * specular, base.G * k + 255 * specular, base.B * k + 255 * specular};
}
Rgb Scaled(Rgb base, double k) { return {base.R * k, base.G * k, base.B * k}; }

struct Point2 {
  double X, Y;
};
bool InsidePolygon(std::span<const Point2> poly, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point2 &a = poly[i], &b = poly[j];
    if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

std::optional<Rgb> Cone(double x, double y) {
  constexpr double apexY = 0.04, baseX = 0.27, baseY = 0.62, rx = 0.23, ry = 0.08;
  double t = (y - apexY) / (baseY - apexY);
  double halfWidth = rx * t;
  bool inSide = t >= 0 && t <= 1 && std::abs(x - baseX) <= halfWidth;
  double ex = (x - baseX) / rx, ey = (y - baseY) / ry;
  bool inBase = y >= baseY && ex * ex + ey * ey <= 1;
  if (!inSide && !inBase) return std::nullopt;
  // Across the surface, -1..1: the side's own width, else the base ellipse's.
  const double u = inSide ? (halfWidth > 0 ? (x - baseX) / halfWidth : 0) : std::clamp(ex, -1.0, 1.0);
  // The side leans back by the cone's half angle, so it faces a little upwards.
  Vec normal = Normalise({u, -0.38, std::sqrt(std::max(0.0, 1 - u * u))});
  return Lit(ConeRed, normal, 18, 0.35);
}

std::optional<Rgb> Sphere(double x, double y) {
  constexpr double cx = 0.72, cy = 0.30, r = 0.245;
  double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
  if (d2 > 1) return std::nullopt;
  return Lit(SphereBlue, {dx, dy, std::sqrt(1 - d2)}, 24, 0.75);
}

std::optional<Rgb> Cube(double x, double y) {
  static constexpr Point2 front[] = {{0.36, 0.58}, {0.76, 0.58}, {0.76, 0.97}, {0.36, 0.97}};
  static constexpr Point2 top[] = {{0.36, 0.58}, {0.52, 0.45}, {0.92, 0.45}, {0.76, 0.58}};
  static constexpr Point2 side[] = {{0.76, 0.58}, {0.92, 0.45}, {0.92, 0.84}, {0.76, 0.97}};
  if (InsidePolygon(front, x, y)) return Scaled(CubeYellow, 0.86);
  if (InsidePolygon(top, x, y)) return Scaled(CubeYellow, 1.04);
  if (InsidePolygon(side, x, y)) return Scaled(CubeYellow, 0.58);
  return std::nullopt;
}

// The colour at a point of the unit square, nearest solid first; curved
// surfaces are shaded smoothly, the cube's faces are flat.
struct Sample {
  Rgb Colour;
  bool Curved;
};
std::optional<Sample> EmblemAt(double x, double y) {
  if (auto c = Cube(x, y)) return Sample{*c, false};
  if (auto c = Sphere(x, y)) return Sample{*c, true};
  if (auto c = Cone(x, y)) return Sample{*c, true};
  return std::nullopt;
}

constexpr int Samples = 4;  // per pixel and axis

struct Coverage {
  Rgb Colour{0, 0, 0};  // mean of the samples that hit a solid
  double Fraction = 0;
  bool Curved = false;  // a curved surface had a sample here
};

// The emblem rendered into width x height pixels, centred, the unit square
// scaled to the smaller side.
std::vector<Coverage> RenderEmblem(int width, int height) {
  double scale = std::min(width, height);
  double left = (width - scale) / 2, top = (height - scale) / 2;
  std::vector<Coverage> out(std::size_t(width) * std::size_t(height));
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      Coverage& c = out[std::size_t(py) * std::size_t(width) + std::size_t(px)];
      int hits = 0;
      for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx) {
          double x = (px + (sx + 0.5) / Samples - left) / scale;
          double y = (py + (sy + 0.5) / Samples - top) / scale;
          if (auto s = EmblemAt(x, y)) {
            c.Colour.R += s->Colour.R, c.Colour.G += s->Colour.G, c.Colour.B += s->Colour.B;
            c.Curved = c.Curved || s->Curved;
            ++hits;
          }
        }
      if (hits) c.Colour = Scaled(c.Colour, 1.0 / hits);
      c.Fraction = double(hits) / (Samples * Samples);
    }
  return out;
}

std::uint8_t Channel(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// The distinct colours of `pixels` after dropping `dropBits` low bits per
// channel, in colour order.
std::vector<TColor> Reduced(std::vector<TColor>& pixels, int dropBits) {
  std::uint8_t keep = std::uint8_t(0xFF << dropBits);
  std::map<TColor, int> seen;
  for (TColor& p : pixels) {
    p = RGB(GetRValue(p) & keep, GetGValue(p) & keep, GetBValue(p) & keep);
    seen.emplace(p, 0);
  }
  std::vector<TColor> colours;
  for (auto& [c, _] : seen) colours.push_back(c);
  return colours;
}

// The icon's sixteen colours: black, white, greys and a ramp for each solid
// (the yellow one holds the cube's three faces).
constexpr TColor IconPalette[16] = {
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(100, 8, 4),     RGB(178, 20, 14),   RGB(236, 60, 44),   RGB(255, 150, 128),
    RGB(8, 14, 100),    RGB(26, 50, 176),   RGB(66, 108, 240),  RGB(168, 196, 255),
    RGB(143, 125, 16),  RGB(212, 186, 24),  RGB(255, 225, 29),  RGB(255, 248, 168)};

TColor NearestIconColour(Rgb c) {
  int best = 0;
  double bestDistance = 1e30;
  for (int i = 0; i < 16; ++i) {
    double dr = c.R - GetRValue(IconPalette[i]), dg = c.G - GetGValue(IconPalette[i]),
           db = c.B - GetBValue(IconPalette[i]);
    double d = 0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return IconPalette[best];
}

constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

Owned<TBitmap> DrawFinishGlyph() {
  constexpr int width = 18, height = 17;
  std::vector<Coverage> emblem = RenderEmblem(width, height);
  std::vector<TColor> pixels;
  for (const Coverage& c : emblem) {
    double f = c.Fraction, g = GetRValue(GlyphBackground);
    pixels.push_back(RGB(Channel(c.Colour.R * f + g * (1 - f)), Channel(c.Colour.G * f + g * (1 - f)),
                         Channel(c.Colour.B * f + g * (1 - f))));
  }
  // Edge blending can make more colours than the palette holds; coarser
  // levels until they fit (the background grey keeps its exact value).
  std::vector<TColor> exact = pixels, colours;
  for (int drop = 0;; ++drop) {
    pixels = exact;
    colours = Reduced(pixels, drop);
    if (colours.size() <= 255) break;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (exact[i] == GlyphBackground) pixels[i] = GlyphBackground;
  if (std::find(colours.begin(), colours.end(), GlyphBackground) == colours.end()) colours.push_back(GlyphBackground);

  Owned<TBitmap> glyph(new TBitmap);
  glyph->SetPixelFormat(pf8bit);
  glyph->SetPalette(colours);
  glyph->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) glyph->SetPixelColor(x, y, pixels[std::size_t(y * width + x)]);
  return glyph;
}

Owned<TIcon> DrawWizardIcon() {
  constexpr int size = 32;
  std::vector<Coverage> emblem = RenderEmblem(size, size);
  TBitmap image, mask;
  image.SetPixelFormat(pf4bit);
  image.SetPalette(IconPalette);
  image.SetSize(size, size);
  mask.SetPixelFormat(pf24bit);
  mask.SetSize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Coverage& c = emblem[std::size_t(y * size + x)];
      bool opaque = c.Fraction >= 0.5;
      // Ordered dithering spreads the shading of curved surfaces over the
      // few colours there are; the cube's faces have colours of their own.
      double spread = c.Curved ? (Bayer[y % 4][x % 4] - 7.5) * 3.2 : 0;
      Rgb dithered{c.Colour.R + spread, c.Colour.G + spread, c.Colour.B + spread};
      image.SetPixelColor(x, y, opaque ? NearestIconColour(dithered) : clBlack);
      mask.SetPixelColor(x, y, opaque ? clBlack : clWhite);
    }
  Owned<TIcon> icon(new TIcon);
  icon->SetImage(&image, &mask);
  return icon;
}
