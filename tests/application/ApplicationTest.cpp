// The application object over the input queue: CreateForm, Run until the
// main form closes or Terminate, exceptions from handlers shown in a message
// box, the message boxes' keys, and the file dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "Messages.h"
#include "ObjectText.h"
#include "StdCtrls.h"

namespace {

class TMainForm : public TForm {
  DECLARE_CLASS(TMainForm, TForm)
 public:
  TButton* CountButton = nullptr;
  TButton* FailButton = nullptr;
  TButton* QuitButton = nullptr;
  void FormCreate(TObject*);
  void FormDestroy(TObject*) { ++Destroyed; }
  void CountButtonClick(TObject*) { ++Clicks; }
  void FailButtonClick(TObject*) { throw EInvalidOperation("The count is lost"); }
  void QuitButtonClick(TObject*) { Application->Terminate(); }

  // Static, because Run frees the form before the tests read these values.
  static inline int Clicks = 0, Destroyed = 0;
  static inline bool ReferenceSetAtCreate = false;
};

// Has no stored layout, so constructing it through CreateForm raises EResNotFound.
class TNoLayoutForm : public TForm {
  DECLARE_CLASS(TNoLayoutForm, TForm)
};

// The reference that the tests hand to CreateForm. SetUp sets it back to null, since the form of
// an earlier test has been freed by then.
TMainForm* MainForm = nullptr;

// OnCreate is raised while CreateForm is still building the form, so this comparison tells whether
// the reference was assigned before construction ended.
void TMainForm::FormCreate(TObject*) { ReferenceSetAtCreate = MainForm == this; }

}  // namespace

