/*
 * Paints small mock desktops of a form designer onto bitmaps. An index picks both a container kind
 * and one of two scenes: a design window with palette and drawing tools, or a window with stacked
 * blocks and a source editor. Scenes are built from window, icon and shape helpers that all paint
 * on one canvas, so whatever is drawn later covers what came before, and the call order is the
 * depth order. The helpers also leave their brush, pen and font settings behind on that canvas, so
 * each one has to set what it depends on.
 */
#include "Scenes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// Fixed colours of the classic desktop, so the pictures do not depend on
// how the platform resolves system colours.
constexpr TColor Face = RGB(212, 208, 200);
constexpr TColor Shadow = RGB(128, 128, 128);
constexpr TColor Light = RGB(255, 255, 255);
constexpr TColor DarkShadow = RGB(64, 64, 64);
constexpr TColor ActiveLeft = RGB(10, 36, 106), ActiveRight = RGB(166, 202, 240);
constexpr TColor InactiveLeft = RGB(128, 128, 128), InactiveRight = RGB(192, 192, 192);
constexpr TColor InactiveText = RGB(224, 224, 224);
constexpr int CaptionHeight = 12;

// Indexed by Kind, so the order here must match the enum below. The same words serve as window
// captions and, in UnitSource, as the stem of the class names.
const char* const ContainerCaptions[ContainerKinds] = {"Form",   "DataModule",      "Frame",
                                                       "Box",    "ControlGroupBox", "ControlScrollBox"};
enum Kind { kForm, kDataModule, kFrame, kBox, kGroupBox, kScrollBox };

// Sets the style as well as the colour, because Text leaves the brush clear. The right and bottom
// edges of the rectangle are not painted, which is why a one-pixel column is written as x to x +
// 1.
void Fill(TCanvas* c, const TRect& r, TColor colour) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(colour);
  c->FillRect(r);
}

// Shapes drawn after this fill with `fill` and are outlined in `outline`.
void ShapeColours(TCanvas* c, TColor fill, TColor outline) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(fill);
  c->Pen()->SetColor(outline);
}

// Both ends are painted: LineTo stops short of its last point, so that pixel is set by hand.
// Callers therefore pass the last pixel inside a shape, such as x + w - 2, not the edge beyond it.
// The pen style and width are reset here, unlike in ShapeColours.
void Line(TCanvas* c, int x1, int y1, int x2, int y2, TColor colour) {
  c->Pen()->SetColor(colour);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
  c->SetPixels(x2, y2, colour);
}

void SetFont(TCanvas* c, const char* name, int height, bool bold, TColor colour) {
  TFont* f = c->Font();
  f->SetName(name);
  // The heights passed in are negative, which asks for the height of the characters themselves
  // rather than of the whole text cell.
  f->SetHeight(height);
  f->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
  f->SetColor(colour);
}

void Text(TCanvas* c, int x, int y, std::string_view text) {
  // A clear brush keeps the background visible between the letters. It stays clear afterwards, so
  // the next filled shape must set bsSolid again.
  c->Brush()->SetStyle(bsClear);
  c->TextOut(x, y, text);
}

// Each Frame3D call draws a one-pixel border and shrinks r by it, so the caller gets back the area
// inside a two-pixel frame. Pass a copy when the outer rectangle is still needed. Sunken works the
// same way with the light and dark sides swapped.
void Raised(TCanvas* c, TRect& r) {
  Frame3D(c, r, Face, DarkShadow, 1);
  Frame3D(c, r, Light, Shadow, 1);
}
void Sunken(TCanvas* c, TRect& r) {
  Frame3D(c, r, Shadow, Light, 1);
  Frame3D(c, r, DarkShadow, Face, 1);
}

// Samples each pixel of `box` on a 3 x 3 grid; `paint` gives the colour and
// opacity (0..1) at a point, or nothing. The mean of the hits is blended in.
struct Ink {
  TColor Colour;
  double Opacity = 1;
};
using InkAt = std::function<std::optional<Ink>(double x, double y)>;
// Colour is averaged over the hits alone but opacity over all nine samples, so a partly covered
// edge pixel fades out without its colour going dark. Four hits at opacity 0.72 sum to 2.88, and
// 255 * 2.88 / 9 rounds to a blend strength of 82.
void PaintSampled(TCanvas* c, const TRect& box, const InkAt& paint) {
  constexpr int n = 3;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x) {
      double r = 0, g = 0, b = 0, opacity = 0;
      int hits = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx)
          if (auto ink = paint(x + (sx + 0.5) / n, y + (sy + 0.5) / n)) {
            r += GetRValue(ink->Colour), g += GetGValue(ink->Colour), b += GetBValue(ink->Colour);
            opacity += ink->Opacity;
            ++hits;
          }
      // Skips pixels the shape does not touch, and keeps the means below from dividing by zero.
      if (!hits) continue;
      TColor mean = RGB(std::uint8_t(r / hits), std::uint8_t(g / hits), std::uint8_t(b / hits));
      c->BlendPixel(x, y, mean, std::uint8_t(std::lround(255 * opacity / (n * n))));
    }
}

