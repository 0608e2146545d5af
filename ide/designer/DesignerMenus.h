// DesignerMenus: the designer window's main menu (File, Edit, View,
// Component) and the design surface's context menu. Each item runs one
// command of the window as one input (what the designer refuses becomes
// the window's message); the items are enabled as they apply, and the
// Edit items' keys are the inspector editor's while a row is edited.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Menus.h"

class TDesignerWindow;

class TDesignerMenus : public TObject {
 public:
  enum class TCommand : std::uint8_t {
    Save, Close, Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, ObjectTree, Inspector, AsText,
    Align, Size, TabOrder, CreationOrder, BringToFront, SendToBack
  };

  // Gives the window's form its main menu and `surface` its context menu.
  TDesignerMenus(TDesignerWindow& window, TControl* surface);

  TMainMenu* MainMenu() const { return main_; }
  TPopupMenu* ContextMenu() const { return context_; }
  // Brings the items' enabled and checked states up to date.
  void Update();
  void Run(TCommand command);

 private:
  void Chosen(TObject* sender);
  bool Enabled(TCommand command) const;
  TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const char* caption);
  void ShowPane(TControl* pane, bool show);
  void Ask(const std::function<void()>& dialog);

  TDesignerWindow& window_;
  TMainMenu* main_ = nullptr;
  TPopupMenu* context_ = nullptr;
  std::map<TMenuItem*, TCommand> commands_;
  // Whether the root holds a component that is no control, as of the
  // designer's count of changes beside it: asked for at every input.
  bool HoldsNonVisual() const;
  mutable std::uint64_t holdsNonVisualAt_ = 0;  // the designer's count of changes holdsNonVisual_ was taken at
  mutable bool holdsNonVisual_ = false;
};

// Whether a menu item's caption is the one a menu path names: accelerator
// marks, letter case and a trailing "…" (or "...") ignored.
bool IsMenuCaption(std::string_view caption, std::string_view named);