// The stored layout refers to components and handlers by these strings, and the tests post clicks
// under the same button names, so a name has to change in every one of these places together.
struct TMainForm::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TMainForm::CountButton>("CountButton", &TButton::ClassRecord),
      PublishedField<&TMainForm::FailButton>("FailButton", &TButton::ClassRecord),
      PublishedField<&TMainForm::QuitButton>("QuitButton", &TButton::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TMainForm::FormCreate>("FormCreate", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMainForm::FormDestroy>("FormDestroy", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMainForm::CountButtonClick>("CountButtonClick", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMainForm::FailButtonClick>("FailButtonClick", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMainForm::QuitButtonClick>("QuitButtonClick", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TMainForm, "ApplicationTest")
DEFINE_PLAIN_CLASS(TNoLayoutForm, "ApplicationTest")

namespace {

// What each modal form showed: its caption and its message label's text.
struct TShownBox {
  std::string Caption, Message;
};
// Holds the forms in the order they opened. A file dialog is therefore entry 0, and a box it
// raises while open comes after it.
std::vector<TShownBox> ShownBoxes;

// Records first and runs the loop second: RunModalLoop comes back only when the form has closed,
// so recording afterwards would put an inner box ahead of the form that opened it. A form without
// a Message label is recorded with empty text.
void RecordingModalLoop(TCustomForm* form) {
  auto* message = DynCast<TLabel>(form->FindComponent("Message"));
  ShownBoxes.push_back({form->Caption(), message ? message->Caption() : ""});
  RunModalLoop(form);
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object outlives each test, so the loop found here is kept for TearDown to
    // put back.
    previousLoop_ = std::exchange(Application->ModalLoop, &RecordingModalLoop);
    ShownBoxes.clear();
    // Static counts would otherwise carry over from the previous test in the same process.
    TMainForm::Clicks = TMainForm::Destroyed = 0;
    TMainForm::ReferenceSetAtCreate = false;
    MainForm = nullptr;
    Application->Initialize();
  }
  void TearDown() override {
    // Some tests end with events still queued, and the next test's Run or dialog would take them
    // as its own input.
    InputQueue().Clear();
    // Frees the forms of tests that never call Run; after a Run there are none left.
    Application->DestroyComponents();
    Application->ModalLoop = previousLoop_;
  }

 private:
  TModalLoopProc previousLoop_ = nullptr;
};

TEST_F(ApplicationTest, CreateFormSetsTheReferenceFirstAndTheFirstFormIsTheMainForm) {
  Application->CreateForm(TMainForm::StaticClass(), MainForm);
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TMainForm::ReferenceSetAtCreate);
  EXPECT_EQ(Application->MainForm(), MainForm);
  EXPECT_EQ(MainForm->Owner(), Application);
  // Creating the form does not show it; that is left to Run.
  EXPECT_FALSE(MainForm->Visible());

  TForm* second = nullptr;
  Application->CreateForm(TForm::StaticClass(), second);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Application->MainForm(), MainForm);
}

TEST_F(ApplicationTest, AFormThatFailsToConstructLeavesItsReferenceNull) {
  // Starts as a non-null value, so the null found afterwards must have been written by CreateForm
  // and cannot be left over from the start.
  TNoLayoutForm* form = reinterpret_cast<TNoLayoutForm*>(1);
  EXPECT_THROW(Application->CreateForm(TNoLayoutForm::StaticClass(), form), EResNotFound);
  EXPECT_EQ(form, nullptr);
  // The failed form must neither become the main form nor stay among the components the
  // application owns.
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, CreateFormRefusesAReferenceOfAnotherClass) {
  TMainForm* form = nullptr;
  // TNoLayoutForm does not descend from TMainForm, so the reference could not hold it. The
  // exception type also shows that the classes are compared before construction: building this
  // form would raise EResNotFound instead.
  EXPECT_THROW(Application->CreateForm(TNoLayoutForm::StaticClass(), form), EInvalidCast);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, RunShowsTheMainFormRunsItsHandlersAndEndsWhenItClosesThenFreesTheForms) {
  Application->CreateForm(TMainForm::StaticClass(), MainForm);
  // All input is queued before Run, which takes it in order: two clicks make Clicks 2, the close
  // box ends the loop, and the fourth event stays behind as the single one counted at the end.
  InputQueue().PostClick("CountButton");
  InputQueue().PostClick("CountButton");
  InputQueue().PostCloseBox();
  InputQueue().PostClick("CountButton");  // never taken: Run has ended
  Application->Run();
  EXPECT_EQ(TMainForm::Clicks, 2);
  // OnDestroy has already been raised here, before TearDown, so it was Run that freed the form.
  EXPECT_EQ(TMainForm::Destroyed, 1);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(InputQueue().Count(), 1);
}

TEST_F(ApplicationTest, TerminateEndsRunWhileTheMainFormStillShows) {
  Application->CreateForm(TMainForm::StaticClass(), MainForm);
  InputQueue().PostClick("CountButton");
  // This click's handler calls Terminate. The click queued behind it is not handled, which is why
  // Clicks is 1 and not 2.
  InputQueue().PostClick("QuitButton");
  InputQueue().PostClick("CountButton");
  Application->Run();
  EXPECT_EQ(TMainForm::Clicks, 1);
  EXPECT_EQ(TMainForm::Destroyed, 1);
  EXPECT_FALSE(Application->Terminated()) << "a later Run would end at once";
}

TEST_F(ApplicationTest, AnExceptionFromAHandlerShowsItsMessageInABoxAndTheProgramGoesOn) {
  Application->SetTitle("Counter");
  Application->CreateForm(TMainForm::StaticClass(), MainForm);
  // The handler throws inside Run. The box that reports it runs a modal loop of its own, which
  // takes the Return key, and the next click reaches the main form again.
  InputQueue().PostClick("FailButton");
  InputQueue().PostKey(VK_RETURN);  // the box's OK
  InputQueue().PostClick("CountButton");
  InputQueue().PostCloseBox();
  Application->Run();
  ASSERT_EQ(ShownBoxes.size(), 1u);
  EXPECT_EQ(ShownBoxes[0].Caption, "Counter");
  // The exception was thrown without a full stop; the box adds one.
  EXPECT_EQ(ShownBoxes[0].Message, "The count is lost.");
  EXPECT_EQ(TMainForm::Clicks, 1);
}

TEST_F(ApplicationTest, RunWithoutAMainFormReturnsAtOnce) {
  Application->Run();
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, InitializeRunsTheInitProcAndNamesTheApplicationAfterTheProgram) {
  // A static local can be used in the lambda without a capture.
  static int started = 0;
  // SetUp has already called Initialize once and other tests set titles, so the title is emptied
  // before the second call.
  Application->SetTitle("");
  Application->InitProc = [] { ++started; };
  Application->Initialize();
  // Left in place, it would run again in the SetUp of each later test.
  Application->InitProc = nullptr;
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Application->Title(), program_invocation_short_name);
}

// The keys and buttons of the message boxes.
struct TBoxCase {
  TMsgDlgButtons Buttons;
  TInputEvent Answer;
  int Result;
};

TInputEvent Key(Word key) {
  TInputEvent e;
  e.Kind = TInputKind::Key;
  e.Key = key;
  return e;
}
// Kind stays at its default, so this helper depends on a new TInputEvent being a click.
TInputEvent Click(const char* button) {
  TInputEvent e;
  e.Control = button;
  return e;
}

TEST_F(ApplicationTest, MessageDlgAnswersWithTheButtonPressed) {
  // Return presses the first button of each set here. Escape gives Cancel where there is such a
  // button, otherwise No, otherwise OK. With Abort, Retry and Ignore it gives mrCancel, although
  // the box has no Cancel button.
  const TBoxCase cases[] = {
      {mbYesNoCancel, Key(VK_RETURN), mrYes},
      {mbYesNoCancel, Key(VK_ESCAPE), mrCancel},
      {TMsgDlgButtons{mbYes, mbNo}, Key(VK_ESCAPE), mrNo},
      {mbOKCancel, Key(VK_RETURN), mrOk},
      {TMsgDlgButtons{mbOK}, Key(VK_ESCAPE), mrOk},
      {mbAbortRetryIgnore, Key(VK_RETURN), mrAbort},
      {mbAbortRetryIgnore, Key(VK_ESCAPE), mrCancel},
      {mbAbortRetryIgnore, Click("Retry"), mrRetry},
      {mbYesNoCancel, Click("No"), mrNo},
  };
  for (const TBoxCase& c : cases) {
    // Posted before the call, because MessageDlg does not return until the box has been answered.
    InputQueue().Post(c.Answer);
    EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, c.Buttons), c.Result) << c.Answer.Describe();
  }
  // The caption follows from the message type, mtConfirmation, whereas ShowMessage uses the
  // application's title.
  EXPECT_EQ(ShownBoxes.back().Caption, "Confirm");
  EXPECT_EQ(ShownBoxes.back().Message, "Go on?");
}

