/*
 * Turns choices into queued input and swaps the application's modal loop for a while. PostChoices
 * only queues, so nothing changes on the dialog until a loop or the caller dispatches the events.
 * The loop override and its plain hook routine share one static function slot.
 */
#include "DialogDriver.h"

#include "ComCtrls.h"
#include "Messages.h"
#include "StdCtrls.h"

DEFINE_PLAIN_CLASS(EUnknownContainer, "DialogDriver")

namespace {

template <class T>
T* DialogControl(TCustomForm* dialog, const char* name) {
  auto* control = DynCast<T>(dialog->FindComponent(name));
  if (!control) throw EInvalidOperation(Format("The dialog has no %s", {std::string(name)}));
  return control;
}

TTreeNode* FirstNodeNamed(TCustomTreeView* tree, std::string_view text) {
  for (TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
    if (SameText(node->Text(), text)) return node;
  return nullptr;
}

std::function<void(TCustomForm*)>& CurrentLoop() {
  static std::function<void(TCustomForm*)> loop;  // the modal loop hook is a plain routine
  return loop;
}

void RunCurrentLoop(TCustomForm* form) { CurrentLoop()(form); }

}  // namespace

void PostChoices(TCustomForm* dialog, const TDialogChoices& choices) {
  TInputQueue& queue = InputQueue();
  if (choices.BaseClass) {
    TTreeNode* node = FirstNodeNamed(DialogControl<TCustomTreeView>(dialog, "Qztree"), *choices.BaseClass);
    // The lookup precedes any posting, so an unknown class leaves the queue as it was.
    if (!node) throw EUnknownContainer("unknown container class: " + *choices.BaseClass);
    queue.PostNodeClick(node);
  }
  if (choices.Mode) queue.PostItemClick("Qzradio", *choices.Mode);
  if (choices.ClassName) {
    // Click into the box, go to the end and rub out what it holds, then type.
    auto* edit = DialogControl<TCustomEdit>(dialog, "QzeditClassName");
    queue.PostClick(edit);
    queue.PostKey(VK_END);
    // Backspace works leftwards from the end: a box holding "TForm2" gets six. An empty class name
    // still clears the box.
    for (std::size_t i = 0; i < edit->Text().size(); ++i) queue.PostKey(VK_BACK);
    if (!choices.ClassName->empty()) queue.PostText(*choices.ClassName);
  }
}

TModalLoopOverride::TModalLoopOverride(std::function<void(TCustomForm*)> loop)
    : previous_(Application->ModalLoop) {
  CurrentLoop() = std::move(loop);
  // The slot is filled before the hook is installed, and the destructor undoes this in reverse, so
  // the hook never meets an empty function.
  Application->ModalLoop = &RunCurrentLoop;
}

TModalLoopOverride::~TModalLoopOverride() {
  Application->ModalLoop = previous_;
  CurrentLoop() = nullptr;
}

void PaintClientArea(TWinControl* control, TBitmap& bitmap) {
  TBitmap whole;
  PaintControlTree(control, &whole);
  const TPoint at = control->ClientOffset();
  const int width = control->ClientWidth(), height = control->ClientHeight();
  bitmap.SetSize(width, height);
  // With client offset (4, 23) and size 300x200, source (4, 23)-(304, 223) lands at (0, 0).
  bitmap.Canvas()->CopyRect(TRect{0, 0, width, height}, whole.Canvas(),
                            TRect{at.X, at.Y, at.X + width, at.Y + height});
}
