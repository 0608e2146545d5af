/*
 * Builds container components and checks how they are constructed, how they are destroyed and
 * where their windows hang. Tests on DesignedBoxes take classes by name from a fixture package and
 * follow a stored layout into the instance, up to OnCreate. Tests on Containers use the three base
 * classes directly. Errors take two paths: a layout that can't be read raises out of the
 * constructor, while an exception in OnCreate or OnDestroy ends up in ExceptionLog. Owned frees an
 * instance at the end of its scope; tests that watch destruction call Free themselves.
 */
#include <functional>

#include "DesignedBoxes.h"
#include "Support.h"

namespace {

class DesignedBoxes : public DesignedPackageTest {
 protected:
  // prepare gets the instance before its layout is looked up; the tests that set the design state
  // through it depend on that. With no owner the caller has to free the result.
  static TComponent* Create(const char* className, TComponent* owner = nullptr,
                            const std::function<void(TComponent&)>& prepare = {}) {
    return CreateComponent(FixtureClass(className), owner, prepare);
  }
};

const TClass ContainerClasses[] = {TBox::StaticClass(), TControlGroupBox::StaticClass(),
                                   TControlScrollBox::StaticClass()};

// ---------------------------------------------------------------------------
// Construction

TEST(Containers, DirectInstancesAre320By240WithOrWithoutAnOwner) {
  Owned<TComponent> owner{Construct<TComponent>(nullptr)};
  for (TClass cls : ContainerClasses) {
    // The cast gives both list elements the same type; a bare nullptr beside a TComponent* would
    // not compile in this loop.
    for (TComponent* o : {static_cast<TComponent*>(nullptr), owner.get()}) {
      Owned<TControl> c{static_cast<TControl*>(CreateComponent(cls, o))};
      EXPECT_EQ(c->Width(), 320) << cls->Name;
      EXPECT_EQ(c->Height(), 240) << cls->Name;
      EXPECT_EQ(c->ComponentCount(), 0) << cls->Name;
      EXPECT_EQ(c->Owner(), o) << cls->Name;
    }
  }
}

TEST_F(DesignedBoxes, ADescendantWithoutLayoutRaisesUnlessItIsBeingDesigned) {
  Owned<TComponent> owner{Construct<TComponent>(nullptr)};
  for (const char* name : {"TNoLayoutBox", "TNoLayoutGroupBox", "TNoLayoutScrollBox"}) {
    try {
      Create(name, owner.get());
      ADD_FAILURE() << name << " was built without a stored layout";
    } catch (const EResNotFound& e) {
      // The message names the class that was asked for, not the base container it descends from.
      EXPECT_EQ(e.Message(), std::string("Resource for ") + name + " is not found.");
    }
    // The constructor raised after the owner had been passed in, so the half-built box must have
    // left the owner's list again.
    EXPECT_EQ(owner->ComponentCount(), 0) << "the failed " << name << " stayed with its owner";

    // Freed at the end of each pass, before the owner, so the next name again starts with an owner
    // that has no components.
    Owned<TControl> designed{static_cast<TControl*>(
        Create(name, owner.get(), [](TComponent& c) { c.SetDesignInstance(true); }))};
    EXPECT_EQ(designed->Width(), 320) << name;
    EXPECT_EQ(designed->Height(), 240) << name;
  }
}

TEST_F(DesignedBoxes, ADesignedBoxReadsItsLayoutThenRaisesOnCreate) {
  Owned<TComponentsBox> box{static_cast<TComponentsBox*>(Create("TComponentsBox"))};
  EXPECT_EQ(box->Width(), 240);
  EXPECT_EQ(box->Height(), 120);
  // The names come in the order of the layout, and the timer counts as a component although it is
  // no control.
  EXPECT_EQ(ComponentNames(box.get()), (std::vector<std::string>{"Button1", "Timer1", "Label1", "Table1"}));
  // The layout reader fills these fields by name. They are asserted because the lines below
  // dereference them.
  ASSERT_TRUE(box->Button1 && box->Timer1 && box->Label1 && box->Table1);
  EXPECT_EQ(box->Timer1->Interval(), 250u);
  EXPECT_EQ(box->Label1->Caption(), "Name");
  // OnCreate ran once, after every component of the layout existed.
  EXPECT_EQ(box->CreateCalls, 1);
  EXPECT_EQ(box->CreateSender, box.get());
  // Equals the full number of components, so the event can't have run while the layout was still
  // being read.
  EXPECT_EQ(box->ComponentsAtCreate, 4);
  EXPECT_TRUE(box->TableBoundAtCreate);
  EXPECT_TRUE(box->LabelParentedAtCreate);
}

TEST_F(DesignedBoxes, AnErrorInTheLayoutLeavesTheConstructorAndNothingStays) {
  ExceptionLog log;
  Owned<TComponent> owner{Construct<TComponent>(nullptr)};
  // Taken before the attempt, so windows that exist for other reasons don't disturb the
  // comparison.
  const int windows = WindowCount();
  try {
    Create("TBadLayoutBox", owner.get());
    ADD_FAILURE() << "a box was built from a layout it cannot read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Shade"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_EQ(WindowCount(), windows);
  // The streamed text is evaluated only when the check fails, and then there is an entry to index.
  EXPECT_TRUE(log.Entries.empty()) << log.Entries[0].Text;  // OnCreate did not run
}

// SetDesigning alone still reads the layout, as for a box placed on another module.
// SetDesignInstance marks the root itself: it stays empty at 320 by 240, and OnCreate is not
// raised.
TEST_F(DesignedBoxes, OnlyTheRootBeingDesignedSkipsItsLayout) {
  struct Case {
    const char* What;
    std::function<void(TComponent&)> Prepare;
    bool ReadsLayout;
  };
  const Case cases[] = {
      {"at run time", {}, true},
      {"placed on a module in the designer", [](TComponent& c) { c.SetDesigning(true); }, true},
      {"the root being designed", [](TComponent& c) { c.SetDesignInstance(true); }, false},
  };
  for (const Case& c : cases) {
    Owned<TComponentsBox> box{static_cast<TComponentsBox*>(Create("TComponentsBox", nullptr, c.Prepare))};
    EXPECT_EQ(box->ComponentCount(), c.ReadsLayout ? 4 : 0) << c.What;
    EXPECT_EQ(box->CreateCalls, c.ReadsLayout ? 1 : 0) << c.What;
    EXPECT_EQ(box->Width(), c.ReadsLayout ? 240 : 320) << c.What;
    EXPECT_EQ(box->Height(), c.ReadsLayout ? 120 : 240) << c.What;
  }
}

TEST_F(DesignedBoxes, EachClassReadsOnlyItsOwnLayout) {
  // TMyBox2 < TMyBox1 < TComponentsBox, each with a layout of its own.
  Owned<TComponentsBox> second{static_cast<TComponentsBox*>(Create("TMyBox2"))};
  EXPECT_EQ(ComponentNames(second.get()), (std::vector<std::string>{"Note"}));
  EXPECT_EQ(second->Width(), 200);
  // Red is what TMyBox1 shows below; seeing it here would mean the ancestor's layout had been
  // applied as well.
  EXPECT_NE(second->Color(), clRed);
  // The field is inherited from TComponentsBox, but no component of that name is in this layout,
  // so it stays null.
  EXPECT_EQ(second->Button1, nullptr);

  Owned<TComponentsBox> first{static_cast<TComponentsBox*>(Create("TMyBox1"))};
  EXPECT_EQ(ComponentNames(first.get()), (std::vector<std::string>{"Extra1"}));
  EXPECT_EQ(first->Width(), 150);
  EXPECT_EQ(first->Color(), clRed);
}

TEST_F(DesignedBoxes, TheGroupAndScrollContainersReadLayoutsAndRaiseOnCreateToo) {
  struct Case {
    const char* Name;
    int Width, Height;
    // The counter is reached by a cast to the concrete class, so each row brings its own function;
    // a lambda without captures converts to this pointer.
    int (*CreateCalls)(TWinControl*);
  };
  const Case cases[] = {
      {"TDesignedGroupBox", 160, 80, [](TWinControl* c) { return static_cast<TDesignedGroupBox*>(c)->CreateCalls; }},
      {"TDesignedScrollBox", 170, 85, [](TWinControl* c) { return static_cast<TDesignedScrollBox*>(c)->CreateCalls; }},
  };
  for (const Case& c : cases) {
    Owned<TWinControl> container{static_cast<TWinControl*>(Create(c.Name))};
    EXPECT_EQ(container->Width(), c.Width) << c.Name;
    EXPECT_EQ(container->Height(), c.Height) << c.Name;
    // Asserted because Controls(0) is read next.
    ASSERT_EQ(container->ControlCount(), 1) << c.Name;
    EXPECT_EQ(container->Controls(0)->Name(), "Inner") << c.Name;
    EXPECT_EQ(c.CreateCalls(container.get()), 1) << c.Name;
  }
}

// ---------------------------------------------------------------------------
// Events that raise, and OnDestroy

TEST_F(DesignedBoxes, AnOnCreateThatRaisesGoesToTheApplicationAndTheBoxIsStillBuilt) {
  ExceptionLog log;
  Owned<TBox> box{static_cast<TBox*>(Create("TRaisingCreateBox"))};
  ASSERT_TRUE(box);
  // The width from the layout is in place, so the failing event did not undo what had been read
  // before it.
  EXPECT_EQ(box->Width(), 111);
  ASSERT_EQ(log.Entries.size(), 1u);
  EXPECT_EQ(log.Entries[0].Sender, box.get());
  // The entry is the exception's class name, a colon and its message.
  EXPECT_EQ(log.Entries[0].Text, "EInvalidOperation: OnCreate failed");
}

TEST_F(DesignedBoxes, AnOnDestroyThatRaisesGoesToTheApplicationAndTheBoxIsStillFreed) {
  ExceptionLog log;
  TDestroyLog destroyed;
  Owned<TComponent> owner{Construct<TComponent>(nullptr)};
  auto* box = static_cast<TRaisingDestroyBox*>(Create("TRaisingDestroyBox", owner.get()));
  // Set after construction; the box writes to this log from its OnDestroy, so the log has to
  // outlive the Free below.
  box->DestroyLog = &destroyed;
  box->Free();
  EXPECT_EQ(destroyed.Calls, 1);
  EXPECT_EQ(owner->ComponentCount(), 0);
  ASSERT_EQ(log.Entries.size(), 1u);
  // The box is already freed, so its pointer serves only to compare addresses and must not be
  // followed.
  EXPECT_EQ(log.Entries[0].Sender, static_cast<TObject*>(box));
  EXPECT_EQ(log.Entries[0].Text, "EInvalidOperation: OnDestroy failed");
}

TEST_F(DesignedBoxes, OnDestroyRunsBeforeAnythingIsTornDown) {
  TDestroyLog destroyed;
  // Held by a plain pointer because the test frees the box itself; Owned would free it a second
  // time.
  auto* box = static_cast<TComponentsBox*>(Create("TComponentsBox"));
  box->DestroyLog = &destroyed;
  box->Free();
  EXPECT_EQ(destroyed.Calls, 1);
  // All four components are still owned and the label still has its parent when the event runs, so
  // a handler can use them.
  EXPECT_EQ(destroyed.ComponentCount, 4);
  EXPECT_TRUE(destroyed.LabelStillParented);
  EXPECT_TRUE(destroyed.BeingDestroyed);
}

// Receives OnDestroy as a method of an object. It keeps each sender, so a second call would show
// as a second element.
struct DestroyCounter : TObject {
  std::vector<TObject*> Senders;
  void Handle(TObject* sender) { Senders.push_back(sender); }
};

TEST(Containers, OnDestroyIsRaisedForAnyInstanceThatHasAHandler) {
  for (TClass cls : ContainerClasses) {
    // A new counter for each class, so its list must hold exactly the one sender of this pass.
    DestroyCounter counter;
    TComponent* c = CreateComponent(cls, nullptr);
    // Through the published property, as a stored layout would set it.
    SetMethodProp(c, GetPropInfo(cls, "OnDestroy"), MakeEvent<TNotifyEvent, &DestroyCounter::Handle>(&counter));
    c->Free();
    EXPECT_EQ(counter.Senders, std::vector<TObject*>{c}) << cls->Name;
  }
}

// ---------------------------------------------------------------------------
// Windows and parenting

TWinControl* NewContainer(TClass cls) { return static_cast<TWinControl*>(CreateComponent(cls, nullptr)); }

// Gives 0 for a window without a record, which includes one that has been destroyed.
HWND WindowParentOf(HWND window) {
  auto record = FindWindowRecord(window);
  return record ? record->Parent : HWND(0);
}

TEST(Containers, AParentlessContainerHangsItsWindowUnderTheApplication) {
  Owned<TForm> host{Construct<TForm>(nullptr)};
  for (TClass cls : ContainerClasses) {
    Owned<TWinControl> loose{NewContainer(cls)};
    // Handle() makes the window on demand, so the parent is chosen at this call and not in the
    // constructor.
    EXPECT_EQ(WindowParentOf(loose->Handle()), Application->Handle()) << cls->Name;

    Owned<TWinControl> placed{NewContainer(cls)};
    // The parent is set before the first Handle(), so the window is made under the form straight
    // away.
    placed->SetParent(host.get());
    EXPECT_EQ(WindowParentOf(placed->Handle()), host->Handle()) << cls->Name;
  }
}

TEST(Containers, ParentingDropsOnlyAWindowMadeWhileParentless) {
  Owned<TForm> first{Construct<TForm>(nullptr)};
  Owned<TForm> second{Construct<TForm>(nullptr)};
  // Both forms get their windows up front, so the window counts taken below are not changed by a
  // form making its own.
  first->HandleNeeded();
  second->HandleNeeded();
  for (TClass cls : ContainerClasses) {
    // A window made while parentless goes, and a fresh one comes under the parent.
    Owned<TWinControl> c{NewContainer(cls)};
    const HWND loose = c->Handle();
    c->SetParent(first.get());
    EXPECT_FALSE(FindWindowRecord(loose)) << cls->Name;
    // Setting the parent drops the old window but makes no new one; the next Handle() call does
    // that.
    EXPECT_FALSE(c->HandleAllocated()) << cls->Name;
    EXPECT_EQ(WindowParentOf(c->Handle()), first->Handle()) << cls->Name;

    // A window made under a parent follows the container to its next one.
    const HWND placed = c->Handle();
    c->SetParent(second.get());
    // The same handle as before shows that the window was moved and not made anew.
    EXPECT_EQ(c->Handle(), placed) << cls->Name;
    EXPECT_EQ(WindowParentOf(placed), second->Handle()) << cls->Name;

    // Without a window there is nothing to drop, and none is made.
    Owned<TWinControl> windowless{NewContainer(cls)};
    const int windows = WindowCount();
    windowless->SetParent(first.get());
    EXPECT_EQ(WindowCount(), windows) << cls->Name;
    EXPECT_FALSE(windowless->HandleAllocated()) << cls->Name;

    // The test looks at the current parent only: no parent again still drops it.
    Owned<TWinControl> again{NewContainer(cls)};
    const HWND own = again->Handle();
    again->SetParent(nullptr);
    EXPECT_FALSE(FindWindowRecord(own)) << cls->Name;
  }
}

}  // namespace
