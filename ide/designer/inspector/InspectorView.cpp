/*
 * Draws the inspector's rows as a two-column grid and turns mouse and keyboard input into edits on
 * the TInspector it is attached to. ShownRows filters the inspector's rows by page and by what is
 * unfolded; drawing, hit tests and scrolling all index into that list, starting at firstRow_. One
 * TEdit serves as the editor for whichever row is being edited, and PlaceEditor moves or hides it
 * whenever rows shift. Presses, ended edits and list choices run inside input_->Take. Attach has
 * to come before any other use of the rows.
 */
#include "InspectorView.h"
#include "Placeholder.h"

#include <algorithm>

#include "DesignTools.h"
#include "FontDialog.h"
#include "Messages.h"
#include "StringsEditorDialog.h"

DEFINE_PLAIN_CLASS(TInspectorView, "InspectorView")

namespace {

constexpr int ChooserHeight = TInspectorView::RowHeight + 6;
constexpr int PagesHeight = 20;
constexpr int WheelRows = 3;  // what a notch of the wheel scrolls
constexpr int FoldWidth = 10;  // the +/- before a sub-object's name

bool IsEvent(const TInspectorRow& row) { return row.Kind == tkMethod; }
// A row that names components has a list even while Choices is empty; a read-only row has none.
bool HasDropDown(const TInspectorRow& row) { return (!row.Choices.empty() || row.NamesComponents) && !row.ReadOnly; }
bool HasEditor(const TInspectorRow& row) { return row.Editor != TRowEditor::None; }

// "Font.Style" lies under "Font"; "Font" under nothing.
std::string ParentOf(const std::string& row) {
  const std::size_t dot = row.rfind('.');
  return dot == std::string::npos ? std::string() : row.substr(0, dot);
}

int Depth(const std::string& row) { return int(std::count(row.begin(), row.end(), '.')); }

}  // namespace

void TInspectorView::Create(TComponent* owner) {
  inherited::Create(owner);
  // One editor is made for the view's lifetime and stays hidden until PlaceEditor finds a row for
  // it.
  editor_ = Construct<TEdit>(this);
  editor_->SetName("InplaceEditor");
  editor_->SetBorderStyle(bsNone);
  editor_->SetAutoSize(false);
  editor_->SetVisible(false);
  editor_->SetParent(this);
  editor_->OnKeyDown = MakeEvent<TKeyEvent, &TInspectorView::EditorKeyDown>(this);
  editor_->OnChange = MakeEvent<TNotifyEvent, &TInspectorView::EditorChanged>(this);
  editor_->OnDblClick = MakeEvent<TNotifyEvent, &TInspectorView::EditorDoubleClicked>(this);
  OnMouseWheel = MakeEvent<TMouseWheelEvent, &TInspectorView::WheelTurned>(this);
}

// The three pointers are kept as given, so the objects must outlive the view's use of them.
void TInspectorView::Attach(TInspector* inspector, TFormDesigner* designer, TDesignerInput* input) {
  inspector_ = inspector;
  designer_ = designer;
  input_ = input;
  Refresh();
}

void TInspectorView::Refresh() {
  // Before Attach there are no rows to lay out.
  if (!inspector_) return;
  Scroll(0);  // a selection with fewer rows shows its last ones; the editor follows its row
  ShowChanges();
}

void TInspectorView::ShowPage(TPage page) {
  // The edited row may not be on the new page, so its edit is ended before the page changes.
  if (inspector_->Editing()) inspector_->Leave();
  page_ = page;
  firstRow_ = 0;
  CloseList();
}

// Changes just the set of open rows; the grid and the editor catch up at the next Refresh or
// Scroll.
void TInspectorView::Unfold(const std::string& row, bool open) {
  if (open) unfolded_.insert(row);
  else unfolded_.erase(row);
}

// Built anew on each call, so an index into it holds only until the rows, the page or the unfolded
// set change.
std::vector<TInspectorRow> TInspectorView::ShownRows() const {
  std::vector<TInspectorRow> rows = inspector_->Rows();
  std::erase_if(rows, [&](const TInspectorRow& r) {
    if (IsEvent(r) != (page_ == TPage::Events)) return true;
    // Each ancestor has to be open, not just the nearest: "A.B.C" needs both "A.B" and "A".
    // Closing "A" thus hides everything below it while "A.B" stays remembered as open.
    for (std::string parent = ParentOf(r.Name); !parent.empty(); parent = ParentOf(parent))
      if (!unfolded_.contains(parent)) return true;
    return false;
  });
  return rows;
}

