// FormDesigner: the form designer's core — one opened module drawn on a
// design surface. It takes positional mouse and key input (in the design
// root's client coordinates), so a window or a script can drive it alike:
// dropping palette items, selecting, moving and resizing on the grid,
// deleting, the clipboard in the layout's text form, undo and redo. What it
// saves is the layout in text form and what the unit is to declare.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Controls.h"
#include "Designer.h"
#include "LayoutText.h"
#include "Placeholder.h"
#include "UnitSource.h"

// Input or an edit the designer refuses; the module stays as it was.
DECLARE_EXCEPTION(EDesignError, Exception)

inline constexpr int DesignGrid = 8;       // what moving and dropping snap to
inline constexpr int GrabHandleSize = 5;   // the squares around a selected control
inline constexpr int ComponentIconSize = 28;  // a non-visual component on the surface
inline constexpr std::size_t UndoLimit = 100;  // the steps undo (and redo) go back at most

// The eight grab handles, clockwise from the top-left corner.
enum class THandle : std::uint8_t { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
// The square of a handle on the edge of `r`.
TRect GrabHandleRect(const TRect& r, THandle handle);
// The grid point nearest `p`, where a drop there starts.
TPoint SnappedToGrid(TPoint p);

class TFormDesigner {
 public:
  // Opens a module: what its unit declares (a class descending from
  // `ancestor`) and its layout in text form, read over a new design root
  // of `ancestor`, edited by a designer module of `moduleKind`. Raises
  // EDesignError when the layout's root is not the unit's class, and the
  // reader's exceptions for a layout that cannot be read.
  // A layout whose root is written "inherited" is read over the layouts of
  // `ancestry` (the classes between `ancestor` and the unit's class), and
  // saved as what differs from them; an inline frame's class is looked up
  // with `frames`.
  TFormDesigner(TComponentClass ancestor, TClass moduleKind, const TUnitDeclaration& unit,
                std::string_view layoutText, TAncestry ancestry = {}, TFrameLookup frames = {});

  TComponent* Root() const { return designer_->GetRoot(); }
  TDesigner& Designer() const { return *designer_; }
  const std::string& ClassName() const { return className_; }

  // The palette item the next click or drag on the surface drops; null
  // for none (the selection tool).
  void ChoosePaletteClass(TComponentClass cls) { paletteChoice_ = cls; }
  TComponentClass PaletteChoice() const { return paletteChoice_; }

  // Input, in the design root's client coordinates.
  void MouseDown(TPoint p, TShiftState shift);
  void MouseMove(TPoint p, TShiftState shift);
  void MouseUp(TPoint p, TShiftState shift);
  // Arrows move the selection by a pixel, Shift+arrows resize it; Delete;
  // Ctrl+X, C, V; Ctrl+Z undoes, Ctrl+Y and Shift+Ctrl+Z redo.
  void KeyDown(Word key, TShiftState shift);

  // The selection: never empty while a module is open (the root when
  // nothing else is selected), in the order chosen.
  const std::vector<TComponent*>& Selection() const { return selection_; }
  void Select(TComponent* component);        // that one alone
  void ToggleSelected(TComponent* component);  // Shift+click
  // Where a component shows on the surface; for the root its client area.
  TRect SurfaceRect(const TComponent* component) const;
  TRect HandleRect(const TControl* control, THandle handle) const;
  // What a click at `p` reaches: a non-visual component's icon, else the
  // innermost control shown there, else the root.
  TComponent* ComponentAt(TPoint p) const;
  // The container a control dropped at `p` goes into: the innermost one
  // there; null when the root holds no controls.
  TWinControl* DropParentAt(TPoint p) const;
  // The rectangle being dragged out (rubber band or a new component); empty
  // when none is.
  TRect DragRect() const;