// ---------------------------------------------------------------------------
// Windows

void CaptionBar(TCanvas* c, const TRect& r, std::string_view caption, bool active) {
  TColor left = active ? ActiveLeft : InactiveLeft, right = active ? ActiveRight : InactiveRight;
  // One less than the width, so that the last column reaches t = 1 and gets the exact right-hand
  // colour. The lower limit of 1 avoids a division by zero on a bar one pixel wide.
  int w = std::max(1, r.Right - r.Left - 1);
  for (int x = r.Left; x < r.Right; ++x) {
    double t = double(x - r.Left) / w;
    auto mix = [t](int a, int b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
    Fill(c, TRect{x, r.Top, x + 1, r.Bottom},
         RGB(mix(GetRValue(left), GetRValue(right)), mix(GetGValue(left), GetGValue(right)),
             mix(GetBValue(left), GetBValue(right))));
  }
  TCanvasStateSaver saved(c);
  // Keeps a long caption from running under the close box.
  c->IntersectClipRect(TRect{r.Left, r.Top, r.Right - 12, r.Bottom});
  SetFont(c, "MS Sans Serif", -9, true, active ? Light : InactiveText);
  Text(c, r.Left + 3, r.Top + (r.Bottom - r.Top - c->TextHeight(caption)) / 2, caption);
  // The close box starts at r.Right - 11, outside the clip that ends at r.Right - 12, so nothing
  // of it would appear without this reset.
  c->ResetClip();
  // The close box.
  TRect box{r.Right - 11, r.Top + 2, r.Right - 2, r.Bottom - 2};
  Fill(c, box, Face);
  TRect edge = box;
  Frame3D(c, edge, Light, DarkShadow, 1);
  int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
  Line(c, cx - 2, cy - 2, cx + 2, cy + 2, clBlack);
  Line(c, cx - 2, cy + 2, cx + 2, cy - 2, clBlack);
}

// A soft shadow below and right of a window, so it stands off what lies beneath.
void WindowShadow(TCanvas* c, const TRect& r) {
  // The window's rectangle is moved by two pixels and only the part sticking out on the right or
  // at the bottom is darkened, which leaves an L two pixels wide. It blends with what is already
  // on the canvas, so everything beneath the window must be drawn first.
  constexpr int offset = 2;
  for (int y = r.Top + offset; y < r.Bottom + offset; ++y)
    for (int x = r.Left + offset; x < r.Right + offset; ++x)
      if (x >= r.Right || y >= r.Bottom) c->BlendPixel(x, y, clBlack, 110);
}

// A window with a raised frame and a caption; returns its client area.
TRect DrawWindow(TCanvas* c, TRect r, std::string_view caption, bool active) {
  // The shadow needs the full outer rectangle, so it comes before Raised shrinks r. Filling before
  // Raised would need no shrunken r, but filling after it relies on r no longer covering the
  // frame.
  WindowShadow(c, r);
  Raised(c, r);
  Fill(c, r, Face);
  TRect bar{r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1 + CaptionHeight};
  CaptionBar(c, bar, caption, active);
  // One row of face colour is left between caption and client. For a window of 12, 70, 154, 220
  // the frame leaves 14, 72, 152, 218, the bar covers rows 73 to 84, and the client area is 15,
  // 86, 151, 217.
  return TRect{r.Left + 1, bar.Bottom + 1, r.Right - 1, r.Bottom - 1};
}

// Dots stand six pixels apart, starting three in from the top left corner; a rectangle too small
// for the first dot gets none.
void DesignGrid(TCanvas* c, const TRect& r) {
  for (int y = r.Top + 3; y < r.Bottom; y += 6)
    for (int x = r.Left + 3; x < r.Right; x += 6) c->SetPixels(x, y, clBlack);
}

void Hatched(TCanvas* c, const TRect& r) {
  Fill(c, r, RGB(240, 240, 236));
  TCanvasStateSaver saved(c);
  c->IntersectClipRect(r);
  int h = r.Bottom - r.Top;
  // Each stroke rises from the bottom edge to the top edge at 45 degrees. Starting h to the left
  // of the rectangle is what covers its upper left corner, and the clip cuts off what overhangs at
  // both sides.
  for (int x = r.Left - h; x < r.Right; x += 5) Line(c, x, r.Bottom, x + h, r.Top, RGB(176, 176, 168));
}

// A non-visual component as the data module shows it: a raised tile with an icon.
void DrawComponentIcon(TCanvas* c, int x, int y, int which);
// The two-pixel frame takes the 22-pixel tile down to 18, so a 16-pixel icon placed three pixels
// in has a margin of one all round. The fill comes first because Raised shrinks tile.
void ComponentTile(TCanvas* c, int x, int y, int icon) {
  TRect tile{x, y, x + 22, y + 22};
  Fill(c, tile, Face);
  Raised(c, tile);
  DrawComponentIcon(c, x + 3, y + 3, icon);
}

void GroupFrame(TCanvas* c, const TRect& r) {
  // The frame starts five pixels down so that the title can sit across its top edge. A dark and a
  // light rectangle, one pixel apart diagonally, give the etched look; FrameRect draws with the
  // brush, not the pen.
  TRect outer{r.Left, r.Top + 5, r.Right, r.Bottom};
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Shadow);
  c->FrameRect(TRect{outer.Left, outer.Top, outer.Right - 1, outer.Bottom - 1});
  c->Brush()->SetColor(Light);
  c->FrameRect(TRect{outer.Left + 1, outer.Top + 1, outer.Right, outer.Bottom});
  SetFont(c, "MS Sans Serif", -9, false, clBlack);
  const char* title = "Caption";
  TSize extent = c->TextExtent(title);
  // Blanks the frame behind the title, with two pixels to spare on each side of the text.
  Fill(c, TRect{r.Left + 6, r.Top, r.Left + 10 + extent.cx, r.Top + extent.cy}, Face);
  Text(c, r.Left + 8, r.Top - 1, title);
}

