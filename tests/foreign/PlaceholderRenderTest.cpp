// render over a container whose layout names classes no loaded package
// registers: each is drawn as the designer draws it, a framed box with its
// name and class (its children inside it), and named once on standard error.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Graphics.h"
#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {

struct TRgbPicture {
  int Width = 0, Height = 0;
  std::vector<png_byte> Rgb;
  TColor At(int x, int y) const {
    const png_byte* p = &Rgb[(std::size_t(y) * Width + x) * 3];
    return TColor(p[0] | p[1] << 8 | p[2] << 16);
  }
};

TRgbPicture ReadPicture(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TRgbPicture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) return picture;
  picture.Width = int(image.width);
  picture.Height = int(image.height);
  return picture;
}

// The pixels of `r` that are not `background`.
int PixelsOtherThan(const TRgbPicture& picture, const TRect& r, TColor background) {
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) count += picture.At(x, y) != background;
  return count;
}

TEST(PlaceholderRender, ClassesNoPackageRegistersAreDrawnAsNamedFramedBoxes) {
  std::string pattern = (fs::temp_directory_path() / "kalbrin-render-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const TProgramRun run = RunProgram({KALBRIN_IDE, "--package", DIALBOXES_PACKAGE, "render", "TDialBox", "--png",
                                      "dial.png"},
                                     {.Dir = dir, .Environment = {{"KALBRIN_PACKAGE_DIR", KALBRIN_PACKAGE_DIR}}});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "kalbrin-ide: TKnobDial: no loaded package registers it\n"
            "kalbrin-ide: TSignalSource: no loaded package registers it\n");
  const TRgbPicture picture = ReadPicture(dir / "dial.png");
  fs::remove_all(dir);
  ASSERT_EQ(picture.Width, 240);
  ASSERT_EQ(picture.Height, 160);

  // Dial1 lies at 16,16, 160 by 100: its frame, its face inside.
  const TColor frame = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  for (int x : {16, 100, 175}) {
    EXPECT_EQ(picture.At(x, 16), frame) << x;
    EXPECT_EQ(picture.At(x, 115), frame) << x;
  }
  for (int y : {16, 60, 115}) {
    EXPECT_EQ(picture.At(16, y), frame) << y;
    EXPECT_EQ(picture.At(175, y), frame) << y;
  }
  EXPECT_EQ(picture.At(150, 60), face);
  // Its name and class at its bottom, its child label's caption at its top.
  EXPECT_GT(PixelsOtherThan(picture, TRect{20, 80, 120, 113}, face), 40);
  EXPECT_GT(PixelsOtherThan(picture, TRect{24, 24, 70, 40}, face), 20);
  EXPECT_EQ(PixelsOtherThan(picture, TRect{120, 40, 170, 75}, face), 0);
}

}  // namespace