  void DeleteSelection();
  void CopySelection();
  void CutSelection();
  void Paste();
  const std::string& Clipboard() const { return clipboard_; }
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }
  void Undo();
  void Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }

  // Runs `edit` as one change of the module: it can be undone, and when it
  // raises, the module is as it was before and the exception goes on.
  void Change(const std::function<void()>& edit);
  // Renames a component (the module's fields and event lines follow);
  // raises EDesignError for a name that is no identifier, a reserved word,
  // or taken by a component or a handler.
  void Rename(TComponent* component, const std::string& name);
  // The handler an event of `component` names; empty for none.
  std::string HandlerOf(const TComponent* component, const std::string& event) const;
  // Names a handler for the event (empty: none); a new one is declared and
  // gets an empty body when the unit is saved. EDesignError for a name that
  // is no identifier, a handler of another event type, and an event type
  // whose handlers the IDE cannot write.
  void SetHandler(TComponent* component, const std::string& event, const std::string& handler);
  // Every handler the module's unit will declare.
  const std::vector<TUnitHandler>& Handlers() const { return handlers_; }

  // What saving writes: the layout, and what the unit is to declare. The
  // layout is the text it was opened from with the edits made since: what
  // the designer did not understand, and every line not edited, stay as read.
  std::string LayoutText() const;
  // What the read kept without understanding it, one line each: the
  // placeholders and why, properties passed over.
  const std::vector<std::string>& Notes() const { return kept_.Notes; }
  // The properties of a component that its class does not publish, kept as
  // read (name, value as written); they are written back in their place.
  std::vector<std::pair<std::string, std::string>> KeptProperties(const TComponent* component) const;
  // Sets a kept property's value as text, as one change; EDesignError for
  // text that is no value.
  void SetKeptProperty(TComponent* component, const std::string& name, const std::string& value);
  // Reads `text` as the whole layout, as one change (View as Text). Raises
  // EParserError (with its line) for text that cannot be read, EDesignError
  // for a root other than the module's or a handler the unit does not
  // declare; the module then stays as it was.
  void ReplaceLayout(std::string_view text);
  TUnitDesign UnitDesign() const;
  // Whether the ancestor made the component (or an inherited entry names
  // it): it cannot be deleted or renamed, and the unit declares no field for it.
  bool IsInherited(const TComponent* component) const;
  bool Modified() const { return modified_; }
  // Moves whenever the form may have changed (each change, undo step and
  // read), so a view can keep what it made from the form until it moves.
  std::uint64_t Changes() const { return changes_; }
  // Whether the form may have changed since a view noted `seen`; notes
  // the count now.
  bool ChangedSince(std::uint64_t& seen) const {
    const bool changed = seen != changes_;
    seen = changes_;
    return changed;
  }
  void MarkSaved() { modified_ = false; }

 private:
  enum class TDrag : std::uint8_t { None, Drop, Move, Resize, Band };
  struct TSnapshot {
    std::string Layout;
    std::vector<std::string> Selection;
    std::vector<std::string> CreationOrder;
    std::vector<TUnitHandler> Handlers;
  };

  TSnapshot Snapshot() const;
  void Restore(const TSnapshot& snapshot);
  void StepBack(std::vector<TSnapshot>& from, std::vector<TSnapshot>& to);
  static void Remember(std::vector<TSnapshot>& steps, TSnapshot snapshot);
  void ReadLayout(std::string_view layoutText);
  std::string Written() const;  // the layout as the platform writes it now
  TComponent* FrameAncestor(const TComponent* component) const;  // null for what is no frame read from its layouts
  // EDesignError for an inherited component.
  void RefuseInherited(const TComponent* component, const char* what) const;
  TComponent* Drop(TComponentClass cls, TPoint from, TPoint to);
  void CheckUnitOf(TClass cls) const;  // refuses a class of a unit named as the module's own
  void MoveSelection(long long dx, long long dy);
  void ResizeSelection(int dw, int dh);
  void FinishMove(TPoint p);
  void FinishResize(TPoint p);
  void FinishBand();
  std::vector<TComponent*> TopSelection() const;
  TWinControl* PasteTarget() const;
  TPoint ClientOrigin(const TControl* control) const;  // of its client area, on the surface
  void Forget(const std::string& name);
  bool IsHandlerName(const std::string& name) const;

  IPtr<TDesigner> designer_;
  std::string className_;
  std::string unitName_;  // a component of a unit by this name cannot be used
  std::vector<TComponent*> selection_;
  std::vector<std::string> creationOrder_;  // the names the unit's fields follow
  std::vector<TEventBinding> events_;
  // The text last read, and the platform's writing of what it read: the
  // edits since are what Written() differs from base_ in.
  std::string source_, base_;
  TKeptRead kept_;
  TAncestry ancestry_;  // read first when the layout is inherited
  TFrameLookup frames_;
  // The ancestor's layouts read into a root of their own, which the design
  // root is written against; none for a layout not inherited or whose
  // ancestor was not found.
  Owned<TComponent> ancestorRoot_;
  // What each class of inline frame is written against, by upper-case class
  // name; made when first written.
  mutable std::map<std::string, Owned<TComponent>> frameLayouts_;
  std::vector<TUnitHandler> handlers_;
  TComponentClass paletteChoice_ = nullptr;
  std::string clipboard_;
  std::vector<TSnapshot> undo_, redo_;
  bool modified_ = false;
  std::uint64_t changes_ = 1;

  TDrag drag_ = TDrag::None;
  TPoint dragStart_, dragNow_;
  TComponent* dragged_ = nullptr;  // the component a move started on
  THandle handle_ = THandle::TopLeft;
  std::vector<TRect> dragStartBounds_;  // of the selection, when a move or resize starts
};

// Whether the module holds the component: the root owns it, or an inline
// frame on it, whose layout made it.
bool IsOnModule(const TComponent* c, const TComponent* root);

// Whether a control dropped on `component` becomes its child: the root and
// the platform's containers (panels, group boxes, scroll boxes, frames, tab
// sheets, tool bars).
bool AcceptsControls(const TComponent* component);