// One of dx and dy is expected to be 1 or -1 and the other 0; when dx is set, dy is ignored. With
// dx = 1 the tip lies at cx + 2 and the base at cx - 1, so the shape is not centred on cx.
void Arrow(TCanvas* c, int cx, int cy, int dx, int dy) {
  // A small filled triangle pointing along (dx, dy).
  TPoint points[3];
  if (dx) points[0] = {cx + 2 * dx, cy}, points[1] = {cx - dx, cy - 2}, points[2] = {cx - dx, cy + 2};
  else points[0] = {cx, cy + 2 * dy}, points[1] = {cx - 2, cy - dy}, points[2] = {cx + 2, cy - dy};
  ShapeColours(c, clBlack, clBlack);
  c->Polygon(points);
}

void ScrollButton(TCanvas* c, TRect r, int dx, int dy) {
  Fill(c, r, Face);
  TRect inner = r;
  Raised(c, inner);
  // The shift of one evens out the off-centre arrow. In a button from 0 to 10 the right arrow is
  // drawn at 4 and the left arrow at 5, and both cover columns 3 to 6.
  Arrow(c, (r.Left + r.Right) / 2 - (dx > 0), (r.Top + r.Bottom) / 2 - (dy > 0), dx, dy);
}

// Scroll bars along the right and bottom edges; returns what is left inside.
TRect ScrollBars(TCanvas* c, const TRect& r) {
  // Bar thickness and button size alike. Both bars stop this far short of the bottom right corner,
  // which is filled separately. The thumbs have fixed sizes and offsets, so the area needs a
  // height of at least 42 and a width of at least 52 to keep them clear of the end buttons.
  constexpr int t = 10;
  TRect vertical{r.Right - t, r.Top, r.Right, r.Bottom - t};
  TRect horizontal{r.Left, r.Bottom - t, r.Right - t, r.Bottom};
  Fill(c, vertical, RGB(236, 234, 228));
  Fill(c, horizontal, RGB(236, 234, 228));
  Fill(c, TRect{r.Right - t, r.Bottom - t, r.Right, r.Bottom}, Face);
  ScrollButton(c, TRect{vertical.Left, vertical.Top, vertical.Right, vertical.Top + t}, 0, -1);
  ScrollButton(c, TRect{vertical.Left, vertical.Bottom - t, vertical.Right, vertical.Bottom}, 0, 1);
  ScrollButton(c, TRect{horizontal.Left, horizontal.Top, horizontal.Left + t, horizontal.Bottom}, -1, 0);
  ScrollButton(c, TRect{horizontal.Right - t, horizontal.Top, horizontal.Right, horizontal.Bottom}, 1, 0);
  TRect thumb{vertical.Left, vertical.Top + t + 4, vertical.Right, vertical.Top + t + 4 + 18};
  Fill(c, thumb, Face);
  Raised(c, thumb);
  TRect hthumb{horizontal.Left + t + 8, horizontal.Top, horizontal.Left + t + 8 + 24, horizontal.Bottom};
  Fill(c, hthumb, Face);
  Raised(c, hthumb);
  return TRect{r.Left, r.Top, r.Right - t, r.Bottom - t};
}