TEST_F(ApplicationTest, ShowMessageIsAnOKBoxTitledWithTheApplication) {
  Application->SetTitle("Counter");
  InputQueue().PostKey(VK_RETURN);
  ShowMessage("Counted");
  ASSERT_EQ(ShownBoxes.size(), 1u);
  EXPECT_EQ(ShownBoxes[0].Caption, "Counter");
  EXPECT_EQ(ShownBoxes[0].Message, "Counted");
}

TEST(MessageDialog, ButtonsSitInARowWithinTheBoxAndALongMessageWidensIt) {
  // CreateMessageDialog only builds the form, so positions can be measured without a modal loop or
  // queued input.
  Owned<TForm> narrow(CreateMessageDialog("Go on?", mtConfirmation, mbYesNoCancel));
  Owned<TForm> wide(CreateMessageDialog(std::string(200, 'W'), mtWarning, {mbOK}));
  EXPECT_EQ(wide->Caption(), "Warning");
  EXPECT_GT(wide->ClientWidth(), narrow->ClientWidth());
  for (TForm* box : {narrow.get(), wide.get()}) {
    std::vector<TButton*> buttons;
    for (int i = 0; i < box->ControlCount(); ++i)
      if (auto* b = DynCast<TButton>(box->Controls(i))) buttons.push_back(b);
    // With no buttons found, the loop below would check nothing and still pass.
    ASSERT_FALSE(buttons.empty());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_GE(buttons[i]->Left(), 0);
      EXPECT_LE(buttons[i]->Left() + buttons[i]->Width(), box->ClientWidth());
      EXPECT_LE(buttons[i]->Top() + buttons[i]->Height(), box->ClientHeight());
      // The comparison is strict, so neighbours need a gap: a button at 10 that is 75 wide ends at
      // 85, and the next must start at 86 or later.
      if (i > 0) {
        EXPECT_GT(buttons[i]->Left(), buttons[i - 1]->Left() + buttons[i - 1]->Width());
      }
    }
  }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// What the file dialog's list showed, each time it ran.
std::vector<std::vector<std::string>> ShownFileLists;

// The list is read before the loop takes any input, so it shows the folder the dialog opened on
// and not one entered later. Forms without a FileList, such as the overwrite question, add nothing
// here but are still recorded in ShownBoxes, so the indexes of the two vectors can differ.
void RecordingFileLoop(TCustomForm* form) {
  if (auto* list = DynCast<TListBox>(form->FindComponent("FileList"))) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Items()->Count(); ++i) items.push_back(list->Items()->Strings(i));
    ShownFileLists.push_back(items);
  }
  RecordingModalLoop(form);
}

