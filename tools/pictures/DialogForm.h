// DialogForm: the new-container dialog's layout, made from its template by
// putting the pictures and the Finish glyph into it as text-form hex blocks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Graphics.h"

inline constexpr std::string_view ImageListPlaceholder = "@QZIMAGELIST_BITMAP@";
inline constexpr std::string_view FinishGlyphPlaceholder = "@QZFINISH_GLYPH@";

// The image-list stream of a list of 166 x 229 pictures holding `pictures`
// (not masked), as the list writes it for its stored "Bitmap".
TBytes ImageListData(const std::vector<Owned<TBitmap>>& pictures);

// `data` as the text form writes binary values: rows of hex digits, each
// after `indent` spaces, joined by line ends (no line end after the last).
std::string HexLines(const TBytes& data, int indent);

// `text` with the line holding `placeholder` replaced by `data`'s hex lines,
// indented as that line is. Raises EParserError when the placeholder is not
// there.
std::string PutHexBlock(std::string_view text, std::string_view placeholder, const TBytes& data);

// The dialog's layout: the template with the pictures and the glyph's
// stored data in their places.
std::string DialogLayout(std::string_view layoutTemplate, const TBytes& imageList, const TBytes& glyphData);
