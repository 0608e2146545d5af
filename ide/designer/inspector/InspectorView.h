// InspectorView: the object inspector of the designer's window, over the
// inspector's rows. From the top: the component chooser (naming the
// selection; a press drops the module's components), the Properties and
// Events pages, then the grid of names and values with a divider that the
// mouse moves. A press on a value edits it in place, starting with the
// current value selected; a row with choices has a drop-down button whose
// list (a pop-up window of its own) sets the value; a row with an editor
// has a … button that opens it (the string-list editor, the font dialog);
// a sub-object's or a set's row unfolds with +/-; a double click on an
// event adds its handler.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CachedView.h"
#include "DesignerInput.h"
#include "Inspector.h"
#include "InspectorList.h"
#include "StdCtrls.h"

class TInspectorView : public TCachedView {
  DECLARE_CLASS(TInspectorView, TCachedView)
 public:
  static constexpr int RowHeight = 16;
  enum class TPage : std::uint8_t { Properties, Events };

  void Create(TComponent* owner) override;
  void Attach(TInspector* inspector, TFormDesigner* designer, TDesignerInput* input);
  // The rows again, after any input: the editor follows its row.
  void Refresh();

  TPage Page() const { return page_; }
  void ShowPage(TPage page);
  // Scrolls the rows by that many, as far as there are.
  void Scroll(int rows);
  // Opens or closes a sub-object's or a set's rows.
  void Unfold(const std::string& row, bool open);

  // The in-place editor: shown on the row being edited.
  TEdit* Editor() const { return editor_; }
  // Shows the row: its page, its parents unfolded, scrolled to.
  void Reveal(const std::string& row);
  // Starts editing a row (shown first); false for one that cannot be edited.
  bool Edit(const std::string& row);
  // Drops the list of a row's choices (the value chosen from it is set).
  void DropChoices(const std::string& row);
  // Drops the list of the module's components (the one chosen is selected).
  void DropComponents();
  // The dropped list; null when none is.
  TInspectorList* List() const { return list_; }
  bool ListDropped() const { return list_ != nullptr; }
  void CloseList();
  // Highlights that item of the dropped list, scrolled into view.
  void RevealListItem(const std::string& item);
  // The row's … button: its dialog, modal; what it answers is set, as one
  // change, on every selected component. EDesignError for a row without one.
  void OpenEditor(const std::string& row);

  // In the view's coordinates; empty when not shown.
  TRect ChooserRect() const;
  TRect PageTabRect(TPage page) const;
  TRect RowRect(const std::string& row) const;
  TRect DropButtonRect(const std::string& row) const;
  TRect EditorButtonRect(const std::string& row) const { return DropButtonRect(row); }
  // A row's drop-down or … button, from where the row shows.
  static TRect ButtonRectIn(const TRect& row);
  // In the dropped list's own window.
  TRect ListItemRect(const std::string& item) const;
  int NameWidth() const { return nameWidth_; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  // Where the focus goes when an edit ends.
  TWinControl* ReturnFocus = nullptr;

 protected:
  void Draw(TCanvas* canvas) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<TInspectorRow> ShownRows() const;  // of the page, unfolded ones only
  int RowsTop() const;
  int ShownRowCount() const;  // how many rows the view has room for
  std::string RowAt(TPoint p) const;
  TRect ShownRect(int index) const;  // the index-th row from the first shown
  void PressRow(const std::string& row, TPoint p, TShiftState shift);
  void DropList(std::vector<std::string> items, std::vector<std::string> titles, const std::string& chosen,
                const TRect& below, TInspectorList::TChoose choose);
  void EditStrings(const TInspectorRow& row);
  void EditFont(const TInspectorRow& row);
  void EndEdit(bool take);
  void PlaceEditor();
  void EditorKeyDown(TObject* sender, Word& key, TShiftState shift);
  void EditorChanged(TObject* sender);
  void EditorDoubleClicked(TObject* sender);
  void WheelTurned(TObject* sender, TShiftState shift, int delta, TPoint at, bool& handled);
  void PaintChooser(TCanvas* canvas);
  void PaintPages(TCanvas* canvas);
  void PaintRow(TCanvas* canvas, const TInspectorRow& row, const TRect& r);

  TInspector* inspector_ = nullptr;
  TFormDesigner* designer_ = nullptr;
  TDesignerInput* input_ = nullptr;
  TEdit* editor_ = nullptr;
  TPage page_ = TPage::Properties;
  std::set<std::string> unfolded_;
  int nameWidth_ = 110;
  bool movingDivider_ = false;
  bool settingEditor_ = false;  // the editor's text set to the row's value, not typed
  int firstRow_ = 0;
  TInspectorList* list_ = nullptr;  // followed: it frees itself when it closes
};