// What the designer shows inside a container of `kind`.
void ContainerContent(TCanvas* c, const TRect& client, Kind kind) {
  switch (kind) {
    case kForm:
      DesignGrid(c, client);
      break;
    case kDataModule: {
      TRect inner{client.Left + 3, client.Top + 3, client.Right - 3, client.Bottom - 3};
      TRect edge = inner;
      Sunken(c, edge);
      // Sunken has shrunk edge, so the hatching and the tiles stay within the border.
      Hatched(c, edge);
      ComponentTile(c, edge.Left + 8, edge.Top + 8, 9);
      ComponentTile(c, edge.Left + 34, edge.Top + 8, 8);
      break;
    }
    case kFrame: {
      DesignGrid(c, client);
      c->Pen()->SetStyle(psDot);
      c->Pen()->SetColor(DarkShadow);
      // With a clear brush, Rectangle draws only the dotted outline and the design grid stays
      // visible inside it.
      c->Brush()->SetStyle(bsClear);
      c->Rectangle(client.Left + 4, client.Top + 4, client.Right - 4, client.Bottom - 4);
      // The solid pen has to come back here: the set square's outline and the stacked blocks set
      // only the pen's colour and would otherwise be dotted.
      c->Pen()->SetStyle(psSolid);
      break;
    }
    case kBox: {
      TRect box{client.Left + 5, client.Top + 5, client.Right - 5, client.Bottom - 5};
      Raised(c, box);
      Fill(c, box, Face);
      TRect band{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
      Sunken(c, band);
      DesignGrid(c, band);
      break;
    }
    case kGroupBox:
      DesignGrid(c, client);
      GroupFrame(c, TRect{client.Left + 6, client.Top + 4, client.Right - 6, client.Bottom - 6});
      break;
    case kScrollBox:
      // ScrollBars runs first and returns the area it left free, so no grid dot lands on a bar.
      DesignGrid(c, ScrollBars(c, client));
      break;
  }
}

// ---------------------------------------------------------------------------
// Component palette

void Box(TCanvas* c, const TRect& r, TColor fill, TColor outline) {
  ShapeColours(c, fill, outline);
  c->Pen()->SetStyle(psSolid);
  c->Rectangle(r);
}

// Three rows of header, then a rule every third row from y + 6 and one column divider at half the
// width. A 14 by 12 grid gets rules at 6 and 9; the loop stops before the bottom outline.
void TableGrid(TCanvas* c, int x, int y, int w, int h) {
  Box(c, TRect{x, y, x + w, y + h}, Light, DarkShadow);
  Fill(c, TRect{x + 1, y + 1, x + w - 1, y + 4}, RGB(0, 0, 128));
  for (int ly = y + 6; ly < y + h - 1; ly += 3) Line(c, x + 1, ly, x + w - 2, ly, Shadow);
  Line(c, x + w / 2, y + 4, x + w / 2, y + h - 2, Shadow);
}

// Painted from the bottom up: the body fill hides the upper half of the bottom ellipse, and the
// lid goes on last to cover the top of the body.
void Cylinder(TCanvas* c, int x, int y, int w, int h, TColor colour) {
  ShapeColours(c, colour, DarkShadow);
  c->Ellipse(x, y + h - 6, x + w, y + h);
  Fill(c, TRect{x + 1, y + 3, x + w - 1, y + h - 3}, colour);
  Line(c, x, y + 3, x, y + h - 3, DarkShadow);
  Line(c, x + w - 1, y + 3, x + w - 1, y + h - 3, DarkShadow);
  // The lid is the body colour with 60 added to each channel, so 160, 120, 0 becomes 220, 180, 60.
  // The cap at 255 keeps a bright channel from overflowing its byte. Only the colour is set, as
  // Fill has already made the brush solid.
  c->Brush()->SetColor(RGB(std::min(255, GetRValue(colour) + 60), std::min(255, GetGValue(colour) + 60),
                           std::min(255, GetBValue(colour) + 60)));
  c->Ellipse(x, y, x + w, y + 6);
}

// Icons of the palette pages, 16 x 16 from (x, y): 0-6 the standard page,
// 7-13 the data-access page.
void DrawComponentIcon(TCanvas* c, int x, int y, int which) {
  // A number outside both pages draws nothing. The two pages share the selection arrow, so 0 and 7
  // are the same picture.
  switch (which) {
    case 0:
    case 7: {  // the selection arrow
      TPoint arrow[] = {{x + 4, y + 2}, {x + 4, y + 13}, {x + 7, y + 10}, {x + 9, y + 14},
                        {x + 11, y + 13}, {x + 9, y + 9}, {x + 13, y + 9}};
      ShapeColours(c, Light, clBlack);
      c->Polygon(arrow);
      break;
    }
    case 1:  // label
      SetFont(c, "Times New Roman", -15, true, RGB(0, 0, 160));
      Text(c, x + 3, y - 1, "A");
      break;
    case 2:  // edit
      Box(c, TRect{x + 1, y + 4, x + 15, y + 12}, Light, DarkShadow);
      SetFont(c, "MS Sans Serif", -8, false, clBlack);
      Text(c, x + 2, y + 3, "ab");
      break;
    case 3: {  // button
      TRect b{x + 1, y + 3, x + 15, y + 13};
      Fill(c, b, Face);
      Raised(c, b);
      SetFont(c, "MS Sans Serif", -7, true, clBlack);
      Text(c, x + 3, y + 4, "OK");
      break;
    }
    case 4:  // check box
      Box(c, TRect{x + 3, y + 3, x + 13, y + 13}, Light, DarkShadow);
      Line(c, x + 5, y + 8, x + 7, y + 10, clBlack);
      Line(c, x + 7, y + 10, x + 11, y + 5, clBlack);
      // The tick is drawn a second time one pixel higher to make it two pixels thick.
      Line(c, x + 5, y + 7, x + 7, y + 9, clBlack);
      Line(c, x + 7, y + 9, x + 11, y + 4, clBlack);
      break;
    case 5:  // radio button
      ShapeColours(c, Light, DarkShadow);
      c->Ellipse(x + 3, y + 3, x + 14, y + 14);
      ShapeColours(c, clBlack, clBlack);
      c->Ellipse(x + 6, y + 6, x + 11, y + 11);
      break;
    case 6:  // list box
      Box(c, TRect{x + 1, y + 1, x + 15, y + 15}, Light, DarkShadow);
      Fill(c, TRect{x + 2, y + 5, x + 14, y + 8}, RGB(0, 0, 128));
      // Rules fall at y + 3, 6, 9 and 12; the one at 6 is left out because it would cross the
      // selected row, filled from y + 5 to y + 7.
      for (int ly = y + 3; ly < y + 14; ly += 3)
        if (ly != y + 6) Line(c, x + 3, ly, x + 12, ly, Shadow);
      break;
    case 8:  // data source: a cylinder feeding a grid
      Cylinder(c, x + 1, y + 1, 8, 10, RGB(0, 128, 128));
      Line(c, x + 9, y + 8, x + 12, y + 8, clBlack);
      TableGrid(c, x + 9, y + 6, 7, 9);
      break;
    case 9:  // table
      TableGrid(c, x + 1, y + 2, 14, 12);
      break;
    case 10:  // query
      TableGrid(c, x + 1, y + 4, 12, 10);
      SetFont(c, "MS Sans Serif", -8, true, RGB(160, 0, 0));
      Text(c, x + 9, y - 1, "?");
      break;
    case 11:  // database
      Cylinder(c, x + 3, y + 1, 10, 14, RGB(160, 120, 0));
      break;
    case 12:  // stored procedure
      TableGrid(c, x + 1, y + 1, 10, 9);
      Box(c, TRect{x + 7, y + 8, x + 15, y + 15}, RGB(255, 255, 192), DarkShadow);
      break;
    case 13:  // batch move: two grids and an arrow
      TableGrid(c, x, y + 1, 7, 7);
      TableGrid(c, x + 8, y + 8, 7, 7);
      Line(c, x + 4, y + 9, x + 4, y + 12, RGB(160, 0, 0));
      Line(c, x + 4, y + 12, x + 7, y + 12, RGB(160, 0, 0));
      break;
  }
}

void DrawPalette(TCanvas* c, const TRect& r, bool dataAccess) {
  TRect client = DrawWindow(c, r, "Component Palette", true);
  static const char* const standardTabs[] = {"Standard", "Additional", "Win32"};
  static const char* const dataTabs[] = {"Data Access", "Data Controls", "BDE"};
  const char* const* tabs = dataAccess ? dataTabs : standardTabs;
  int tabTop = client.Top + 1, tabBottom = tabTop + 10, x = client.Left + 2;
  // The sheet is drawn before the tabs so that the selected tab can cover part of its upper edge.
  TRect sheet{client.Left + 1, tabBottom, client.Right - 1, client.Bottom - 1};
  Fill(c, sheet, Face);
  TRect sheetEdge = sheet;
  Frame3D(c, sheetEdge, Light, DarkShadow, 1);
  for (int i = 0; i < 3; ++i) {
    bool selected = i == 0;
    SetFont(c, "MS Sans Serif", -8, selected, clBlack);
    // The width is measured in the font just set, and the selected tab is bold, so SetFont must
    // come first.
    int w = c->TextWidth(tabs[i]) + 6;
    // The selected tab starts one pixel higher and reaches one pixel lower than the others. That
    // extra row paints over the sheet's light top edge, so tab and sheet look joined.
    TRect tab{x, selected ? tabTop : tabTop + 1, x + w, tabBottom + (selected ? 1 : 0)};
    Fill(c, tab, Face);
    Line(c, tab.Left, tab.Bottom - 1, tab.Left, tab.Top + 1, Light);
    Line(c, tab.Left + 1, tab.Top, tab.Right - 2, tab.Top, Light);
    Line(c, tab.Right - 1, tab.Top + 1, tab.Right - 1, tab.Bottom - 1, DarkShadow);
    Text(c, x + 3, tab.Top, tabs[i]);
    x += w;
  }
  int first = dataAccess ? 7 : 0;
  for (int i = 0; i < 7; ++i) {
    int bx = sheet.Left + 3 + i * 21, by = sheet.Top + 3;
    // Stops at the first button that would cross the sheet's right edge. For the palette at 5, 6,
    // 160, 60 the sheet ends at 156 and buttons start at 12 + 21 * i, so the seventh would end at
    // 158 and only six are drawn.
    if (bx + 20 > sheet.Right) break;
    if (i == 0) {  // the selection arrow's button is down
      TRect down{bx, by, bx + 20, by + 20};
      Fill(c, down, RGB(232, 230, 224));
      Frame3D(c, down, Shadow, Light, 1);
    }
    DrawComponentIcon(c, bx + 2, by + 2, first + i);
  }
}

// ---------------------------------------------------------------------------
// The design tool: a transparent set square with a pencil across its middle

double Side(double ax, double ay, double bx, double by, double x, double y) {
  // The cross product of the edge from a to b with the vector from a to the point. Its sign tells
  // on which side of the edge the point lies, and 0 means on the line: for the edge 0, 0 to 10, 0
  // the point 5, 5 gives 50 and 5, -5 gives -50.
  return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}
bool InTriangle(const std::array<double, 6>& t, double x, double y) {
  double a = Side(t[0], t[1], t[2], t[3], x, y), b = Side(t[2], t[3], t[4], t[5], x, y),
         d = Side(t[4], t[5], t[0], t[1], x, y);
  // Accepting all signs positive or all negative makes the test work for corners listed in either
  // direction. Points on an edge count as inside.
  return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
}

// The right angle is at (left, bottom) and both legs are size long. The body is sampled for smooth
// edges, then the outlines and the scale marks are drawn over it.
void DrawSetSquare(TCanvas* c, int left, int bottom, int size) {
  const std::array<double, 6> outer{double(left), double(bottom - size), double(left), double(bottom),
                                    double(left + size), double(bottom)};
  const double inset = size * 0.2;
  // The factor 2.4 gives the frame an almost even width. The hole's long side ends up 1.4 * inset
  // / sqrt(2), about 0.99 * inset, from the outer one, while the legs are exactly one inset apart.
  const std::array<double, 6> inner{left + inset, bottom - size + 2.4 * inset, left + inset, bottom - inset,
                                    left + size - 2.4 * inset, bottom - inset};
  PaintSampled(c, TRect{left - 1, bottom - size - 1, left + size + 1, bottom + 1},
               [&](double x, double y) -> std::optional<Ink> {
                 // The hole counts as not painted, so what lies behind shows through it in full,
                 // while the body at 0.72 lets it show faintly.
                 if (!InTriangle(outer, x, y) || InTriangle(inner, x, y)) return std::nullopt;
                 return Ink{RGB(250, 176, 32), 0.72};
               });
  auto outline = [c](const std::array<double, 6>& t) {
    // Polyline does not close the figure, so the first corner is repeated as the last point.
    TPoint p[] = {{int(t[0]), int(t[1])}, {int(t[2]), int(t[3])}, {int(t[4]), int(t[5])}, {int(t[0]), int(t[1])}};
    c->Pen()->SetColor(RGB(150, 86, 0));
    c->Polyline(p);
  };
  outline(outer);
  outline(inner);
  // Graduation along the upright leg.
  for (int i = 1, y = bottom - 5; y > bottom - size + 6; ++i, y -= 4)
    Line(c, left + 1, y, left + (i % 5 == 0 ? 6 : 3), y, RGB(110, 60, 0));
}

// A pencil lying from its point at (tipX, tipY) towards (endX, endY).
void DrawPencil(TCanvas* c, double tipX, double tipY, double endX, double endY) {
  // The two ends must differ, since the direction is found by dividing by the length. All the
  // parts fit only when the pencil is at least 21 long: 11 of wood, 4 of band and 6 of eraser.
  double dx = endX - tipX, dy = endY - tipY, length = std::hypot(dx, dy);
  double ux = dx / length, uy = dy / length;  // along the pencil
  constexpr double half = 3.4, point = 4, wood = 11, band = 4, eraser = 6;
  // The margin of 6 is larger than the half width of 3.4, so a slanted pencil is not cut off at
  // the edge of the sampled box.
  int left = int(std::min(tipX, endX) - 6), right = int(std::max(tipX, endX) + 6);
  int top = int(std::min(tipY, endY) - 6), bottom = int(std::max(tipY, endY) + 6);
  PaintSampled(c, TRect{left, top, right, bottom}, [&](double x, double y) -> std::optional<Ink> {
    double s = (x - tipX) * ux + (y - tipY) * uy;    // distance from the point
    double t = -(x - tipX) * uy + (y - tipY) * ux;   // across, -half..half
    if (s < 0 || s > length || std::abs(t) > half) return std::nullopt;
    double across = (t + half) / (2 * half);         // 0 at the lit edge
    if (s < wood) {
      // Narrows the wood to a point: at s = 5.5, halfway along the cone, the half width is 1.7
      // instead of 3.4.
      if (std::abs(t) > half * s / wood) return std::nullopt;
      if (s < point) return Ink{RGB(48, 48, 56)};
      return Ink{across < 0.5 ? RGB(244, 204, 150) : RGB(206, 160, 104)};
    }
    // Measured from the far end. The eraser must be tested before the band, because the band's
    // condition is true for the eraser's points as well.
    if (s > length - eraser) return Ink{across < 0.5 ? RGB(250, 150, 160) : RGB(214, 104, 120)};
    if (s > length - eraser - band) return Ink{across < 0.5 ? RGB(220, 220, 224) : RGB(150, 150, 160)};
    if (across < 0.33) return Ink{RGB(255, 226, 80)};
    if (across < 0.66) return Ink{RGB(238, 188, 20)};
    return Ink{RGB(188, 136, 0)};
  });
}

// ---------------------------------------------------------------------------
// The blue symbol of stacked blocks

void Block(TCanvas* c, int x, int y, int s) {
  // (x, y) is the back corner of the top face, and the block spans 2 * s each way. The three faces
  // share their corner points, so no gap opens between them; 3 * s / 2 equals s + s / 2 even for
  // an odd s.
  TPoint top[] = {{x, y}, {x + s, y + s / 2}, {x, y + s}, {x - s, y + s / 2}};
  TPoint left[] = {{x - s, y + s / 2}, {x, y + s}, {x, y + 2 * s}, {x - s, y + 3 * s / 2}};
  TPoint right[] = {{x, y + s}, {x + s, y + s / 2}, {x + s, y + 3 * s / 2}, {x, y + 2 * s}};
  ShapeColours(c, RGB(120, 160, 255), RGB(8, 20, 90));
  c->Polygon(top);
  c->Brush()->SetColor(RGB(40, 84, 224));
  c->Polygon(left);
  c->Brush()->SetColor(RGB(20, 44, 150));
  c->Polygon(right);
}

// Blocks further back are painted first so that nearer ones overlap them. The last one lies s
// above the back block and therefore stands on it.
void StackedBlocks(TCanvas* c, int cx, int top, int s) {
  Block(c, cx, top + s, s);           // back
  Block(c, cx - s, top + 3 * s / 2, s);
  Block(c, cx + s, top + 3 * s / 2, s);
  Block(c, cx, top + 2 * s, s);       // front
  Block(c, cx, top, s);               // on top
}

// ---------------------------------------------------------------------------
// The source editor

bool IsKeyword(std::string_view word) {
  static const char* const keywords[] = {"unit",   "interface", "uses",  "type",      "class",
                                         "private", "protected", "public", "published", "end",
                                         "procedure", "implementation", "begin", "var"};
  for (const char* k : keywords)
    if (word == k) return true;
  return false;
}

// For kBox the class line reads TBox1 = class(TBox). The last three kinds name Boxes in the uses
// clause in place of Dialogs.
std::vector<std::string> UnitSource(Kind kind) {
  std::string name = ContainerCaptions[kind], cls = "T" + name + "1";
  bool box = kind == kBox || kind == kGroupBox || kind == kScrollBox;
  return {"unit Unit1;",
          "",
          "interface",
          "",
          "uses",
          "  Classes, Controls,",
          box ? "  Forms, Boxes;" : "  Forms, Dialogs;",
          "",
          "type",
          "  " + cls + " = class(T" + name + ")",
          "  private",
          "  public",
          "  end;",
          "",
          "procedure Register;",
          "",
          "implementation",
          "",
          "procedure Register;",
          "begin",
          "  RegisterCustomContainer(" + cls + ");",
          "end;",
          "",
          "end."};
}

// One line of source, keywords in bold.
void SourceLine(TCanvas* c, int x, int y, const std::string& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t j = i;
    // Tokens alternate between words and everything else, and a word may hold digits after its
    // first letter: "TForm1 = class" splits into "TForm1", " = " and "class". The casts matter
    // because isalpha and isalnum are undefined for negative char values.
    bool word = std::isalpha(static_cast<unsigned char>(line[i]));
    while (j < line.size() && bool(std::isalnum(static_cast<unsigned char>(line[j]))) == word) ++j;
    // A token that starts with a digit matches neither kind of run, so it is taken one character
    // at a time; without this step i would not advance and the loop would not end.
    if (!word && j == i) ++j;
    std::string_view token(line.data() + i, j - i);
    SetFont(c, "Courier New", -8, word && IsKeyword(token), clBlack);
    Text(c, x, y, token);
    // Advances by the width in the font just used, so bold and plain tokens follow each other
    // without overlap.
    x += c->TextWidth(token);
    i = j;
  }
}