int TInspectorView::RowsTop() const { return ChooserHeight + PagesHeight; }

// Counts whole rows only. At height 202 the rows start at 42, which leaves 160 pixels and 10 rows;
// a view shorter than its header gets 0.
int TInspectorView::ShownRowCount() const { return std::max(0, (Height() - RowsTop()) / RowHeight); }

void TInspectorView::Scroll(int rows) {
  // With 30 rows and room for 10, firstRow_ stops at 20. Scroll(0) moves nothing by itself but
  // pulls firstRow_ back when the list has become shorter.
  firstRow_ = std::clamp(firstRow_ + rows, 0, std::max(0, int(ShownRows().size()) - ShownRowCount()));
  PlaceEditor();
  ShowChanges();
}

void TInspectorView::WheelTurned(TObject*, TShiftState, int delta, TPoint, bool& handled) {
  handled = true;
  // A positive delta scrolls towards the top: 120 gives -3 rows.
  Scroll(-delta / 120 * WheelRows);
}

// ---------------------------------------------------------------------------
// Where things are

TRect TInspectorView::ChooserRect() const { return TRect{2, 2, Width() - 2, ChooserHeight - 2}; }

TRect TInspectorView::PageTabRect(TPage page) const {
  const int half = Width() / 2, top = ChooserHeight;
  return page == TPage::Properties ? TRect{2, top, half, top + PagesHeight - 2}
                                   : TRect{half, top, Width() - 2, top + PagesHeight - 2};
}

// The index counts from the first row shown, not from the start of the list: index 2 lies at 42 +
// 32 = 74.
TRect TInspectorView::ShownRect(int index) const {
  const int y = RowsTop() + index * RowHeight;
  return TRect{0, y, Width(), y + RowHeight};
}

TRect TInspectorView::RowRect(const std::string& row) const {
  const std::vector<TInspectorRow> rows = ShownRows();
  for (int i = firstRow_; i < int(rows.size()) && i < firstRow_ + ShownRowCount(); ++i)
    if (SameText(rows[std::size_t(i)].Name, row)) return ShownRect(i - firstRow_);
  // The empty rectangle means "not shown". Callers test Bottom == 0, which no visible row can
  // have, since rows begin below the chooser and the tabs.
  return {};
}

TRect TInspectorView::DropButtonRect(const std::string& row) const { return ButtonRectIn(RowRect(row)); }

TRect TInspectorView::ButtonRectIn(const TRect& row) {
  // Keeps a hidden row's button empty too, so that no press can hit it.
  if (row.Bottom == 0) return {};
  return TRect{row.Right - RowHeight, row.Top, row.Right, row.Bottom - 1};
}

TRect TInspectorView::ListItemRect(const std::string& item) const {
  // An item not in the list has index -1, for which ItemRect gives an empty rectangle as well.
  return list_ ? list_->ItemRect(list_->IndexOf(item)) : TRect{};
}

namespace {

// Which of `count` items, the first shown being `first`, shows at `y`; -1 for none.
int ItemAt(int y, int top, int first, std::size_t count, int shown) {
  // Needed before the division, which rounds towards zero: with top 42, y 35 would otherwise count
  // as the first row. For y 80 and first 5, (80 - 42) / 16 is 2, so the item is 7.
  if (y < top) return -1;
  const int at = (y - top) / TInspectorView::RowHeight;
  return at < shown && first + at < int(count) ? first + at : -1;
}

}  // namespace

std::string TInspectorView::RowAt(TPoint p) const {
  const std::vector<TInspectorRow> rows = ShownRows();
  const int at = ItemAt(p.Y, RowsTop(), firstRow_, rows.size(), ShownRowCount());
  return at < 0 ? std::string() : rows[std::size_t(at)].Name;
}

// ---------------------------------------------------------------------------
// Editing

