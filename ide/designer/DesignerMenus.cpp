#include "DesignerMenus.h"

#include "AlignDialog.h"
#include "DesignTools.h"
#include "DesignerWindow.h"
#include "InspectorView.h"
#include "LayoutTextDialog.h"
#include "Messages.h"
#include "ObjectTree.h"
#include "OrderDialog.h"
#include "SizeDialog.h"

namespace {

using TCommand = TDesignerMenus::TCommand;

constexpr Word VK_F11 = VK_F10 + 1, VK_F12 = VK_F10 + 2;

struct TCommandInfo {
  TCommand Command;
  const char* Title;  // its items are named after it: "SelectAllItem", on the context menu "CutSurfaceItem"
  TShortCut Keys;
};

const TCommandInfo Commands[] = {
    {TCommand::Save, "Save", ShortCut('S', {ssCtrl})},
    {TCommand::Close, "Close", 0},
    {TCommand::Undo, "Undo", ShortCut('Z', {ssCtrl})},
    {TCommand::Redo, "Redo", ShortCut('Y', {ssCtrl})},
    {TCommand::Cut, "Cut", ShortCut('X', {ssCtrl})},
    {TCommand::Copy, "Copy", ShortCut('C', {ssCtrl})},
    {TCommand::Paste, "Paste", ShortCut('V', {ssCtrl})},
    {TCommand::Delete, "Delete", ShortCut(VK_DELETE, {})},
    {TCommand::SelectAll, "Select All", ShortCut('A', {ssCtrl})},
    {TCommand::ObjectTree, "Object Tree", ShortCut(VK_F11, {ssShift, ssAlt})},
    {TCommand::Inspector, "Inspector", ShortCut(VK_F11, {})},
    {TCommand::AsText, "As Text", ShortCut(VK_F12, {ssAlt})},
    {TCommand::Align, "Align", 0},
    {TCommand::Size, "Size", 0},
    {TCommand::TabOrder, "Tab Order", 0},
    {TCommand::CreationOrder, "Creation Order", 0},
    {TCommand::BringToFront, "Bring to Front", 0},
    {TCommand::SendToBack, "Send to Back", 0},
};

const TCommandInfo& InfoOf(TCommand command) {
  for (const TCommandInfo& info : Commands)
    if (info.Command == command) return info;
  throw EDesignError("Unknown command");
}

// An item of a menu: a command under its caption, or a line (Caption "-").
struct TEntry {
  const char* Caption;
  TCommand Command = TCommand::Save;
};
struct TBarMenu {
  const char* Name;
  const char* Caption;
  std::vector<TEntry> Entries;
};

const TEntry Line{"-"};

const std::vector<TBarMenu>& BarMenus() {
  static const std::vector<TBarMenu> menus = {
      {"FileMenu", "&File", {{"&Save", TCommand::Save}, Line, {"&Close", TCommand::Close}}},
      {"EditMenu",
       "&Edit",
       {{"&Undo", TCommand::Undo}, {"&Redo", TCommand::Redo}, Line, {"Cu&t", TCommand::Cut},
        {"&Copy", TCommand::Copy}, {"&Paste", TCommand::Paste}, {"&Delete", TCommand::Delete}, Line,
        {"Select &All", TCommand::SelectAll}}},
      {"ViewMenu",
       "&View",
       {{"&Object Tree", TCommand::ObjectTree}, {"&Inspector", TCommand::Inspector}, Line,
        {"As &Text", TCommand::AsText}}},
      {"ComponentMenu",
       "&Component",
       {{"&Align\u2026", TCommand::Align}, {"&Size\u2026", TCommand::Size}, {"&Tab Order\u2026", TCommand::TabOrder},
        {"C&reation Order\u2026", TCommand::CreationOrder}, Line, {"&Bring to Front", TCommand::BringToFront},
        {"Send to Bac&k", TCommand::SendToBack}}},
  };
  return menus;
}

const std::vector<TEntry>& ContextEntries() {
  static const std::vector<TEntry> entries = {
      {"Cu&t", TCommand::Cut}, {"&Copy", TCommand::Copy}, {"&Paste", TCommand::Paste}, {"&Delete", TCommand::Delete},
      Line, {"&Bring to Front", TCommand::BringToFront}, {"Send to Bac&k", TCommand::SendToBack}, Line,
      {"&Align\u2026", TCommand::Align}, {"&Tab Order\u2026", TCommand::TabOrder}, Line,
      {"&View as Text", TCommand::AsText},
  };
  return entries;
}

// A caption as a menu path names it.
std::string PathName(std::string_view caption) {
  std::string name = StripHotkey(caption);
  for (std::string_view dots : {"\u2026", "..."})
    if (name.ends_with(dots)) name.resize(name.size() - dots.size());
  return UpperCase(Trim(name));
}

// "SelectAllItem" for Select All.
std::string ItemName(TCommand command, const char* suffix) {
  std::string name = InfoOf(command).Title;
  std::erase(name, ' ');
  return name + suffix;
}

bool HasControlSelected(const TFormDesigner& designer) {
  for (const TComponent* c : designer.Selection())
    if (c != designer.Root() && Is<TControl>(c)) return true;
  return false;
}

}  // namespace

