// kalbrin-pictures --template IN --form OUT --icon OUT [--png-dir DIR]
//
// Draws the new-container dialog's pictures, its Finish glyph and the
// wizard's icon. Writes the dialog's layout (the template with its two
// placeholders filled) and the icon file; with --png-dir also every picture,
// the glyph and the icon as PNG files for looking at them.
//
// Exit status: 0 done, 1 failure (one line on standard error), 2 bad usage.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DialogForm.h"
#include "ObjectText.h"
#include "Scenes.h"
#include "Solids.h"
#include "SysUtils.h"

namespace {

constexpr const char* Usage = "usage: kalbrin-pictures --template IN --form OUT --icon OUT [--png-dir DIR]";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open \"" + path + "\"");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out.flush()) throw EInOutError("Cannot write \"" + path + "\"");
}

// `source` scaled up `factor` times, so that a person can see its pixels.
void WriteEnlargedPNG(const TBitmap& source, int factor, const std::string& path) {
  TBitmap big;
  big.SetPixelFormat(pf24bit);
  big.SetSize(source.Width() * factor, source.Height() * factor);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.SetPixelColor(x, y, source.PixelColor(x / factor, y / factor));
  big.SaveToPNGFile(path);
}

void WritePNGs(const std::string& dir, const std::vector<Owned<TBitmap>>& scenes, const TBitmap& glyph,
               const TIcon& icon) {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    WriteEnlargedPNG(*scenes[i], 3, dir + "/picture" + std::to_string(i) + ".png");
  WriteEnlargedPNG(glyph, 8, dir + "/finish-glyph.png");
  WriteEnlargedPNG(*icon.Image(), 8, dir + "/wizard-icon.png");
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; i += 2) {
    std::string name = argv[i];
    if (i + 1 >= argc || (name != "--template" && name != "--form" && name != "--icon" && name != "--png-dir")) {
      std::cerr << Usage << '\n';
      return 2;
    }
    options[name] = argv[i + 1];
  }
  if (!options.count("--template") || !options.count("--form") || !options.count("--icon")) {
    std::cerr << Usage << '\n';
    return 2;
  }
  try {
    std::vector<Owned<TBitmap>> scenes = DrawScenes();
    Owned<TBitmap> glyph = DrawFinishGlyph();
    Owned<TIcon> icon = DrawWizardIcon();
    std::string layout = DialogLayout(ReadFile(options["--template"]), ImageListData(scenes), glyph->WriteData());
    ObjectTextToBinary(layout);  // a layout the build cannot convert fails here, naming its line
    WriteFile(options["--form"], layout);
    TBytes iconFile = icon->SaveToBytes();
    WriteFile(options["--icon"], std::string_view(reinterpret_cast<const char*>(iconFile.data()), iconFile.size()));
    if (options.count("--png-dir")) WritePNGs(options["--png-dir"], scenes, *glyph, *icon);
  } catch (const Exception& e) {
    std::cerr << "kalbrin-pictures: " << e.Message() << '\n';
    return 1;
  }
  return 0;
}
