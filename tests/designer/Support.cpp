/*
 * Opens a form from a unit and its layout and drives it through the same mouse calls for each
 * test, so the tests work on a real designer. The form helpers call the designer directly, in the
 * form's coordinates; the window helpers send messages through the window instead, and OnSurface
 * turns form coordinates into the window's. SetUp opens the Unit1 fixtures anew, while the palette
 * is shared by all suites.
 */
#include "Support.h"

#include "Boxes.h"
#include "WCtlForm.h"
#include "StandardComponents.h"

std::string ReadFixture(const std::string& name) { return ReadFile(std::string(DESIGNER_FIXTURES) + "/" + name); }

TComponentPalette& DesignerTest::Palette() {
  static TComponentPalette palette;
  return palette;
}

void DesignerTest::SetUpTestSuite() {
  // Runs once for each suite on the one palette, so the check keeps the components from being
  // registered twice.
  if (Palette().Entries().empty()) RegisterStandardComponents(Palette());
}

TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

void DesignerTest::SetUp() { Open(ReadFixture("Unit1.pas"), ReadFixture("Unit1.dfm")); }

void DesignerTest::Open(const std::string& unit, const std::string& layout) {
  // Destroys the old designer first; the assignment alone would build the new one while the old
  // still existed.
  designer_.reset();
  designer_ = std::make_unique<TFormDesigner>(TBox::StaticClass(), TWinControlCustomModule::StaticClass(),
                                              TUnitSource(unit).Declaration(), layout);
}

void DesignerTest::Click(int x, int y, TShiftState shift) {
  designer_->MouseDown(TPoint{x, y}, shift);
  designer_->MouseUp(TPoint{x, y}, shift);
}

void DesignerTest::Drag(int x1, int y1, int x2, int y2, TShiftState shift) {
  designer_->MouseDown(TPoint{x1, y1}, shift);
  designer_->MouseMove(TPoint{x2, y2}, shift);
  designer_->MouseUp(TPoint{x2, y2}, shift);
}

TComponent* DesignerTest::DropAt(const char* className, int x, int y) {
  // The chosen class is what the next click places, and the placed component is then the
  // selection.
  designer_->ChoosePaletteClass(Palette().Find(className));
  Click(x, y);
  return designer_->Selection().front();
}

TComponent* DesignerTest::Find(const std::string& name) const { return designer_->Root()->FindComponent(name); }

// Null when the name is unknown or belongs to a component that is no control, such as a popup
// menu.
TControl* DesignerTest::ControlNamed(const std::string& name) const { return DynCast<TControl>(Find(name)); }

std::vector<std::string> DesignerTest::SelectedNames() const {
  std::vector<std::string> names;
  for (const TComponent* c : designer_->Selection()) names.push_back(c->Name());
  return names;
}

std::string DesignerTest::UnitText() const {
  // Starts from the fixture's text each time, so earlier calls leave no trace in the result.
  return TUnitSource(ReadFixture("Unit1.pas")).Updated(designer_->UnitDesign());
}

void DesignerWindowTest::TearDown() {
  // The capture is let go while the window that may hold it still exists.
  ReleaseMouseCapture();
  window_.reset();
}

void DesignerWindowTest::Send(TMessageKind kind, TPoint p, TShiftState shift) {
  TWindowMessage m;
  m.Kind = kind;
  m.Point = p;
  m.Shift = shift;
  window_->Dispatch(m);
}

void DesignerWindowTest::ClickAt(TPoint p, TShiftState shift) {
  Send(TMessageKind::MouseMove, p, shift);
  Send(TMessageKind::MouseDown, p, shift);
  Send(TMessageKind::MouseUp, p, shift);
}

void DesignerWindowTest::DragFromTo(TPoint from, TPoint to) {
  Send(TMessageKind::MouseMove, from);
  Send(TMessageKind::MouseDown, from);
  // The left button is reported as held during the move, as in a real drag.
  Send(TMessageKind::MouseMove, to, TShiftState{ssLeft});
  Send(TMessageKind::MouseUp, to);
}

TPoint DesignerWindowTest::OnSurface(int x, int y) const {
  const TPoint origin = window_->SurfaceOrigin();
  return TPoint{origin.X + x, origin.Y + y};
}

TColor DesignerWindowTest::PixelAt(TPoint p) {
  TBitmap picture;
  window_->Paint(picture);
  return picture.Canvas()->Pixels(p.X, p.Y);
}