void TInspectorView::Reveal(const std::string& name) {
  // A name without a dot is looked up and must be an existing row; a dotted one is taken to be a
  // property.
  page_ = name.find('.') == std::string::npos && inspector_->Row(name)->Kind == tkMethod ? TPage::Events
                                                                                        : TPage::Properties;
  // The parents have to be open before ShownRows is called, or the row would not be in the list.
  for (std::string parent = ParentOf(name); !parent.empty(); parent = ParentOf(parent)) unfolded_.insert(parent);
  const std::vector<TInspectorRow> rows = ShownRows();
  for (int i = 0; i < int(rows.size()); ++i)
    if (SameText(rows[std::size_t(i)].Name, name) && (i < firstRow_ || i >= firstRow_ + ShownRowCount()))
      firstRow_ = i;
  Scroll(0);
}

void TInspectorView::RevealListItem(const std::string& item) {
  if (list_) list_->Highlight(list_->IndexOf(item));
}

bool TInspectorView::Edit(const std::string& name) {
  const std::optional<TInspectorRow> row = inspector_->Row(name);
  if (!row || row->ReadOnly) return false;
  // Reveal changes the page or the scrolling, so it runs just for a row that is out of view.
  if (RowRect(row->Name).Bottom == 0) Reveal(row->Name);
  // An edit on another row is ended before this one begins, as there is one editor for all rows.
  if (inspector_->Editing() && !SameText(inspector_->EditedRow(), row->Name)) inspector_->Leave();
  inspector_->BeginEdit(row->Name);
  // Setting the text raises OnChange; the flag keeps EditorChanged from passing the row's own
  // value on as typed text.
  settingEditor_ = true;
  editor_->SetText(row->Value);
  settingEditor_ = false;
  editor_->SelectAll();
  // Comes before the focus, because a hidden control cannot take it.
  PlaceEditor();
  if (editor_->CanFocus()) editor_->SetFocus();
  return true;
}

// Has to be called after anything that moves rows, the divider or the edit itself. It hides the
// editor when nothing is edited or when the edited row is out of view; in the second case the edit
// goes on and the editor returns with its row.
void TInspectorView::PlaceEditor() {
  const TRect r = inspector_->Editing() ? RowRect(inspector_->EditedRow()) : TRect{};
  if (r.Bottom == 0) {
    // Asked while the editor is still visible, so that the keyboard focus goes to ReturnFocus
    // instead of being lost with the hidden editor.
    if (editor_->Focused() && ReturnFocus && ReturnFocus->CanFocus()) ReturnFocus->SetFocus();
    editor_->SetVisible(false);
    return;
  }
  const std::optional<TInspectorRow> row = inspector_->Row(inspector_->EditedRow());
  // Leaves room for the row's button. With the divider at 110 and a width of 240, the editor runs
  // from 113 to 224 beside a button and to 238 without one.
  const int right = row && (HasDropDown(*row) || HasEditor(*row)) ? r.Right - RowHeight : r.Right - 2;
  editor_->SetBounds(nameWidth_ + 3, r.Top + 1, std::max(1, right - nameWidth_ - 3), RowHeight - 2);
  editor_->SetVisible(true);
}

void TInspectorView::EditorChanged(TObject*) {
  if (!settingEditor_ && inspector_->Editing()) inspector_->SetEditText(editor_->Text());
}

// The second press of a double click on a row lands on its editor.
void TInspectorView::EditorDoubleClicked(TObject*) {
  const std::optional<TInspectorRow> row = inspector_->Row(inspector_->EditedRow());
  if (!row || !IsEvent(*row)) return;
  input_->Take([&] {
    // The first press of the double click began an edit; it is dropped so that its text is not
    // taken as the event's value.
    inspector_->Cancel();
    AddHandler(*designer_, designer_->Selection().front(), row->Name);
  });
}

void TInspectorView::EndEdit(bool take) {
  input_->Take([&] {
    if (take) inspector_->Commit();
    else inspector_->Cancel();
  });
}

void TInspectorView::EditorKeyDown(TObject*, Word& key, TShiftState) {
  if (key != VK_RETURN && key != VK_ESCAPE) return;
  const bool take = key == VK_RETURN;
  // Cleared before the edit ends, so the key counts as used and does not also reach the form's
  // default or cancel button.
  key = 0;
  EndEdit(take);
}

