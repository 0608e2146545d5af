// PaletteView: the component palette along the top of the designer's
// window — a page control with a tab per page, and on each page the arrow
// (the selection tool) and a speed button per class, showing its icon and
// hinting its name. The buttons of a page are one group: the chosen class's
// stays down, the arrow's while nothing is chosen. A click on a class's
// button chooses it for the next drop (its button again, or the arrow:
// the selection tool).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ComponentPalette.h"
#include "DesignerInput.h"
#include "FormDesigner.h"

class TPaletteView : public TPageControl {
  DECLARE_CLASS(TPaletteView, TPageControl)
 public:
  static constexpr int ButtonSize = 28;  // a 24×24 icon inside the button's edge

  void Create(TComponent* owner) override;
  void Attach(const TComponentPalette* palette, TFormDesigner* designer, TDesignerInput* input);

  // The caption of the page shown; empty for none.
  std::string Page() const;
  // Shows the page of that class and chooses it; EDesignError when the
  // palette has none.
  void ChooseItem(const std::string& className);
  // The buttons' states after the designer's choice changed (a drop takes it away).
  void ShowChoice();
  // In the view's coordinates; empty when the page shown (or the palette) has none.
  TRect TabRect(const std::string& page) const;
  TRect ItemRect(const std::string& className) const;
  TSpeedButton* ItemButton(const std::string& className) const;  // of the page shown
  TSpeedButton* ArrowButton() const;                             // of the page shown

  // A press on a tab shows its page, leaving the focus where it was.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  struct TItemButton {
    TSpeedButton* Button;
    TComponentClass Class;  // null: the arrow
  };
  void AddPage(const std::string& page);
  void AddButton(TTabSheet* sheet, TComponentClass cls);
  void ButtonClick(TObject* sender);
  const TItemButton* ShownItem(const std::function<bool(const TItemButton&)>& which) const;

  const TComponentPalette* palette_ = nullptr;
  TFormDesigner* designer_ = nullptr;
  TDesignerInput* input_ = nullptr;
  std::vector<TItemButton> buttons_;
};