void DrawSourceEditor(TCanvas* c, const TRect& r, Kind kind) {
  TRect client = DrawWindow(c, r, "Unit1.pas", true);
  TRect page{client.Left + 1, client.Top, client.Right - 1, client.Bottom - 1};
  TRect edge = page;
  Sunken(c, edge);
  Fill(c, edge, Light);
  Fill(c, TRect{edge.Left, edge.Top, edge.Left + 5, edge.Bottom}, Face);
  Line(c, edge.Left + 5, edge.Top, edge.Left + 5, edge.Bottom - 1, Shadow);
  TCanvasStateSaver saved(c);
  // Text stops short of the left margin strip and its rule, and long lines or a cut-off last row
  // do not spill onto the window frame.
  c->IntersectClipRect(TRect{edge.Left + 6, edge.Top, edge.Right, edge.Bottom});
  int y = edge.Top + 1;
  for (const std::string& line : UnitSource(kind)) {
    // Not all of the source fits. In the class scene the text area runs from 96 to 217, so rows
    // start at 97 and every 8 pixels after it, and 15 lines are drawn.
    if (y >= edge.Bottom) break;
    SourceLine(c, edge.Left + 8, y, line);
    y += 8;
  }
}

// ---------------------------------------------------------------------------
// The two scenes

