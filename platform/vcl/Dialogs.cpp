#include "Dialogs.h"

#include <algorithm>

#include "StdCtrls.h"

DEFINE_ENUM_TYPEINFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
DEFINE_ENUM_TYPEINFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                     "mbNoToAll", "mbYesToAll", "mbHelp")
DEFINE_SET_TYPEINFO(TMsgDlgButtons, TMsgDlgBtn)

namespace {

struct TButtonKind {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};
// In the order of TMsgDlgBtn.
constexpr TButtonKind ButtonKinds[] = {
    {"Yes", "&Yes", mrYes},         {"No", "&No", mrNo},
    {"OK", "OK", mrOk},             {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},   {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore}, {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll}, {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
};

constexpr const char* TypeCaptions[] = {"Warning", "Error", "Information", "Confirm"};

constexpr int Margin = 12, ButtonWidth = 75, ButtonHeight = 25, ButtonGap = 8, MinimumWidth = 150;

// The first of `preferred` that the box has, else `fallback`.
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> preferred) {
  for (TMsgDlgBtn b : preferred)
    if (buttons.Contains(b)) return b;
  return std::nullopt;
}

std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons buttons) {
  if (auto b = FirstOf(buttons, {mbOK, mbYes})) return b;
  for (int i = mbYes; i <= mbHelp; ++i)
    if (buttons.Contains(TMsgDlgBtn(i))) return TMsgDlgBtn(i);
  return std::nullopt;
}

std::optional<TMsgDlgBtn> CancelButton(TMsgDlgButtons buttons) {
  if (auto b = FirstOf(buttons, {mbCancel, mbNo})) return b;
  if (buttons == TMsgDlgButtons{mbOK}) return mbOK;
  return std::nullopt;
}

}  // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  Owned<TForm> dialog(CreateNew<TForm>(nullptr));
  dialog->SetName("MessageDlg");
  dialog->SetCaption(type == mtCustom ? Application->Title() : TypeCaptions[type]);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);

  auto* text = Construct<TLabel>(dialog.get());
  text->SetName("Message");
  text->SetParent(dialog.get());
  text->SetCaption(message);
  text->SetLeft(Margin);
  text->SetTop(Margin);

  std::vector<TMsgDlgBtn> shown;
  for (int i = mbYes; i <= mbHelp; ++i)
    if (buttons.Contains(TMsgDlgBtn(i))) shown.push_back(TMsgDlgBtn(i));
  const int row = int(shown.size()) * ButtonWidth + std::max(0, int(shown.size()) - 1) * ButtonGap;
  const int width = std::max({MinimumWidth, text->Width() + 2 * Margin, row + 2 * Margin});
  const int top = text->Top() + text->Height() + 2 * Margin;
  dialog->SetClientWidth(width);
  dialog->SetClientHeight(top + ButtonHeight + Margin);

  const std::optional<TMsgDlgBtn> byDefault = DefaultButton(buttons), cancel = CancelButton(buttons);
  int left = (width - row) / 2;
  for (TMsgDlgBtn b : shown) {
    auto* button = Construct<TButton>(dialog.get());
    button->SetName(ButtonKinds[b].Name);
    button->SetParent(dialog.get());
    button->SetCaption(ButtonKinds[b].Caption);
    button->SetBounds(left, top, ButtonWidth, ButtonHeight);
    button->SetModalResult(ButtonKinds[b].Result);
    button->SetDefault(byDefault == b);
    button->SetCancel(cancel == b);
    if (byDefault == b) dialog->SetActiveControl(button);
    left += ButtonWidth + ButtonGap;
  }
  return dialog.release();
}

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  Owned<TForm> dialog(CreateMessageDialog(message, type, buttons));
  return dialog->ShowModal();
}

void ShowMessage(const std::string& message) { MessageDlg(message, mtCustom, {mbOK}); }
