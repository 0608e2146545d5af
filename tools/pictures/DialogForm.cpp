/*
 * Turns pictures and glyph bytes into a finished layout text. The pictures are packed into an
 * image list and streamed to bytes, which then replace a marked line of the template as indented
 * hex rows; the glyph bytes take the place of a second marked line in the result of the first.
 */
#include "DialogForm.h"

#include "ImgList.h"
#include "ObjectText.h"
#include "Scenes.h"

namespace {
// As many bytes to a line as the text form converter writes.
constexpr std::size_t HexBytesPerLine = 32;
}  // namespace

TBytes ImageListData(const std::vector<Owned<TBitmap>>& pictures) {
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  // The size is set before any picture is added, because changing it on a filled list empties the
  // list.
  list->SetWidth(PictureWidth);
  list->SetHeight(PictureHeight);
  list->SetMasked(false);
  for (const Owned<TBitmap>& picture : pictures) list->Add(picture.get(), nullptr);
  TStringStream stream;
  list->SaveToStream(stream);
  const std::string& bytes = stream.DataString();
  return TBytes(bytes.begin(), bytes.end());
}

std::string HexLines(const TBytes& data, int indent) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 2 + (data.size() / HexBytesPerLine + 1) * std::size_t(indent + 1));
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Line ends come before every row but the first, so 33 bytes give a row of 64 digits and a row
    // of 2, and empty data gives an empty string.
    if (i % HexBytesPerLine == 0) {
      if (i) out += '\n';
      out.append(std::size_t(indent), ' ');
    }
    out += Hex[data[i] >> 4];
    out += Hex[data[i] & 15];
  }
  return out;
}

std::string PutHexBlock(std::string_view text, std::string_view placeholder, const TBytes& data) {
  std::size_t at = text.find(placeholder);
  if (at == std::string_view::npos)
    throw EParserError(Format("The layout template has no %s", {std::string(placeholder)}));
  std::size_t lineStart = text.rfind('\n', at);
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  std::size_t lineEnd = text.find('\n', at);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  // The placeholder's column becomes the indent: after four spaces, each row gets four. The rest
  // of that line is dropped, but its line end stays.
  int indent = int(at - lineStart);
  std::string out(text.substr(0, lineStart));
  out += HexLines(data, indent);
  out += text.substr(lineEnd);
  return out;
}

std::string DialogLayout(std::string_view layoutTemplate, const TBytes& imageList, const TBytes& glyphData) {
  std::string layout = PutHexBlock(layoutTemplate, ImageListPlaceholder, imageList);
  return PutHexBlock(layout, FinishGlyphPlaceholder, glyphData);
}