bool IsMenuCaption(std::string_view caption, std::string_view named) {
  return caption != "-" && PathName(caption) == PathName(named);
}

TDesignerMenus::TDesignerMenus(TDesignerWindow& window, TControl* surface) : window_(window) {
  TDesignerForm* form = window.Form();
  main_ = Construct<TMainMenu>(form);
  main_->SetName("MainMenu");
  for (const TBarMenu& bar : BarMenus()) {
    TMenuItem* menu = AddItem(main_->Items(), bar.Name, bar.Caption);
    for (const TEntry& entry : bar.Entries) {
      TMenuItem* item = AddItem(menu, std::string(), entry.Caption);
      if (item->IsLine()) continue;
      const TCommandInfo& info = InfoOf(entry.Command);
      item->SetName(ItemName(entry.Command, "Item"));
      item->SetShortCut(info.Keys);
      commands_[item] = entry.Command;
    }
  }
  form->SetMenu(main_);

  context_ = Construct<TPopupMenu>(form);
  context_->SetName("SurfaceMenu");
  for (const TEntry& entry : ContextEntries()) {
    TMenuItem* item = AddItem(context_->Items(), std::string(), entry.Caption);
    if (item->IsLine()) continue;
    item->SetName(ItemName(entry.Command, "SurfaceItem"));
    commands_[item] = entry.Command;
  }
  surface->SetPopupMenu(context_);
  Update();
}

TMenuItem* TDesignerMenus::AddItem(TMenuItem* parent, const std::string& name, const char* caption) {
  auto* item = Construct<TMenuItem>(window_.Form());
  if (!name.empty()) item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = MakeEvent<TNotifyEvent, &TDesignerMenus::Chosen>(this);
  parent->Add(item);
  return item;
}

void TDesignerMenus::Update() {
  for (const auto& [item, command] : commands_) {
    const bool enabled = Enabled(command);
    if (item->Enabled() != enabled) item->SetEnabled(enabled);
    const bool checked = (command == TCommand::ObjectTree && window_.Tree()->Visible()) ||
                         (command == TCommand::Inspector && window_.InspectorView()->Visible());
    if (item->Checked() != checked) item->SetChecked(checked);
  }
}

