/*
 * Covers the application object, forms, frames and scroll boxes. The classes at the top list their
 * fields and handlers in Published tables, so that reading a layout can connect them by name, and
 * FormCreate notes how far the reading had come when it ran. Small guard objects take over a
 * shared hook or stream for one test and put it back or clear it at the end, since the application
 * object is shared by all tests here. Modal tests replace the modal loop with a function that ends
 * at once, so ShowModal runs through without waiting for input. Tests that need a converted layout
 * are skipped when the build has none.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Forms.h"
#include "Menus.h"

namespace {

// Forms and frames whose layouts the test module carries.
class TLayoutForm : public TForm {
  DECLARE_CLASS(TLayoutForm, TForm)
 public:
  TScrollBox* Box = nullptr;
  TScrollBox* Strip = nullptr;
  TPopupMenu* Menu = nullptr;
  // Stays at -1 until FormCreate runs, which tells a handler never called from one called with no
  // components.
  int ComponentsAtCreate = -1;
  bool BoxParentedAtCreate = false;
  void FormCreate(TObject*) {
    ComponentsAtCreate = ComponentCount();
    // Box is checked for null first, so a field not yet connected gives false instead of a crash.
    BoxParentedAtCreate = Box && Box->Parent() == this;
  }
};

class TRaisingForm : public TForm {
  DECLARE_CLASS(TRaisingForm, TForm)
 public:
  void FormCreate(TObject*) { throw EInvalidOperation("create failed"); }
};

class TNoLayoutForm : public TForm {
  DECLARE_CLASS(TNoLayoutForm, TForm)
};

class TLayoutFrame : public TFrame {
  DECLARE_CLASS(TLayoutFrame, TFrame)
 public:
  TScrollBox* Inner = nullptr;
  using TFrame::CreateParams;
};

}  // namespace

// The names here must match the component names in the layout. Each entry ties such a name to the
// member that receives the pointer and to the class expected there.
struct TLayoutForm::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TLayoutForm::Box>("Box", &TScrollBox::ClassRecord),
      PublishedField<&TLayoutForm::Strip>("Strip", &TScrollBox::ClassRecord),
      PublishedField<&TLayoutForm::Menu>("Menu", &TPopupMenu::ClassRecord),
  };
  // Lets a layout name FormCreate as an event handler; the event type states which signature the
  // handler has.
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TLayoutForm::FormCreate>("FormCreate", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TLayoutForm, "FormsTest")
struct TRaisingForm::Published {
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TRaisingForm::FormCreate>("FormCreate", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TRaisingForm, "FormsTest")
DEFINE_PLAIN_CLASS(TNoLayoutForm, "FormsTest")
struct TLayoutFrame::Published {
  // Without this entry Inner would stay null after the layout is read, because nothing else here
  // assigns it.
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TLayoutFrame::Inner>("Inner", &TScrollBox::ClassRecord),
  };
};
DEFINE_CLASS(TLayoutFrame, "FormsTest")

namespace {

// What the application's handler was given.
struct ExceptionLog : TObject {
  TObject* Sender = nullptr;
  std::string Text;
  void Record(TObject* sender, Exception& e) {
    Sender = sender;
    // Class name and message go into one string, so a single comparison checks both. A later
    // exception replaces an earlier one.
    Text = std::string(e.ClassName()) + ": " + e.Message();
  }
};

// Installs a handler for OnException for one test.
struct ExceptionHook {
  ExceptionLog log;
  ExceptionHook() { Application->OnException = MakeEvent<TExceptionEvent, &ExceptionLog::Record>(&log); }
  // The handler points into this object's log, so it must be cleared before the log is destroyed.
  // It is set to none, not to an earlier handler.
  ~ExceptionHook() { Application->OnException = {}; }
};

// Puts back the application's modal loop hook.
struct ModalLoopRestorer {
  // Saved when the guard is made, so a test has to declare it before it assigns its own loop.
  TModalLoopProc saved = Application->ModalLoop;
  ~ModalLoopRestorer() { Application->ModalLoop = saved; }
};

// Takes what goes to standard error while it lives.
struct CapturedStderr {
  std::ostringstream text;
  // One call installs the new buffer and returns the old one. It needs text to exist already, so
  // the order of these two members matters.
  std::streambuf* saved = std::cerr.rdbuf(text.rdbuf());
  // Runs before the members are destroyed, so the error stream does not keep a buffer that is
  // gone.
  ~CapturedStderr() { std::cerr.rdbuf(saved); }
};

#ifndef CONTROLS_HAVE_LAYOUTS
// The skip returns from the function it stands in, so the macro has to be used directly in the
// test body and ahead of the checks.
#define REQUIRE_LAYOUTS() GTEST_SKIP() << "built without the layout converter"
#else
#define REQUIRE_LAYOUTS() (void)0
#endif

// ---------------------------------------------------------------------------
// The application object

TEST(Application, HasAHiddenWindowOfItsOwn) {
  ASSERT_TRUE(Application);
  auto record = FindWindowRecord(Application->Handle());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Control, nullptr);
  EXPECT_EQ(record->Parent, HWND(0));
  EXPECT_EQ(record->Style & WS_VISIBLE, 0u);
  // Kept to be put back below, because other tests use the same application object.
  std::string title = Application->Title();
  Application->SetTitle("Kalbrin");
  EXPECT_EQ(FindWindowRecord(Application->Handle())->Caption, "Kalbrin");
  Application->SetTitle(title);
}

TEST(Application, HandleExceptionGivesTheExceptionInFlightToTheHook) {
  ExceptionHook hook;
  TObject sender;
  try {
    throw EInvalidOperation("boom");
  } catch (...) {
    // The exception is not passed as an argument, so this call works only inside the catch block,
    // while the exception is still being handled.
    Application->HandleException(&sender);
  }
  EXPECT_EQ(hook.log.Sender, &sender);
  EXPECT_EQ(hook.log.Text, "EInvalidOperation: boom");
}

TEST(Application, HandleExceptionWithoutAHookWritesOneLine) {
  CapturedStderr err;
  try {
    throw EConvertError("bad value");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  try {
    throw EAbort("quiet");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  // The single expected line covers both calls: the conversion error is written and EAbort leaves
  // no text.
  EXPECT_EQ(err.text.str(), "EConvertError: bad value\n");
}

TEST(Application, RunsTheModalLoopHookAndRefusesWithoutOne) {
  ModalLoopRestorer restorer;
  Owned<TForm> form{Construct<TForm>(nullptr)};
  // Static, so the loop function can use it without a capture. It is set again below because a
  // static keeps its value if the test runs more than once.
  static bool shownInLoop;
  shownInLoop = false;
  Application->ModalLoop = [](TCustomForm* f) {
    shownInLoop = f->Visible();
    // Setting a result stands for the user closing the form; ShowModal returns that same value and
    // hides the form again.
    f->SetModalResult(mrOk);
  };
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(shownInLoop);
  EXPECT_FALSE(form->Visible());

  Application->ModalLoop = nullptr;
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
  // The refusal must not leave the form on the screen, as it would if it were shown before the
  // hook was checked.
  EXPECT_FALSE(form->Visible());
  form->Show();
  try {
    // There is still no loop hook at this point, so the message also shows that visibility is
    // checked first.
    form->ShowModal();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
  }
}

TEST(Application, ShowModalRaisesTheFormsEventsInOrder) {
  ModalLoopRestorer restorer;
  struct Log : TObject {
    std::vector<std::string> Lines;
    void Show(TObject*) { Lines.push_back("show"); }
    void Activate(TObject*) { Lines.push_back("activate"); }
    void Deactivate(TObject*) { Lines.push_back("deactivate"); }
    void Hide(TObject*) { Lines.push_back("hide"); }
  } log;
  Owned<TForm> form{Construct<TForm>(nullptr)};
  form->OnShow = MakeEvent<TNotifyEvent, &Log::Show>(&log);
  form->OnActivate = MakeEvent<TNotifyEvent, &Log::Activate>(&log);
  form->OnDeactivate = MakeEvent<TNotifyEvent, &Log::Deactivate>(&log);
  form->OnHide = MakeEvent<TNotifyEvent, &Log::Hide>(&log);
  // The close box of a modal form cancels it.
  Application->ModalLoop = [](TCustomForm* f) { f->Close(); };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // Show comes before activate, and deactivate before hide, so the form is active only while it is
  // shown.
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"show", "activate", "deactivate", "hide"}));
}

TEST(Application, ShowModalFocusesTheFirstTabStop) {
  ModalLoopRestorer restorer;
  Owned<TForm> form{Construct<TForm>(nullptr)};
  TScrollBox* first = Construct<TScrollBox>(form.get());
  TScrollBox* second = Construct<TScrollBox>(form.get());
  for (TScrollBox* b : {first, second}) {
    b->SetParent(form.get());
    b->SetTabStop(true);
  }
  // The box made last is put first in tab order, so creation order cannot give the right answer by
  // chance.
  second->SetTabOrder(0);
  static TWinControl* focused;
  Application->ModalLoop = [](TCustomForm* f) {
    // Read inside the loop, while the form is up, to see the focus the user would start with.
    focused = FocusedControl();
    f->SetModalResult(mrCancel);
  };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(focused, second);
  EXPECT_EQ(form->ActiveControl(), second);
}

// ---------------------------------------------------------------------------
// Forms and frames

TEST(Forms, TFormItselfReadsNoLayoutAndStartsHidden) {
  Owned<TForm> form{Construct<TForm>(nullptr)};
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_FALSE(form->ParentColor());
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(std::string(form->ClassType()->UnitName), "Forms");
}

TEST(Forms, ADescendantWithoutLayoutRaisesResourceNotFound) {
  try {
    // The result can be dropped because the constructor is expected to raise.
    Construct<TNoLayoutForm>(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TNoLayoutForm not found");
  }
  // Being designed, or made in code, it reads nothing.
  Owned<TComponent> designed{CreateComponent(TNoLayoutForm::StaticClass(), nullptr,
                                             [](TComponent& c) { c.SetDesignInstance(true); })};
  EXPECT_TRUE(Is<TNoLayoutForm>(designed.get()));
  Owned<TNoLayoutForm> coded{CreateNew<TNoLayoutForm>(nullptr)};
  EXPECT_EQ(coded->ComponentCount(), 0);
}

TEST(Forms, ADescendantReadsItsLayoutThenRaisesOnCreate) {
  REQUIRE_LAYOUTS();
  Owned<TLayoutForm> form{Construct<TLayoutForm>(nullptr)};
  EXPECT_EQ(form->Name(), "LayoutForm");
  EXPECT_EQ(form->Caption(), "Layout");
  EXPECT_EQ(form->BorderStyle(), bsToolWindow);
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 100);
  EXPECT_EQ(form->Left(), 10);
  ASSERT_TRUE(form->Box && form->Strip && form->Menu);
  EXPECT_EQ(form->Box->Parent(), form.get());
  // From here on the checks follow references inside the layout: a parent, a popup menu and
  // published values. They hold only if the components were created and connected while it was
  // read.
  EXPECT_EQ(form->Box->BoundsRect(), Bounds(8, 8, 120, 60));
  EXPECT_EQ(form->Box->PopupMenu(), form->Menu);
  EXPECT_EQ(form->Strip->BorderStyle(), bsNone);
  // Tab orders read in any order end up as written.
  EXPECT_EQ(form->TabList(), (std::vector<TWinControl*>{form->Strip, form->Box}));
  // Box, strip and menu all existed and the box had its parent when OnCreate ran, so a handler may
  // use the form's components.
  EXPECT_EQ(form->ComponentsAtCreate, 3);
  EXPECT_TRUE(form->BoxParentedAtCreate);
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));

  // The menu's reference goes when the menu does.
  form->Menu->Free();
  EXPECT_EQ(form->Box->PopupMenu(), nullptr);
}

TEST(Forms, AsTheirOwnRootFormsAndFramesListTheirNonVisualComponentsLast) {
  for (TClass cls : {TForm::StaticClass(), TFrame::StaticClass()}) {
    Owned<TWinControl> root{static_cast<TWinControl*>(CreateComponent(cls, nullptr))};
    // The menu is created before the box but has to come after it in the list, so creation order
    // alone would fail.
    TPopupMenu* menu = Construct<TPopupMenu>(root.get());
    TScrollBox* box = Construct<TScrollBox>(root.get());
    box->SetParent(root.get());
    std::vector<TComponent*> own, asChild;
    root->GetChildren([&](TComponent* c) { own.push_back(c); }, root.get());
    // With a null root nothing is delivered, as the box and the menu both belong to the form or
    // frame itself.
    root->GetChildren([&](TComponent* c) { asChild.push_back(c); }, nullptr);
    EXPECT_EQ(own, (std::vector<TComponent*>{box, menu})) << cls->Name;
    EXPECT_TRUE(asChild.empty()) << cls->Name;
  }
}

TEST(Forms, AnOnCreateThatRaisesGoesToTheApplication) {
  REQUIRE_LAYOUTS();
  ExceptionHook hook;
  // Construction succeeds although OnCreate raises. The exception ends at the application's hook,
  // and the caption below shows that the layout had been read.
  Owned<TRaisingForm> form{Construct<TRaisingForm>(nullptr)};
  EXPECT_EQ(hook.log.Sender, form.get());
  EXPECT_EQ(hook.log.Text, "EInvalidOperation: create failed");
  EXPECT_EQ(form->Caption(), "Raising");
}

TEST(Forms, AFrameDescendantReadsItsLayoutAndHangsUnderTheApplication) {
  REQUIRE_LAYOUTS();
  Owned<TLayoutFrame> frame{Construct<TLayoutFrame>(nullptr)};
  ASSERT_TRUE(frame->Inner);
  EXPECT_EQ(frame->Inner->Parent(), frame.get());
  EXPECT_EQ(frame->Width(), 150);
  TCreateParams params;
  // A frame without a parent takes the application's window as its host, where a plain windowed
  // control would get none.
  frame->CreateParams(params);
  EXPECT_EQ(params.WndParent, Application->Handle());
  EXPECT_EQ(FindWindowRecord(frame->Handle())->Parent, Application->Handle());

  Owned<TComponent> designed{CreateComponent(TLayoutFrame::StaticClass(), nullptr,
                                             [](TComponent& c) { c.SetDesignInstance(true); })};
  // The field stays null because an instance being designed reads no layout.
  EXPECT_EQ(static_cast<TLayoutFrame*>(designed.get())->Inner, nullptr);
}

TEST(Forms, ClientSizeLeavesRoomForFrameAndCaption) {
  Owned<TForm> form{Construct<TForm>(nullptr)};
  struct Case {
    TFormBorderStyle Style;
    // Frame counts once for each side and Caption once for the height. For bsSizeable a client
    // area of 100 x 50 needs 100 + 8 = 108 by 50 + 8 + 18 = 76.
    int Frame, Caption;
  };
  const Case cases[] = {{bsNone, 0, 0}, {bsSizeable, 4, 18}, {bsDialog, 3, 18}, {bsToolWindow, 3, 16}};
  form->SetAutoScroll(false);
  for (const Case& c : cases) {
    form->SetBorderStyle(c.Style);
    // Set again in each round after the style, so that each size is worked out with the new frame.
    form->SetClientWidth(100);
    form->SetClientHeight(50);
    EXPECT_EQ(form->Width(), 100 + 2 * c.Frame) << GetEnumName(TypeInfo(TFormBorderStyle), c.Style);
    EXPECT_EQ(form->Height(), 50 + 2 * c.Frame + c.Caption) << GetEnumName(TypeInfo(TFormBorderStyle), c.Style);
  }
  // Stored as client size once the form does not scroll.
  EXPECT_TRUE(form->IsClientSizeStored());
  form->SetAutoScroll(true);
  EXPECT_TRUE(form->IsFormSizeStored());
}

TEST(Forms, AParentlessFormHangsUnderTheApplicationAsATopWindow) {
  Owned<TForm> form{Construct<TForm>(nullptr)};
  HWND h = form->Handle();
  auto record = FindWindowRecord(h);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Parent, Application->Handle());
  // Although it has a host window, the form is a popup and not a child, so both style bits are
  // checked.
  EXPECT_EQ(record->Style & WS_CHILD, 0u);
  EXPECT_NE(record->Style & WS_POPUP, 0u);
}

// ---------------------------------------------------------------------------
// Scroll boxes

TEST(ScrollBox, ShowsBarsWhenTheChildrenReachPastTheClientArea) {
  Owned<TScrollBox> box{Construct<TScrollBox>(nullptr)};
  box->SetBounds(0, 0, 104, 84);  // 100 x 80 inside the border
  EXPECT_EQ(box->ClientRect(), (TRect{0, 0, 100, 80}));
  EXPECT_EQ(box->ClientOffset(), (TPoint{2, 2}));
  TScrollBox* child = Construct<TScrollBox>(box.get());
  child->SetParent(box.get());
  child->SetBounds(0, 0, 50, 50);
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());

  child->SetTop(60);  // reaches 110 > 80: a vertical bar, which narrows the page
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(box->VertScrollBar()->Range(), 110);
  // The vertical bar takes its width out of the client area, while the height stays at 80 because
  // there is no horizontal bar.
  EXPECT_EQ(box->ClientRect(), (TRect{0, 0, 100 - ScrollBarSize, 80}));

  box->VertScrollBar()->SetPosition(100);  // clamped to range - page
  // The range of 110 less the page of 80 leaves 30 as the furthest position. The child moves up by
  // that much, from 60 to 30.
  EXPECT_EQ(box->VertScrollBar()->Position(), 30);
  EXPECT_EQ(child->Top(), 30);
  EXPECT_EQ(box->VertScrollBar()->Range(), 110);  // the range holds while scrolled

  box->SetAutoScroll(false);
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

TEST(ScrollBox, AChildThatRaisesWhileScrolledLeavesAlignmentWorking) {
  struct Refuser : TObject {
    bool Refuse = false;
    void CanResize(TObject*, int&, int&, bool&) {
      // Raised from within the child's own size check, so the exception passes through the box
      // while it is moving its children.
      if (Refuse) throw EInvalidOperation("stays where it is");
    }
  } refuser;
  Owned<TScrollBox> box{Construct<TScrollBox>(nullptr)};
  box->SetBounds(0, 0, 104, 84);
  TScrollBox* tall = Construct<TScrollBox>(box.get());
  tall->SetParent(box.get());
  // At 200 the child is taller than the 80 inside the box, so there is something to scroll.
  tall->SetBounds(0, 0, 50, 200);
  tall->OnCanResize = MakeEvent<TCanResizeEvent, &Refuser::CanResize>(&refuser);
  TScrollBox* strip = Construct<TScrollBox>(box.get());
  strip->SetParent(box.get());
  strip->SetAlign(alTop);

  refuser.Refuse = true;
  EXPECT_THROW(box->VertScrollBar()->SetPosition(40), EInvalidOperation);
  refuser.Refuse = false;
  // The new width has to reach the strip aligned to the top. It would keep its old width if the
  // exception had left alignment switched off.
  box->SetWidth(204);
  EXPECT_EQ(strip->Width(), box->ClientWidth());
}

TEST(ScrollBox, PaintsASunkenBorderBarsAndItsColour) {
  Owned<TScrollBox> box{Construct<TScrollBox>(nullptr)};
  box->SetBounds(0, 0, 60, 40);
  box->SetColor(clWhite);
  TScrollBox* child = Construct<TScrollBox>(box.get());
  child->SetParent(box.get());
  // Taller than the box, so the vertical bar is there to be painted.
  child->SetBounds(0, 0, 10, 100);
  TBitmap bitmap;
  PaintControlTree(box.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(0, 0), ColorToRGB(clBtnShadow));
  // In a picture of 60 x 40 this is the last pixel. Shadow at the top left and highlight here make
  // the border look sunken.
  EXPECT_EQ(bitmap.PixelColor(59, 39), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(bitmap.PixelColor(1, 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(bitmap.PixelColor(30, 20), ColorToRGB(clWhite));
  // The vertical bar runs down the right edge inside the border: its up arrow's button.
  EXPECT_EQ(bitmap.PixelColor(57 - ScrollBarSize / 2, 4), ColorToRGB(clBtnFace));
}

TEST(ScrollBox, PublishesTheScrollBoxProperties) {
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(TScrollBox::StaticClass())) names.push_back(p->Name);
  // A selection, looked up one by one, so neither the order nor further properties matter to this
  // test.
  for (const char* name : {"Align", "AutoScroll", "BorderStyle", "HorzScrollBar", "VertScrollBar", "PopupMenu",
                           "TabOrder", "OnMouseWheelUp", "OnUnDock"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(GetPropInfo(TScrollBox::StaticClass(), "BorderStyle")->Default, bsSingle);
  Owned<TScrollBox> box{Construct<TScrollBox>(nullptr)};
  EXPECT_TRUE(IsDefaultPropertyValue(box.get(), GetPropInfo(box.get(), "BorderStyle")));
  // A new box still follows its parent's font, so it has no font of its own to store.
  EXPECT_FALSE(IsStoredProp(box.get(), GetPropInfo(box.get(), "Font")));
}

}  // namespace