void TInspectorView::DropChoices(const std::string& name) {
  const std::optional<TInspectorRow> row = inspector_->Row(name);
  // An unknown name and a row without a list both end in this exception, before anything has
  // changed.
  if (!row || !HasDropDown(*row)) throw EDesignError(Format("%s has no list of values", {name}));
  if (inspector_->Editing()) inspector_->Leave();
  if (RowRect(row->Name).Bottom == 0) Reveal(row->Name);  // the list drops below its row
  std::vector<std::string> items = row->Choices;
  // The blank first item lets an event or an object reference be cleared.
  if (IsEvent(*row) || row->Kind == tkClass) items.insert(items.begin(), "");  // none
  // Measured after Reveal, which may have scrolled the row to another place.
  const TRect r = RowRect(row->Name);
  // Copied because the callback runs after this method has returned and `row` is gone.
  const std::string chosen = row->Name;
  DropList(std::move(items), {}, row->Value, TRect{nameWidth_, r.Top, r.Right, r.Bottom},
           [this, chosen](const std::string& item) { input_->Take([&] { inspector_->SetValue(chosen, item); }); });
  // Set last because DropList has just made the list that list_ points to.
  list_->Swatches = row->Colour;
}

void TInspectorView::DropComponents() {
  if (inspector_->Editing()) inspector_->Leave();
  std::vector<std::string> names = inspector_->ComponentNames(), titles;
  TComponent* root = designer_->Root();
  for (const std::string& name : names)
    titles.push_back(ComponentTitle(*designer_, SameText(name, root->Name()) ? root : root->FindComponent(name)));
  const std::vector<TComponent*>& selection = designer_->Selection();
  // With none or several selected the chosen name is blank, and no item is highlighted unless one
  // has that name.
  DropList(std::move(names), std::move(titles), selection.size() == 1 ? selection.front()->Name() : std::string(),
           ChooserRect(),
           [this](const std::string& item) { input_->Take([&] { inspector_->SelectComponent(item); }); });
}

// Opens the list in a pop-up below `below` (in the view's coordinates), as wide.
void TInspectorView::DropList(std::vector<std::string> items, std::vector<std::string> titles,
                              const std::string& chosen, const TRect& below, TInspectorList::TChoose choose) {
  // One list at a time: the old one is closed before list_ is set to the new one.
  CloseList();
  auto* list = Construct<TInspectorList>(nullptr);
  // The list has no owner and frees itself on closing; following it lets Notification clear list_
  // at that moment.
  SetFollowedComponent(this, list_, list);
  // Looked up before the items are moved into the list.
  const auto at = std::find(items.begin(), items.end(), chosen);
  const int highlighted = at == items.end() ? -1 : int(at - items.begin());
  list->Fill(std::move(items), std::move(titles), highlighted, below.Width(), std::move(choose));
  // The pop-up is a window of its own, so the rectangle is turned into screen coordinates.
  const TPoint origin = ClientToScreen(TPoint{below.Left, below.Top});
  list->PopupBeside(this, Bounds(origin.X, origin.Y, below.Width(), below.Height()), TPopupSide::Below);
}

void TInspectorView::CloseList() {
  // list_ is not cleared here; Notification does that when the list is removed.
  if (list_) list_->ClosePopup();
}

void TInspectorView::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == list_) list_ = nullptr;
}

void TInspectorView::OpenEditor(const std::string& name) {
  const std::optional<TInspectorRow> row = inspector_->Row(name);
  if (!row || !HasEditor(*row)) throw EDesignError(Format("%s has no editor", {name}));
  // An edit or a dropped list must not stay open beneath the modal dialog.
  if (inspector_->Editing()) inspector_->Leave();
  CloseList();
  if (row->Editor == TRowEditor::Strings) EditStrings(*row);
  else EditFont(*row);
  // The dialog had the focus: the keys are the designer's again.
  if (ReturnFocus && ReturnFocus->CanFocus()) ReturnFocus->SetFocus();
}

// Several selected whose lines differ show a blank value: the editor starts empty.
void TInspectorView::EditStrings(const TInspectorRow& row) {
  std::vector<std::string> lines;
  ParseQuotedList(row.Value, lines);
  const std::vector<TComponent*>& selection = designer_->Selection();
  // The caption reads "Memo1.Lines" for a single component and just "Lines" for several.
  const std::string owner = selection.size() == 1 ? selection.front()->Name() + "." : std::string();
  // Cancel gives no value and sets nothing; an emptied list is a value and is set.
  if (const auto edited = EditStringList(owner + row.Name, lines)) {
    Owned<TStringList> strings(new TStringList);
    for (const std::string& line : *edited) strings->Add(line);
    inspector_->SetValue(row.Name, QuotedList(strings.get()));
  }
}

