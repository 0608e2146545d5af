// What the designer's tests share: the fixtures, and a designer opened on
// the unit and layout that the wizard writes for a box.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ComponentPalette.h"
#include "DesignerWindow.h"
#include "FormDesigner.h"
#include "TextFiles.h"

std::string ReadFixture(const std::string& name);
TPoint Centre(const TRect& r);

class DesignerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  void Open(const std::string& unit, const std::string& layout);
  void Click(int x, int y, TShiftState shift = {});
  void Drag(int x1, int y1, int x2, int y2, TShiftState shift = {});
  TComponent* DropAt(const char* className, int x, int y);
  TComponent* Find(const std::string& name) const;
  TControl* ControlNamed(const std::string& name) const;
  std::vector<std::string> SelectedNames() const;
  // The wizard's unit as saving the designer's work would leave it.
  std::string UnitText() const;

  static TComponentPalette& Palette();
  std::unique_ptr<TFormDesigner> designer_;
};

// The designer's window over the designer, driven by the mouse messages the
// window system reports, at points of the window's form.
class DesignerWindowTest : public DesignerTest {
 protected:
  void TearDown() override;

  void Send(TMessageKind kind, TPoint p, TShiftState shift = {});
  void ClickAt(TPoint p, TShiftState shift = {});
  void DragFromTo(TPoint from, TPoint to);
  // A point of the design root's client area, in the window.
  TPoint OnSurface(int x, int y) const;
  // The pixel of a fresh picture of the window.
  TColor PixelAt(TPoint p);

  std::unique_ptr<TDesignerWindow> window_;
};
