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
// A mouse message at a point of the window's form, as the window system reports it.
void SendMouse(TDesignerWindow& window, TMessageKind kind, TPoint p, TShiftState shift = {});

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
