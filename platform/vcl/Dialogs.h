// Dialogs: the message boxes (ShowMessage, MessageDlg), modal forms of the
// platform's own controls, run by the application's modal loop: over the
// input queue headless, in a window of their own on a desktop.
#pragma once

#include <cstdint>
#include <string>

#include "Forms.h"

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
DECLARE_TYPEINFO(TMsgDlgType)
enum TMsgDlgBtn : std::uint8_t {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
DECLARE_TYPEINFO(TMsgDlgBtn)
DECLARE_TYPEINFO(TMsgDlgButtons)

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The box MessageDlg shows, not yet shown: a form named "MessageDlg"
// captioned after the type ("Warning", "Error", "Information", "Confirm";
// mtCustom: the application's title), the message in its label "Message",
// and a button for each of `buttons` in their order, named after it ("Yes",
// "OK", ...) and giving its modal result. Enter presses OK, else Yes, else
// the first button; Escape presses Cancel, else No, else a lone OK. The
// caller owns it.
TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
// Shows the box modally; the modal result of the button that closed it
// (mrCancel for the close box).
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// An OK box captioned with the application's title.
void ShowMessage(const std::string& message);

// ---------------------------------------------------------------------------
// File dialogs

enum TOpenOption : std::uint8_t {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;
DECLARE_TYPEINFO(TOpenOption)
DECLARE_TYPEINFO(TOpenOptions)

// A dialog that is a component of its own (no control): Execute shows it.
class TCommonDialog : public TComponent {
  DECLARE_CLASS(TCommonDialog, TComponent)
 public:
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v) { ctl3D_ = v; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }
  // Shows the dialog modally; true when the person accepted it.
  virtual bool Execute() = 0;

  TNotifyEvent OnClose, OnShow;

 private:
  bool ctl3D_ = true;
  int helpContext_ = 0;
};

// Asks for a file to open: a modal form "OpenDialog" (captioned Title, else
// "Open") of the folder ("FolderLabel"), its folders ("name/", ".." first)
// and the files the chosen filter matches ("FileList"; a click puts the
// name in the box, a double click opens), the name box ("FileNameEdit"),
// the filters ("FilterList", when Filter has any) and OpenButton (Enter) and
// CancelButton (Escape). Open on a folder's name goes into it; on a file's,
// the name (DefaultExt added to a name without an extension) becomes
// FileName, unless ofFileMustExist and it does not exist, or
// ofPathMustExist and its folder does not (a message box says so, and the
// dialog stays). Filter is "Text files|*.txt;*.text|All files|*"; FilterIndex
// counts from 1. The dialog starts in InitialDir, else FileName's folder,
// else the current one.
class TOpenDialog : public TCommonDialog {
  DECLARE_CLASS(TOpenDialog, TCommonDialog)
 public:
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& v) { defaultExt_ = v; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& v) { fileName_ = v; }
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& v) { filter_ = v; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int v) { filterIndex_ = v; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& v) { initialDir_ = v; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions v) { options_ = v; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& v) { title_ = v; }

  bool Execute() override;

  TCloseQueryEvent OnCanClose;
  TNotifyEvent OnFolderChange, OnSelectionChange, OnTypeChange;

 protected:
  // The caption without a Title, and the accepting button's.
  virtual std::string DefaultTitle() const { return "Open"; }
  virtual std::string AcceptCaption() const { return "&Open"; }
  // Whether `path` may be taken; a refusal has told the person why.
  virtual bool MayTake(const std::string& path) const;

 private:
  class TDialogForm;
  std::string defaultExt_, fileName_, filter_, initialDir_, title_;
  int filterIndex_ = 1;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

// Asks for a file to save to: TOpenDialog's form captioned "Save As", its
// button Save; with ofOverwritePrompt, a file that exists is taken only
// when the person says Yes to replacing it.
class TSaveDialog : public TOpenDialog {
  DECLARE_CLASS(TSaveDialog, TOpenDialog)

 protected:
  std::string DefaultTitle() const override { return "Save As"; }
  std::string AcceptCaption() const override { return "&Save"; }
  bool MayTake(const std::string& path) const override;
};