// The file dialogs over a folder of their own: a.txt, b.log and sub/.
class FileDialogTest : public ApplicationTest {
 protected:
  void SetUp() override {
    // Has to come first: it saves the previous loop and installs its own, which the next line then
    // replaces. The other way round, the recording loop would be saved as the previous one and
    // stay installed after the test.
    ApplicationTest::SetUp();
    Application->ModalLoop = &RecordingFileLoop;
    ShownFileLists.clear();
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "kalbrin-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Made before the files, since ofstream does not create the folder that sub/c.txt needs.
    fs::create_directory(dir_ / "sub");
    for (const char* name : {"a.txt", "b.log", "sub/c.txt"}) std::ofstream(dir_ / name) << "x";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ApplicationTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(FileDialogTest, OpenListsTheFoldersAndTheFilteredFilesGoesIntoAFolderAndAddsTheDefaultExtension) {
  Owned<TOpenDialog> dialog(Construct<TOpenDialog>(nullptr));
  dialog->SetInitialDir(dir_.string());
  dialog->SetFilter("Text files|*.txt|All files|*");
  dialog->SetDefaultExt("txt");
  // The text sub names a folder, so the first Enter goes into it and the dialog stays open. The
  // text new has no extension, so the second Enter yields sub/new.txt, a file that does not exist
  // and need not, as ofFileMustExist is not set.
  InputQueue().PostScript("text sub\nkey Enter\ntext new\nkey Enter\n");
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), (dir_ / "sub" / "new.txt").string());
  ASSERT_EQ(ShownFileLists.size(), 1u);
  // Folders are listed whatever the filter, while b.log is held back by *.txt.
  EXPECT_EQ(ShownFileLists[0], (std::vector<std::string>{"..", "sub/", "a.txt"}));
  EXPECT_EQ(ShownBoxes[0].Caption, "Open");

  // All files, by the second filter.
  dialog->SetFilterIndex(2);
  // The first run left its accepted name here. Once it is cleared, the empty name expected after
  // Escape shows that a cancelled run sets nothing.
  dialog->SetFileName("");
  InputQueue().PostKey(VK_ESCAPE);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(ShownFileLists[1], (std::vector<std::string>{"..", "sub/", "a.txt", "b.log"}));
  EXPECT_EQ(dialog->FileName(), "");
}

TEST_F(FileDialogTest, AFileThatMustExistAndDoesNotKeepsTheDialogOpen) {
  Owned<TOpenDialog> dialog(Construct<TOpenDialog>(nullptr));
  dialog->SetInitialDir(dir_.string());
  dialog->SetOptions(TOpenOptions{ofFileMustExist});
  // The first Enter submits the name and raises the warning, the second closes the warning, and
  // Escape cancels the dialog, which is still open. That makes two recorded forms.
  InputQueue().PostScript("text missing.txt\nkey Enter\nkey Enter\nkey Escape\n");
  EXPECT_FALSE(dialog->Execute());
  ASSERT_EQ(ShownBoxes.size(), 2u);
  EXPECT_EQ(ShownBoxes[1].Caption, "Warning");
  EXPECT_EQ(ShownBoxes[1].Message, "missing.txt\nFile not found.");
  EXPECT_EQ(dialog->FileName(), "");
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAFileThatExists) {
  Owned<TSaveDialog> dialog(Construct<TSaveDialog>(nullptr));
  dialog->SetInitialDir(dir_.string());
  dialog->SetOptions(TOpenOptions{ofOverwritePrompt});
  // No: the dialog stays; Yes: the file is taken.
  InputQueue().PostScript("text a.txt\nkey Enter\nclick No\nkey Enter\nclick Yes\n");
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), (dir_ / "a.txt").string());
  // The dialog itself and the question twice: after No the name is still entered, so another Enter
  // asks again.
  ASSERT_EQ(ShownBoxes.size(), 3u);
  EXPECT_EQ(ShownBoxes[0].Caption, "Save As");
  EXPECT_EQ(ShownBoxes[1].Message, "a.txt already exists.\nDo you want to replace it?");
}

TEST(FileDialogLayout, ThePropertiesAreWrittenInThePlatformsOrderAndDefaultsAreNot) {
  Owned<TComponent> owner(Construct<TComponent>(nullptr));
  auto* dialog = Construct<TSaveDialog>(owner.get());
  dialog->SetName("SaveDialog1");
  TMemoryStream stream;
  stream.WriteComponent(dialog);
  const std::string plain = ObjectBinaryToText(
      std::string_view(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size())));
  EXPECT_EQ(plain, "object SaveDialog1: TSaveDialog\nend\n");

  // These calls run in a different order from the expected text, which shows that the written
  // order does not depend on them.
  dialog->SetFilter("Text|*.txt");
  dialog->SetTitle("Keep");
  dialog->SetDefaultExt("txt");
  dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofEnableSizing});
  dialog->SetFilterIndex(2);
  TMemoryStream changed;
  changed.WriteComponent(dialog);
  EXPECT_EQ(ObjectBinaryToText(
                std::string_view(static_cast<const char*>(changed.Memory()), std::size_t(changed.Size()))),
            "object SaveDialog1: TSaveDialog\n  DefaultExt = 'txt'\n  Filter = 'Text|*.txt'\n  FilterIndex = 2\n"
            "  Options = [ofOverwritePrompt, ofEnableSizing]\n  Title = 'Keep'\nend\n");
}

}  // namespace
