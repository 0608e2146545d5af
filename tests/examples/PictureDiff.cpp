// picture-diff BEFORE.png AFTER.png X,Y,W,H...
//
// Whether AFTER differs from BEFORE inside each rectangle and nowhere else:
// what a change to a layout should do to its picture. Exit status 0 when
// it does, 1 otherwise (what is wrong on standard error), 2 bad usage.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct TPicture {
  png_uint_32 Width = 0, Height = 0;
  std::vector<png_byte> Rgba;
  bool Same(const TPicture& other, png_uint_32 x, png_uint_32 y) const {
    // Both pictures must be the same size, as the offset from this Width indexes the other too: at
    // width 10, pixel 3,2 starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t at = (std::size_t(y) * Width + x) * 4;
    return std::equal(Rgba.begin() + long(at), Rgba.begin() + long(at) + 4, other.Rgba.begin() + long(at));
  }
};

bool Load(const char* path, TPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format; RGBA gives the
  // four bytes a pixel that Same counts on.
  image.format = PNG_FORMAT_RGBA;
  picture.Width = image.width;
  picture.Height = image.height;
  picture.Rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.Rgba.data(), 0, nullptr) != 0;
}

struct TRect {
  png_uint_32 X, Y, W, H;
  // The right and bottom edges are outside: 8,8,4,4 holds x from 8 to 11, not 12.
  bool Holds(png_uint_32 x, png_uint_32 y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<TRect> rects;
  for (int i = 3; i < argc; ++i) {
    TRect r{};
    if (std::sscanf(argv[i], "%u,%u,%u,%u", &r.X, &r.Y, &r.W, &r.H) != 4) return 2;
    rects.push_back(r);
  }
  if (argc < 4) {
    std::cerr << "usage: picture-diff BEFORE.png AFTER.png X,Y,W,H...\n";
    return 2;
  }
  TPicture before, after;
  if (!Load(argv[1], before) || !Load(argv[2], after)) {
    std::cerr << "picture-diff: cannot read the pictures\n";
    return 1;
  }
  // Same relies on this check to stay within both buffers.
  if (before.Width != after.Width || before.Height != after.Height) {
    std::cerr << "picture-diff: the pictures differ in size\n";
    return 1;
  }
  std::vector<bool> changed(rects.size(), false);
  int status = 0;
  for (png_uint_32 y = 0; y < after.Height; ++y)
    for (png_uint_32 x = 0; x < after.Width; ++x) {
      if (before.Same(after, x, y)) continue;
      bool inside = false;
      // No break at the first hit, so a pixel where rectangles overlap counts for each of them.
      for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Holds(x, y)) inside = changed[i] = true;
      // Only the first stray pixel in row order is reported; the scan goes on, as the loop below
      // needs every rectangle's flag.
      if (!inside && status == 0) {
        std::cerr << "picture-diff: changed outside the rectangles at " << x << "," << y << '\n';
        status = 1;
      }
    }
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (!changed[i]) {
      // Rectangle i was parsed from argument 3 + i.
      std::cerr << "picture-diff: nothing changed in " << argv[3 + i] << '\n';
      status = 1;
    }
  return status;
}