// The font's name, size and style are set together, as one change.
void TInspectorView::EditFont(const TInspectorRow& row) {
  const auto value = [&](const char* sub) {
    // A missing sub-row reads as blank, just like a value on which the selected components differ.
    const std::optional<TInspectorRow> r = inspector_->Row(row.Name + "." + sub);
    return r ? r->Value : std::string();
  };
  TFontChoice initial;
  initial.Name = value("Name");
  // Several selected whose fonts differ show blanks: the dialog starts from its defaults there.
  try {
    // StrToInt throws on a blank, which leaves the default size. Size and Style have a try block
    // each, so a blank in one does not lose the other.
    initial.Size = int(StrToInt(value("Size")));
  } catch (const Exception&) {
  }
  try {
    initial.Style = TFontStyles(StringToSet(TypeInfo(TFontStyles), value("Style")));
  } catch (const Exception&) {
  }
  const std::optional<TFontChoice> chosen = ChooseFont(initial);
  // Cancel leaves all three values untouched.
  if (!chosen) return;
  inspector_->SetValues({{row.Name + ".Name", chosen->Name},
                         {row.Name + ".Size", IntToStr(chosen->Size)},
                         {row.Name + ".Style", SetToString(TypeInfo(TFontStyles), chosen->Style.Bits())}});
}

// ---------------------------------------------------------------------------
// The mouse

void TInspectorView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !inspector_) return;
  const TPoint p{x, y};
  input_->Take([&] {
    // The order matters from here on: the first area that holds the point takes the press.
    if (PtInRect(ChooserRect(), p)) return DropComponents();
    for (TPage page : {TPage::Properties, TPage::Events})
      if (PtInRect(PageTabRect(page), p)) return ShowPage(page);
    // The divider can be gripped two pixels to either side, 108 to 112 when it is at 110. It is
    // tested before the rows because that strip lies across them.
    if (std::abs(x - nameWidth_) <= 2 && y >= RowsTop()) {
      movingDivider_ = true;
      return;
    }
    const std::string row = RowAt(p);
    if (!row.empty()) PressRow(row, p, shift);
    else if (inspector_->Editing()) inspector_->Leave();
  });
}

void TInspectorView::PressRow(const std::string& name, TPoint p, TShiftState shift) {
  const std::optional<TInspectorRow> row = inspector_->Row(name);
  // Left of the divider a press folds or unfolds; right of it the same row's value can still be
  // edited.
  if (row->Unfolds && p.X < nameWidth_) return Unfold(row->Name, !unfolded_.contains(row->Name));
  if (IsEvent(*row) && shift.Contains(ssDouble)) {
    inspector_->Cancel();
    AddHandler(*designer_, designer_->Selection().front(), row->Name);
    return;
  }
  // Tested before the drop-down, as both buttons share one rectangle and PaintRow draws the
  // editor's when a row has both.
  if (HasEditor(*row) && PtInRect(EditorButtonRect(row->Name), p)) return OpenEditor(row->Name);
  if (HasDropDown(*row) && PtInRect(DropButtonRect(row->Name), p)) return DropChoices(row->Name);
  // Editing the row again would put its stored value back over what has been typed.
  if (inspector_->Editing() && SameText(inspector_->EditedRow(), row->Name)) return;
  // A row that cannot be edited still ends the edit on another row.
  if (!Edit(row->Name) && inspector_->Editing()) inspector_->Leave();
}

void TInspectorView::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  if (!movingDivider_) return;
  // The outer max keeps the upper bound from falling below 40, which std::clamp requires. A view
  // 240 wide allows 40 to 200.
  nameWidth_ = std::clamp(x, 40, std::max(40, Width() - 40));
  // The editor starts at the divider and has to move along with it.
  PlaceEditor();
  ShowChanges();
}

void TInspectorView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  movingDivider_ = false;
}

// ---------------------------------------------------------------------------
// Painting

void TInspectorView::Draw(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clBtnFace);
  // Until Attach the view is a plain blank face.
  if (!inspector_) return;
  PaintChooser(canvas);
  PaintPages(canvas);
  const std::vector<TInspectorRow> rows = ShownRows();
  // The same bounds as in RowRect, so that what is drawn is what a press finds.
  for (int i = firstRow_; i < int(rows.size()) && i < firstRow_ + ShownRowCount(); ++i)
    PaintRow(canvas, rows[std::size_t(i)], ShownRect(i - firstRow_));
}