bool TDesignerMenus::Enabled(TCommand command) const {
  TFormDesigner& designer = window_.Designer();
  // While a row is edited or a list is dropped, the editing keys are theirs.
  const bool keysFree = !window_.Inspector().Editing() && !window_.ListDropped();
  const bool selected = designer.Selection().front() != designer.Root();
  switch (command) {
    case TCommand::Undo: return keysFree && designer.CanUndo();
    case TCommand::Redo: return keysFree && designer.CanRedo();
    case TCommand::Cut:
    case TCommand::Copy:
    case TCommand::Delete: return keysFree && selected;
    case TCommand::Paste: return keysFree && !designer.Clipboard().empty();
    case TCommand::SelectAll: return keysFree && designer.Root()->ComponentCount() > 0;
    case TCommand::Align:
    case TCommand::Size:
    case TCommand::BringToFront:
    case TCommand::SendToBack: return HasControlSelected(designer);
    case TCommand::TabOrder: {
      const TWinControl* container = TabOrderContainer(designer);
      return container && !container->TabList().empty();
    }
    case TCommand::CreationOrder: return HoldsNonVisual();
    default: return true;
  }
}

bool TDesignerMenus::HoldsNonVisual() const {
  const TFormDesigner& designer = window_.Designer();
  if (designer.ChangedSince(holdsNonVisualAt_)) holdsNonVisual_ = !CreationOrderNames(designer).empty();
  return holdsNonVisual_;
}

void TDesignerMenus::Chosen(TObject* sender) {
  auto found = commands_.find(static_cast<TMenuItem*>(sender));
  if (found == commands_.end()) return;
  const TCommand command = found->second;
  window_.SetMessage({});
  window_.Take([&] { Run(command); });
}

void TDesignerMenus::ShowPane(TControl* pane, bool show) {
  pane->SetVisible(show);
  // The side holds nothing else worth its room.
  pane->Parent()->SetVisible(window_.Tree()->Visible() || window_.InspectorView()->Visible());
}

// The designer takes no input while a dialog is open; the keys are the
// surface's again after it.
void TDesignerMenus::Ask(const std::function<void()>& dialog) {
  TDesignerForm* form = window_.Form();
  struct TDisabled {
    TDesignerForm* Form;
    ~TDisabled() { Form->SetEnabled(true); }
  } disabled{form};
  form->SetEnabled(false);
  dialog();
  form->SetEnabled(true);  // before the focus can go back
  window_.FocusSurface();
}

void TDesignerMenus::Run(TCommand command) {
  TFormDesigner& designer = window_.Designer();
  if (!Enabled(command)) throw EDesignError(std::string(InfoOf(command).Title) + " does not apply now");
  switch (command) {
    case TCommand::Save: return window_.Save();
    case TCommand::Close: return window_.Form()->Close();
    case TCommand::Undo: return designer.Undo();
    case TCommand::Redo: return designer.Redo();
    case TCommand::Cut: return designer.CutSelection();
    case TCommand::Copy: return designer.CopySelection();
    case TCommand::Paste: return designer.Paste();
    case TCommand::Delete: return designer.DeleteSelection();
    case TCommand::SelectAll: return SelectAll(designer);
    case TCommand::ObjectTree: return ShowPane(window_.Tree(), !window_.Tree()->Visible());
    case TCommand::Inspector: return ShowPane(window_.InspectorView(), !window_.InspectorView()->Visible());
    case TCommand::AsText: return Ask([&] { EditLayoutAsText(designer); });
    case TCommand::Align:
      return Ask([&] {
        if (auto edges = AskAlignment()) AlignSelection(designer, *edges);
      });
    case TCommand::Size:
      return Ask([&] {
        if (auto choice = AskSizing()) SizeSelection(designer, choice->Width, choice->Height);
      });
    case TCommand::TabOrder:
      return Ask([&] {
        const TWinControl* container = TabOrderContainer(designer);
        if (auto names = AskOrder("Tab Order of " + container->Name(), TabOrderNames(container)))
          SetTabOrder(designer, *names);
      });
    case TCommand::CreationOrder:
      return Ask([&] {
        if (auto names = AskOrder("Creation Order", CreationOrderNames(designer))) SetCreationOrder(designer, *names);
      });
    case TCommand::BringToFront: return ChangeZOrder(designer, TZOrder::Front);
    case TCommand::SendToBack: return ChangeZOrder(designer, TZOrder::Back);
  }
}
