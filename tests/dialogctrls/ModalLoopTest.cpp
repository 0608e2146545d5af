/*
 * Runs a modal dialog on scripted input. Dialog tests post events to the shared input queue and
 * then call ShowModal, which takes them in order until one closes the form; a queue that runs dry
 * ends the call with EInvalidOperation, so the script has to be posted first. Handlers wired to a
 * Probe write a log, which the tests compare along with the modal result and the controls' state.
 * The fixture clears the queue and restores the application's exception handler, since both
 * outlive a single test. The last tests cover the events' text form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Messages.h"
#include "StdCtrls.h"

namespace {

// Records what the dialog's controls report.
struct Probe : TObject {
  std::vector<std::string> log;
  void Clicked(TObject* sender) { log.push_back("click " + static_cast<TComponent*>(sender)->Name()); }
  void EditChanged(TObject*) { log.push_back("change"); }
  void NodeChanged(TObject*, TTreeNode* node) { log.push_back("node " + node->Text()); }
  // Writes nothing to the log itself, so a "reported boom" entry can only come from Reported, by
  // way of Application->OnException.
  void Raise(TObject*) { throw Exception("boom"); }
  void Reported(TObject*, Exception& e) { log.push_back("reported " + e.Message()); }
  void RefuseClose(TObject*, bool& canClose) {
    log.push_back("close query");
    canClose = false;
  }
};

template <class T>
T* Add(TForm* form, const char* name, int tabOrder) {
  T* c = Construct<T>(form);
  c->SetName(name);
  c->SetParent(form);
  // Decided at compile time: for a T not derived from TWinControl the SetTabOrder call is dropped
  // and need not compile. A negative tabOrder leaves the order as it is.
  if constexpr (std::is_base_of_v<TWinControl, T>)
    if (tabOrder >= 0) c->SetTabOrder(TTabOrder(tabOrder));
  return c;
}

// A small dialog: an edit box, a radio group, a tree, a plain button and
// the OK (default) and Cancel buttons, in this tab order.
class ModalLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputQueue().Clear();
    savedHandler = Application->OnException;
    // Set before any test shows the form, so that an exception escaping a handler ends up in the
    // log.
    Application->OnException = MakeEvent<TExceptionEvent, &Probe::Reported>(&probe);

    form.reset(Construct<TForm>(nullptr));
    form->SetName("Dialog");
    form->SetBorderStyle(bsToolWindow);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetClientWidth(300);
    form->SetClientHeight(200);

    edit = Add<TEdit>(form.get(), "Name", 0);
    edit->SetBounds(10, 10, 100, 21);
    // The text is set before OnChange is connected, and the radio group's index before its
    // OnClick, so that setup adds no entries; the tests compare the whole log.
    edit->SetText("T");
    edit->OnChange = MakeEvent<TNotifyEvent, &Probe::EditChanged>(&probe);

    radio = Add<TRadioGroup>(form.get(), "Mode", 1);
    radio->SetBounds(10, 40, 120, 60);
    radio->Items()->Add("Instance");
    radio->Items()->Add("Class");
    radio->SetItemIndex(0);
    radio->OnClick = MakeEvent<TNotifyEvent, &Probe::Clicked>(&probe);

    tree = Add<TTreeView>(form.get(), "Tree", 2);
    tree->SetBounds(140, 10, 150, 120);
    // Absolute indexes follow the depth-first order: Root is 0, its child Leaf 1, and Other 2.
    TTreeNode* root = tree->Items()->Add(nullptr, "Root");
    tree->Items()->AddChild(root, "Leaf");
    tree->Items()->Add(nullptr, "Other");
    tree->OnChange = MakeEvent<TTVChangedEvent, &Probe::NodeChanged>(&probe);

    apply = Add<TButton>(form.get(), "Apply", 3);
    apply->SetBounds(10, 160, 60, 25);
    apply->OnClick = MakeEvent<TNotifyEvent, &Probe::Clicked>(&probe);

    ok = Add<TBitBtn>(form.get(), "OK", 4);
    ok->SetBounds(120, 160, 75, 25);
    ok->SetKind(bkOK);
    ok->OnClick = MakeEvent<TNotifyEvent, &Probe::Clicked>(&probe);

    cancel = Add<TBitBtn>(form.get(), "Cancel", 5);
    cancel->SetBounds(210, 160, 75, 25);
    // No OnClick here, so cancelling adds nothing to the log.
    cancel->SetKind(bkCancel);
  }

  void TearDown() override {
    InputQueue().Clear();
    // The test's own handler points at probe, which dies with the fixture, so it must not stay
    // installed.
    Application->OnException = savedHandler;
  }

  TExceptionEvent savedHandler;
  // Declared before form and therefore destroyed after it: the controls' events point at probe for
  // as long as the controls exist.
  Probe probe;
  Owned<TForm> form;
  TEdit* edit = nullptr;
  TRadioGroup* radio = nullptr;
  TTreeView* tree = nullptr;
  TButton* apply = nullptr;
  TBitBtn* ok = nullptr;
  TBitBtn* cancel = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ModalLoopTest, EnterPressesTheDefaultButton) {
  InputQueue().PostKey(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(probe.log, Log{"click OK"});
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(InputQueue().Empty());
}

TEST_F(ModalLoopTest, EnterPressesTheFocusedButtonInsteadOfTheDefault) {
  // From the edit box Shift+Tab goes round to Cancel, OK, then Apply: Enter
  // clicks Apply and the dialog stays; Tab twice reaches Cancel, which Enter
  // presses.
  InputQueue().PostKey(VK_TAB, TShiftState{ssShift});
  InputQueue().PostKey(VK_TAB, TShiftState{ssShift});
  InputQueue().PostKey(VK_TAB, TShiftState{ssShift});
  InputQueue().PostKey(VK_RETURN);
  InputQueue().PostKey(VK_TAB);
  InputQueue().PostKey(VK_TAB);
  InputQueue().PostKey(VK_RETURN);
  // Apply carries no modal result, so its click is logged and the loop goes on to the two Tabs and
  // the last Enter.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(probe.log, Log{"click Apply"});
}

TEST_F(ModalLoopTest, EscapeAndTheCloseBoxCancel) {
  InputQueue().PostKey(VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrCancel);

  InputQueue().PostCloseBox();
  EXPECT_EQ(form->ShowModal(), mrCancel);

  // With no cancel button Escape still cancels.
  cancel->Free();
  InputQueue().PostKey(VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // Covers all three runs: none of them went through the OK button's handler.
  EXPECT_TRUE(probe.log.empty());
}

TEST_F(ModalLoopTest, TheCloseBoxAsksTheFormFirst) {
  form->OnCloseQuery = MakeEvent<TCloseQueryEvent, &Probe::RefuseClose>(&probe);
  InputQueue().PostCloseBox();
  InputQueue().PostKey(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  // The refused close keeps the loop running, and the Enter queued behind it then presses OK. The
  // extra parentheses stop the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(probe.log, (Log{"close query", "click OK"}));
}

TEST_F(ModalLoopTest, TypedTextReachesTheFocusedEditBox) {
  InputQueue().PostClick("Name");  // the caret goes after the T
  InputQueue().PostText("Box");
  InputQueue().PostKey(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(edit->Text(), "TBox");
  // Each character is a change of its own: T becomes TB, TBo and then TBox, which gives three
  // entries.
  EXPECT_EQ(probe.log, (Log{"change", "change", "change", "click OK"}));
}

TEST_F(ModalLoopTest, ClicksOnNodesAndRadioItemsSelectThem) {
  // SetUp checked item 0, so item 1 is a real change and raises the group's OnClick.
  InputQueue().PostItemClick("Mode", 1);
  InputQueue().PostItemClick("Tree", "Leaf");  // its branch opens first
  InputQueue().PostNodeClick(tree->Items()->Item(0));
  InputQueue().PostKey(VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(radio->ItemIndex(), 1);
  EXPECT_EQ(tree->Selected(), tree->Items()->GetFirstNode());
  EXPECT_EQ(probe.log, (Log{"click Mode", "node Leaf", "node Root"}));
  EXPECT_TRUE(tree->Focused());
}

TEST_F(ModalLoopTest, AClickAtAPointLandsOnTheChildShowingThere) {
  // The button's bounds are relative to the radio group, and so is the point posted for "Mode".
  // Taking the centre keeps the test independent of the exact layout.
  TRect second = radio->Buttons(1)->BoundsRect();
  InputQueue().PostClickAt("Mode", CenterPoint(second));
  InputQueue().PostKey(VK_ESCAPE);
  form->ShowModal();
  EXPECT_EQ(radio->ItemIndex(), 1);
  EXPECT_EQ(probe.log, Log{"click Mode"});
}

TEST_F(ModalLoopTest, TextGoesToANodeBeingEditedAndEnterEndsTheEditingOnly) {
  InputQueue().PostItemClick("Tree", "Other");
  InputQueue().PostKey(VK_F2);
  InputQueue().PostText("Renamed");
  InputQueue().PostKey(VK_RETURN);  // ends the editing; the dialog stays
  InputQueue().PostKey(VK_ESCAPE);
  // Had the first Enter reached the default button, the result would be mrOk and the Escape would
  // still be queued.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(tree->Items()->Item(2)->Text(), "Renamed");

  // On a read-only tree F2 starts no editing, so the text that follows finds nothing to take it
  // and ShowModal throws.
  tree->SetReadOnly(true);
  InputQueue().PostItemClick("Tree", "Renamed");
  InputQueue().PostKey(VK_F2);
  InputQueue().PostText("Again");
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
  EXPECT_EQ(tree->Items()->Item(2)->Text(), "Renamed");
}

TEST_F(ModalLoopTest, AltAndTheAcceleratorPressesItsButton) {
  apply->SetCaption("&Apply");
  // The lower-case letter matches the capital A marked by the ampersand.
  InputQueue().PostAccelerator('a');
  InputQueue().PostClick(ok);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(probe.log, (Log{"click Apply", "click OK"}));
}

TEST_F(ModalLoopTest, ArrowsMoveAmongTheRadioButtons) {
  InputQueue().PostKey(VK_TAB);   // to the radio group's checked button
  InputQueue().PostKey(VK_DOWN);  // checks the next one
  InputQueue().PostKey(VK_ESCAPE);
  form->ShowModal();
  EXPECT_EQ(radio->ItemIndex(), 1);
  EXPECT_EQ(probe.log, Log{"click Mode"});
}

TEST_F(ModalLoopTest, ExceptionsOfHandlersAreReportedAndTheDialogGoesOn) {
  // Replaces the logging handler, so "click Apply" does not appear in the log.
  apply->OnClick = MakeEvent<TNotifyEvent, &Probe::Raise>(&probe);
  InputQueue().PostClick(apply);
  InputQueue().PostClick(ok);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(probe.log, (Log{"reported boom", "click OK"}));
}

TEST_F(ModalLoopTest, ADryQueueIsADriverErrorAndLeavesTheFormHidden) {
  InputQueue().PostClick(apply);
  // Caught by hand because the message is checked as well, including the form's name in it.
  try {
    form->ShowModal();
    FAIL() << "returned";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Form 'Dialog' is waiting for input");
  }
  EXPECT_FALSE(form->Visible());
  // The click on Apply was handled before the queue ran dry, but it set no result.
  EXPECT_EQ(form->ModalResult(), mrNone);
  EXPECT_EQ(probe.log, Log{"click Apply"});
}

TEST_F(ModalLoopTest, InputTheFormCannotTakeEndsTheLoopAndDropsTheRest) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*post)();
    const char* fragment;
  };
  const Case cases[] = {
      {"UnknownControl", [] { InputQueue().PostClick("Missing"); }, "no control of that name"},
      {"TextOnAButton", [] { InputQueue().PostClick("Apply"), InputQueue().PostText("x"); }, "no edit box"},
      {"UnknownNode", [] { InputQueue().PostItemClick("Tree", "Nowhere"); }, "no such node"},
      {"ItemsOfAButton", [] { InputQueue().PostItemClick("Apply", 0); }, "has no items"},
      {"NoAccelerator", [] { InputQueue().PostAccelerator('z'); }, "no control answers"},
  };
  for (const Case& c : cases) {
    c.post();
    InputQueue().PostKey(VK_RETURN);  // would have closed the dialog
    try {
      form->ShowModal();
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": returned";
    } catch (const EInvalidOperation& e) {
      EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.name << ": " << e.Message();
    }
    // Matters for the next case too: a leftover Enter would come before its events and close the
    // dialog.
    EXPECT_TRUE(InputQueue().Empty()) << c.name;
    EXPECT_FALSE(form->Visible()) << c.name;
  }
}

TEST_F(ModalLoopTest, DisabledControlsTakeNoClicks) {
  ok->SetEnabled(false);
  InputQueue().PostClick(ok);
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
  // The empty log is what shows that the click never reached the handler.
  EXPECT_TRUE(probe.log.empty());
}

}  // namespace

namespace {

TEST(InputScriptTest, EachLineBecomesOneEvent) {
  // Each pair holds a script line and the description expected of its event. Key names ignore
  // case, coordinates may be negative, text keeps its inner spaces, and an item is named by its
  // index or its caption.
  const std::pair<const char*, const char*> lines[] = {
      {"click Qzfinish", "click on Qzfinish"},
      {"click Qztree 10 -2", "click on Qztree at (10, -2)"},
      {"item Qztree TBox", "click on item 'TBox' of Qztree"},
      {"item Qzradio 1", "click on item 1 of Qzradio"},
      {"key Shift+Tab", "Shift+Tab"},
      {"key enter", "Enter"},
      {"text TMy Box", "text 'TMy Box'"},
      {"alt F", "Alt+F"},
      {"close", "close box"},
  };
  for (const auto& [line, described] : lines) EXPECT_EQ(ParseInputEvent(line).Describe(), described) << line;

  // Lines with an unknown verb or key, a missing or surplus argument, or a coordinate that is no
  // number are refused.
  for (const char* bad : {"", "press Enter", "click", "click A 1", "click A 1 y", "key Hyper", "alt", "alt FG",
                          "item A", "close now"})
    EXPECT_THROW(ParseInputEvent(bad), EConvertError) << bad;
}

TEST_F(ModalLoopTest, AScriptDrivesTheDialog) {
  InputQueue().PostScript("item Tree Leaf\n\n  click Name\ntext Box\nkey Enter\n");
  // Five lines give four events: the blank one is skipped, and the spaces before "click" do no
  // harm.
  EXPECT_EQ(InputQueue().Count(), 4);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(edit->Text(), "TBox");
  EXPECT_EQ(tree->Selected()->Text(), "Leaf");
}

}  // namespace
