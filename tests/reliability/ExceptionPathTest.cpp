// What a failure leaves behind: a designer routine that raises inside a
// registration, a reader cut short in the middle of a layout, an OnCreate
// handler that raises while an enclosing layout is read. Each must leave the
// registry's lock free, no component half-built or owned, and the reader
// ready for the next layout. Leaks show under LeakSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "Boxes.h"
#include "DesignIntf.h"
#include "Forms.h"
#include "ObjectText.h"
#include "Qzreg.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Windows.h"

// ---------------------------------------------------------------------------
// Containers of this program, with the layouts stored beside this file

// Its OnCreate handler raises.
class TRaisingInnerBox : public TBox {
  DECLARE_CLASS(TRaisingInnerBox, TBox)
 public:
  TLabel* Note = nullptr;
  void InnerCreate(TObject*) { throw EInvalidOperation("inner OnCreate failed"); }
};

struct TRaisingInnerBox::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TRaisingInnerBox::Note>("Note", &TLabel::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TRaisingInnerBox::InnerCreate>("InnerCreate", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TRaisingInnerBox, "ExceptionPathTest")

// Its layout holds a TRaisingInnerBox, then a button.
class THostBox : public TBox {
  DECLARE_CLASS(THostBox, TBox)
 public:
  TRaisingInnerBox* Inner = nullptr;
  TButton* After = nullptr;
};

struct THostBox::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&THostBox::Inner>("Inner", &TRaisingInnerBox::ClassRecord),
      PublishedField<&THostBox::After>("After", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(THostBox, "ExceptionPathTest")

namespace {

// What reaches the application's exception handler while it lives.
class ExceptionLog : public TObject {
 public:
  struct Entry {
    TObject* Sender;
    std::string Text;
  };
  std::vector<Entry> Entries;

  ExceptionLog() { Application->OnException = MakeEvent<TExceptionEvent, &ExceptionLog::Record>(this); }
  ~ExceptionLog() override { Application->OnException = {}; }
  void Record(TObject* sender, Exception& e) {
    Entries.push_back({sender, std::string(e.ClassName()) + ": " + e.Message()});
  }
};

std::vector<TClass> RegisteredClasses() {
  std::vector<TClass> classes;
  for (int i = 0; i < GetCustomContainerClassListCount(); ++i) classes.push_back(GetCustomContainerClass(i));
  return classes;
}

// The registry as another thread finds it; a lock still held would keep
// that thread waiting, which fails here instead of hanging the run.
std::vector<TClass> RegisteredClassesFromAnotherThread() {
  std::future<std::vector<TClass>> seen = std::async(std::launch::async, RegisteredClasses);
  if (seen.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the registry's lock is still held";
    std::abort();  // the waiting thread cannot be joined
  }
  return seen.get();
}

// ---------------------------------------------------------------------------
// The designer routine raises

TRegisterCustomContainerProc RealDesignerRoutine = nullptr;
void RaisingDesignerRoutine(TClass) { throw EInvalidOperation("the designer failed"); }

// The runtime package loaded through the loader, so that its units install
// the registry and the designer routine.
class DesignerRoutine : public ::testing::Test {
 protected:
  void SetUp() override { runtime_ = LoadPackage(KALBRIN_RUNTIME_PACKAGE); }
  void TearDown() override {
    ForgetModuleAnnouncements(runtime_);
    UnloadPackage(runtime_);
  }

 private:
  HMODULE runtime_ = 0;
};

TEST_F(DesignerRoutine, WhatItRaisesLeavesTheRegistryUnlockedAndUnchanged) {
  struct Case {
    const char* What;
    TRegisterCustomContainerProc Routine;  // null: the package's own
    TClass Registered;
  };
  const Case cases[] = {
      {"a routine that raises", &RaisingDesignerRoutine, TRaisingInnerBox::StaticClass()},
      {"the package's routine refusing a class of no base container", nullptr, TButton::StaticClass()},
  };
  RealDesignerRoutine = RegisterCustomContainerProc;
  ASSERT_NE(RealDesignerRoutine, nullptr);
  for (const Case& c : cases) {
    const std::vector<TClass> before = RegisteredClasses();
    RegisterCustomContainerProc = c.Routine ? c.Routine : RealDesignerRoutine;
    EXPECT_THROW(RegisterCustomContainer(c.Registered), Exception) << c.What;
    RegisterCustomContainerProc = RealDesignerRoutine;
    EXPECT_EQ(RegisteredClassesFromAnotherThread(), before) << c.What;
    // And the next registration goes through.
    RegisterCustomContainer(TRaisingInnerBox::StaticClass());
    EXPECT_EQ(GetCustomContainerClassListCount(), int(before.size()) + 1) << c.What;
    UnRegisterCustomContainer(TRaisingInnerBox::StaticClass());
  }
}

// ---------------------------------------------------------------------------
// The reader is cut short

constexpr const char* NestedLayout = R"(object Outer: TBox
  Width = 300
  object Button1: TButton
    Caption = 'First'
  end
  object Panel1: TPanel
    Caption = 'Panel'
    object Label1: TLabel
      Caption = 'Nested'
    end
    object Edit1: TEdit
      Text = 'typed'
    end
  end
  object Timer1: TTimer
    Interval = 250
  end
end
)";

TEST(CutLayout, ReadingItAnywhereShortLeavesTheRootAsItWas) {
  const std::string whole = ObjectTextToBinary(NestedLayout);
  const int windows = WindowCount();
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    Owned<TBox> root(Construct<TBox>(nullptr));
    TMemoryStream stream;
    stream.WriteBuffer(whole.data(), std::int64_t(cut));
    stream.SetPosition(0);
    EXPECT_THROW(stream.ReadComponent(root.get()), Exception) << "cut at " << cut;
    EXPECT_EQ(root->ComponentCount(), 0) << "cut at " << cut;
    EXPECT_EQ(root->ControlCount(), 0) << "cut at " << cut;
    EXPECT_FALSE(root->ComponentState().Contains(csLoading)) << "cut at " << cut;
    EXPECT_FALSE(root->ComponentState().Contains(csReading)) << "cut at " << cut;
    if (HasFailure()) break;  // one cut tells the fault
  }
  EXPECT_EQ(WindowCount(), windows);

  // The whole layout still reads, and its components are told they are loaded.
  Owned<TBox> root(Construct<TBox>(nullptr));
  TMemoryStream stream;
  stream.WriteBuffer(whole.data(), std::int64_t(whole.size()));
  stream.SetPosition(0);
  stream.ReadComponent(root.get());
  ASSERT_EQ(root->ComponentCount(), 5);  // the nested ones are the root's too
  EXPECT_EQ(root->Width(), 300);
  for (int i = 0; i < root->ComponentCount(); ++i)
    EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csLoading)) << root->Components(i)->Name();
}

