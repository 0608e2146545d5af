// DesignerWindow: the designer's window, a form of the class library's
// controls laid out with Align: the palette along the top, the object tree
// and the inspector (with the message line below it) on the left, the
// design surface in a scroll box filling the rest, the status bar at the
// bottom. It is resizable. Every view hands its input here; what the
// designer refuses becomes the message, and every view then shows the
// module as it is. A window of the desktop, a PNG and the headless script
// show and drive the same form.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ComCtrls.h"
#include "ComponentPalette.h"
#include "DesignerForm.h"
#include "DesignerInput.h"
#include "ExtCtrls.h"
#include "FormDesigner.h"
#include "Inspector.h"
#include "Messages.h"
#include "SaveChangesDialog.h"

class TDesignSurface;
class TDesignerMenus;
class TInspectorView;
class TObjectTree;
class TPaletteView;

using TAskToSave = std::function<TCloseAnswer(const std::string& moduleName)>;

class TDesignerWindow : public TDesignerInput {
 public:
  // Saving (Ctrl+S) hands the designer to `save`, which writes what it holds.
  using TSave = std::function<void(const TFormDesigner& designer)>;
  static constexpr int InitialWidth = 900, InitialHeight = 616;

  // The form titled "<moduleName> - Designer"; `ask` answers a close
  // request while there are unsaved changes.
  TDesignerWindow(TFormDesigner& designer, const TComponentPalette& palette, TSave save,
                  std::string moduleName = "Unit1.pas", TAskToSave ask = AskToSave);
  ~TDesignerWindow() override;
  TDesignerWindow(const TDesignerWindow&) = delete;
  TDesignerWindow& operator=(const TDesignerWindow&) = delete;

  TFormDesigner& Designer() { return designer_; }
  TInspector& Inspector() { return inspector_; }
  TDesignerForm* Form() const { return form_.get(); }
  TDesignSurface* Surface() const { return surface_; }
  TInspectorView* InspectorView() const { return inspectorView_; }
  TPaletteView* PaletteView() const { return palette_; }
  TObjectTree* Tree() const { return tree_; }
  TStatusBar* StatusBar() const { return status_; }
  TDesignerMenus* Menus() const { return menus_.get(); }

  // Where a handler's body is in the unit ("Unit1.pas(34)"), shown in the
  // status bar when an input adds one; empty: not known.
  using TLocateHandler = std::function<std::string(const TFormDesigner& designer, const std::string& handler)>;
  TLocateHandler LocateHandler;
  // The place of the handler an input added last; empty after another change.
  const std::string& HandlerPlace() const { return handlerPlace_; }

  // Runs one input of a view; what the designer refuses becomes the message.
  void Take(const std::function<void()>& input) override;
  // Takes the inspector edit in progress first (EDesignError when its value
  // is refused, and then nothing is saved).
  void Save();
  // Whether the window may close: at once without unsaved changes (text
  // typed into an inspector row and not yet taken is one), else as the
  // question answers (Save saves first; a save that fails keeps it open
  // with its message shown). The focus is the designer's again after it.
  bool MayClose();

  // A one-line message below the inspector (input that was refused); empty: none.
  void SetMessage(std::string message);
  const std::string& Message() const { return message_; }

  // The keys go to the design surface (as a click there gives them).
  void FocusSurface();
  // Input as the window system reports it, in the form's client coordinates.
  void Dispatch(const TWindowMessage& message);

  // Where things show, in the form's client coordinates (empty when not shown).
  TRect PaletteItemRect(const std::string& className) const;
  TRect PaletteTabRect(const std::string& page) const;
  TRect InspectorRowRect(const std::string& row) const;
  TRect InspectorDropButtonRect(const std::string& row) const;
  TRect InspectorPageTabRect(bool events) const;
  TRect ComponentChooserRect() const;
  // The inspector's lists drop in a pop-up window: where the item shows in it.
  TRect ListItemRect(const std::string& item) const;
  bool ListDropped() const;
  TRect TreeNodeRect(const std::string& name) const;
  // Where the design root's client area starts.
  TPoint SurfaceOrigin() const;
  // The form's client area as it shows.
  void Paint(TBitmap& bitmap);

 private:
  void Build(const std::string& moduleName);
  void BuildMenus();
  TRect InForm(const TControl* control, TRect r) const;
  void Refresh();
  void ShowStatus();
  void ShowAddedHandler(const std::vector<TUnitHandler>& before, std::size_t steps);
  void QueryClose(TObject* sender, bool& canClose);

  TFormDesigner& designer_;
  TInspector inspector_;
  const TComponentPalette& paletteEntries_;
  TSave save_;
  TAskToSave ask_;
  std::string moduleName_;
  std::string message_;
  std::string handlerPlace_;
  Owned<TDesignerForm> form_;
  TPaletteView* palette_ = nullptr;
  TObjectTree* tree_ = nullptr;
  TInspectorView* inspectorView_ = nullptr;
  TPanel* messageLine_ = nullptr;
  TScrollBox* surfaceBox_ = nullptr;
  TDesignSurface* surface_ = nullptr;
  TStatusBar* status_ = nullptr;
  std::unique_ptr<TDesignerMenus> menus_;
  int taking_ = 0;  // inputs being run; the views are brought up to date when the outermost ends
};