void InstanceScene(TCanvas* c, Kind kind) {
  DrawPalette(c, TRect{5, 6, 160, 60}, kind == kDataModule);
  TRect client = DrawWindow(c, TRect{12, 70, 154, 220}, ContainerCaptions[kind], true);
  ContainerContent(c, client, kind);
  // The tools come last so that they lie over the window, and the pencil after the set square so
  // that it crosses on top.
  DrawSetSquare(c, 54, 206, 84);
  DrawPencil(c, 66, 194, 140, 122);
}

void ClassScene(TCanvas* c, Kind kind) {
  // This window is inactive because the editor drawn over its lower right part has the active
  // caption.
  TRect client = DrawWindow(c, TRect{6, 8, 128, 140}, ContainerCaptions[kind], false);
  ContainerContent(c, client, kind);
  StackedBlocks(c, 86, 30, 10);
  DrawSourceEditor(c, TRect{38, 78, 160, 223}, kind);
}

}  // namespace

// Indexes below ContainerKinds give the instance scene and the rest the class scene, with the
// kinds in the same order in both. With six kinds, index 8 is the class scene of kind 2, kFrame.
// An index out of range raises before any bitmap is made.
Owned<TBitmap> DrawScene(int index) {
  if (index < 0 || index >= PictureCount) throw EInvalidGraphicOperation(Format("No picture %d", {index}));
  Owned<TBitmap> bitmap(new TBitmap);
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(PictureWidth, PictureHeight);
  TCanvas* c = bitmap->Canvas();
  Fill(c, TRect{0, 0, PictureWidth, PictureHeight}, SceneBackground);
  Kind kind = Kind(index % ContainerKinds);
  if (index < ContainerKinds) InstanceScene(c, kind);
  else ClassScene(c, kind);
  return bitmap;
}

// Position in the result equals the picture index, so callers can rely on the order.
std::vector<Owned<TBitmap>> DrawScenes() {
  std::vector<Owned<TBitmap>> scenes;
  for (int i = 0; i < PictureCount; ++i) scenes.push_back(DrawScene(i));
  return scenes;
}