// An entry marked inherited finds a control read earlier and moves it under a
// later panel; when the layout then fails, freeing the panel frees the moved
// control with it, and nothing may free it a second time.
TEST(CutLayout, AControlMovedUnderALaterPanelIsFreedOnce) {
  const std::string bytes = ObjectTextToBinary(R"(object Outer: TBox
  object Button1: TButton
  end
  object Panel1: TPanel
    inherited Button1: TButton
    end
    object Broken: TNoSuchClass
    end
  end
end
)");
  const int windows = WindowCount();
  Owned<TBox> root(Construct<TBox>(nullptr));
  TStringStream stream(bytes);
  EXPECT_THROW(stream.ReadComponent(root.get()), EClassNotFound);
  EXPECT_EQ(root->ComponentCount(), 0);
  EXPECT_EQ(root->ControlCount(), 0);
  EXPECT_EQ(WindowCount(), windows);
}

// The same, with the moved control's own entry still being read when the
// panel goes: the entry must not touch it afterwards.
TEST(CutLayout, AControlFreedWhileItsEntryIsReadIsLeftAlone) {
  const std::string bytes = ObjectTextToBinary(R"(object Outer: TBox
  object Label1: TLabel
  end
  inherited Label1: TLabel
    object Panel1: TPanel
      inherited Label1: TLabel
        NoSuchProperty = 1
      end
    end
  end
end
)");
  Owned<TBox> root(Construct<TBox>(nullptr));
  TStringStream stream(bytes);
  EXPECT_THROW(stream.ReadComponent(root.get()), EReadError);
  EXPECT_EQ(root->ComponentCount(), 0);
  EXPECT_EQ(root->ControlCount(), 0);
}

// ---------------------------------------------------------------------------
// An OnCreate raises inside an enclosing layout

TEST(NestedContainer, ItsRaisingOnCreateGoesToTheApplicationAndTheEnclosingLayoutReadsOn) {
  ExceptionLog log;
  Owned<TComponent> owner(Construct<TComponent>(nullptr));
  auto* host = static_cast<THostBox*>(CreateComponent(THostBox::StaticClass(), owner.get()));
  EXPECT_EQ(host->Owner(), owner.get());
  EXPECT_EQ(host->Width(), 200);
  ASSERT_NE(host->Inner, nullptr);
  ASSERT_NE(host->After, nullptr);  // read after the inner box raised
  EXPECT_EQ(host->Inner->Left(), 10);
  EXPECT_EQ(host->Inner->Width(), 90);  // its own layout was read before OnCreate
  ASSERT_NE(host->Inner->Note, nullptr);
  EXPECT_EQ(host->Inner->Note->Caption(), "Inner note");
  ASSERT_EQ(log.Entries.size(), 1u);
  EXPECT_EQ(log.Entries[0].Sender, host->Inner);
  EXPECT_EQ(log.Entries[0].Text, "EInvalidOperation: inner OnCreate failed");
}

}  // namespace
