// Helpers shared by the standard control tests.
#pragma once

#include <string_view>

#include "Controls.h"
#include "ExtCtrls.h"
#include "Graphics.h"

// Counts the events it receives.
struct EventCounter : TObject {
  int Count = 0;
  TObject* LastSender = nullptr;
  void Handle(TObject* sender) {
    ++Count;
    LastSender = sender;
  }
  TNotifyEvent Event() { return MakeEvent<TNotifyEvent, &EventCounter::Handle>(this); }
};

inline TColor Rgb(TColor c) { return ColorToRGB(c); }

inline TSize TextExtentIn(TFont* font, std::string_view text) {
  TCanvas canvas;
  canvas.SetFont(font);
  return canvas.TextExtent(text);
}

// A flat yellow panel without bevels to put controls on, so that what they
// leave unpainted shows as yellow.
inline Owned<TPanel> YellowHost(int width, int height) {
  Owned<TPanel> host(Construct<TPanel>(nullptr));
  host->SetBevelOuter(bvNone);
  host->SetColor(clYellow);
  host->SetBounds(0, 0, width, height);
  return host;
}

// The smallest rectangle around the pixels of `bitmap` inside `area` that
// are not `background`; empty when there are none.
inline TRect InkBounds(const TBitmap& bitmap, const TRect& area, TColor background) {
  TRect ink{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (bitmap.PixelColor(x, y) != background) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
  return ink.Left < ink.Right ? ink : TRect{};
}
