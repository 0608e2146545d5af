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
