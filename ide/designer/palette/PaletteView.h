// PaletteView: the component palette along the top of the designer's
// window — a tab per page, and the page's classes side by side. A press on
// a tab shows that page; on an item chooses it for the next drop (the
// chosen one again: the selection tool).
#pragma once

#include <string>
#include <vector>

#include "ComponentPalette.h"
#include "CachedView.h"
#include "DesignerInput.h"
#include "FormDesigner.h"

class TPaletteView : public TCachedView {
  DECLARE_CLASS(TPaletteView, TCachedView)
 public:
  static constexpr int TabsHeight = 20;
  static constexpr int PaletteHeight = TabsHeight + 30;

  void Create(TComponent* owner) override;
  void Attach(const TComponentPalette* palette, TFormDesigner* designer, TDesignerInput* input);

  const std::string& Page() const { return page_; }
  // Shows the page of that class and chooses it; EDesignError when the
  // palette has none.
  void ChooseItem(const std::string& className);
  // In the view's coordinates; empty when the page shown (or the palette) has none.
  TRect TabRect(const std::string& page) const;
  TRect ItemRect(const std::string& className) const;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Draw(TCanvas* canvas) override;

 private:
  struct TItem {
    std::string Text;
    TRect Bounds;
  };
  std::vector<TItem> Tabs() const;
  std::vector<TItem> Items() const;  // of the page shown
  void ShowPage(const std::string& page);

  const TComponentPalette* palette_ = nullptr;
  TFormDesigner* designer_ = nullptr;
  TDesignerInput* input_ = nullptr;
  std::string page_;
};