namespace {

// A drop-down button with its arrow.
void DrawDropButton(TCanvas* canvas, const TRect& button) {
  DrawButtonFace(canvas, button);
  const int middle = (button.Left + button.Right) / 2, top = (button.Top + button.Bottom) / 2 - 2;
  // Four lines, each one pixel high and 7, 5, 3 and 1 pixels wide, form a triangle pointing down.
  for (int i = 0; i < 4; ++i) FillWithColor(canvas, TRect{middle - 3 + i, top + i, middle + 4 - i, top + i + 1}, clBtnText);
}

// The … button of a row with an editor.
void DrawEditorButton(TCanvas* canvas, const TRect& button) {
  DrawButtonFace(canvas, button);
  const int middle = (button.Left + button.Right) / 2, bottom = button.Bottom - 5;
  // Three dots of two by two pixels, starting at 4 left of the middle, 1 left of it and 2 right of
  // it.
  for (int dot = -1; dot <= 1; ++dot) FillWithColor(canvas, TRect{middle + dot * 3 - 1, bottom, middle + dot * 3 + 1, bottom + 2}, clBtnText);
}

}  // namespace

void TInspectorView::PaintChooser(TCanvas* canvas) {
  const TRect box = ChooserRect();
  FillWithColor(canvas, box, clWindow);
  DrawClientEdge(canvas, box);
  const std::vector<TComponent*>& selection = designer_->Selection();
  // With nothing selected this reads "0 components".
  const std::string title = selection.size() == 1 ? ComponentTitle(*designer_, selection.front())
                                                  : IntToStr(std::int64_t(selection.size())) + " components";
  const TRect button{box.Right - 2 - RowHeight, box.Top + 2, box.Right - 2, box.Bottom - 2};
  DrawDropButton(canvas, button);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clWindowText);
  canvas->TextRect(TRect{box.Left + 2, box.Top + 2, button.Left - 1, box.Bottom - 2}, box.Left + 4, box.Top + 2, title);
}

void TInspectorView::PaintPages(TCanvas* canvas) {
  for (TPage page : {TPage::Properties, TPage::Events}) {
    const TRect tab = PageTabRect(page);
    // Just the current page's tab gets a raised face; the other shows as text on the background.
    if (page == page_) DrawRaisedFace(canvas, tab);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clBtnText);
    const std::string text = page == TPage::Properties ? "Properties" : "Events";
    canvas->TextOut((tab.Left + tab.Right - canvas->TextWidth(text)) / 2, tab.Top + 2, text);
  }
}

void TInspectorView::PaintRow(TCanvas* canvas, const TInspectorRow& row, const TRect& r) {
  // Stops one pixel above the row's bottom, so the face colour shows through as a line between the
  // rows.
  const TRect value{nameWidth_ + 1, r.Top, r.Right - 2, r.Bottom - 1};
  FillWithColor(canvas, value, clWindow);
  FillWithColor(canvas, TRect{nameWidth_, r.Top, nameWidth_ + 1, r.Bottom}, clBtnShadow);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clBtnText);
  // "Font" has its sign at 4 and its name at 14; "Font.Style", one level down, has them at 14 and
  // 24.
  const int indent = 4 + Depth(row.Name) * FoldWidth;
  if (row.Unfolds) canvas->TextOut(indent, r.Top + 1, unfolded_.contains(row.Name) ? "-" : "+");
  // Shows the part after the last dot, as the indent already tells the parent.
  const std::string shortName = row.Name.substr(row.Name.rfind('.') == std::string::npos ? 0 : row.Name.rfind('.') + 1);
  canvas->TextRect(TRect{0, r.Top, nameWidth_ - 1, r.Bottom}, indent + FoldWidth, r.Top + 1, shortName);
  canvas->Font()->SetColor(IsEvent(row) ? clNavy : clWindowText);
  const int valueLeft = row.Colour ? DrawColourSwatch(canvas, value.Left + 2, r, row.Value) : value.Left + 2;
  canvas->TextRect(value, valueLeft, r.Top + 1, row.Value);
  // Drawn after the value, so the button covers the end of a long text.
  if (HasEditor(row)) DrawEditorButton(canvas, ButtonRectIn(r));
  else if (HasDropDown(row)) DrawDropButton(canvas, ButtonRectIn(r));
}
