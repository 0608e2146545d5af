// Draws bitmaps as rows of letters so that tests can state pixels as pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics.h"

// Each pixel becomes the letter its colour maps to, '?' for any other colour.
inline std::vector<std::string> PixelRows(const TBitmap& b, const std::map<TColor, char>& letters) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      auto found = letters.find(b.PixelColor(x, y));
      row += found == letters.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// A 24-bit bitmap of the given size filled with `background`.
inline void MakeCanvasBitmap(TBitmap& b, int width, int height, TColor background = clWhite) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(width, height);
  b.Canvas()->Brush()->SetColor(background);
  b.Canvas()->FillRect(Rect(0, 0, width, height));
}
