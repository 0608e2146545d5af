/*
 * Checks the Pascal unit that TQzModuleCreator generates for a chosen base class, and the answers
 * it gives the IDE about the new module. The fixture puts a dialog in the global QzWDialog and a
 * fake IDE in place of the real one; each test sets the mode, the typed name and the IDE's
 * proposals, and then builds a creator from them. The generated text is compared whole with an
 * expected unit put together by Head and Crlf, or cut up by Lines and sorted by TemplateOf. The
 * remaining tests cover reference counts and the exceptions raised when the IDE services or the
 * chosen class are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Qzreg.h"
#include "Qzwdlg.h"
#include "Qzwiz.h"
#include "Qzwizres.h"
#include "Support.h"

namespace {

// Expected texts are written here with bare line feeds, while the generated source ends its lines
// with CR LF. The input must hold no CR of its own, or that line would end in CR CR LF.
std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Text after the last CR LF is dropped, so a source that ends with a line break gives no empty
// last line.
std::vector<std::string> Lines(const std::string& source) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = source.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(source.substr(start, end - start));
  return lines;
}

// Which template a generated unit came from.
std::string TemplateOf(const std::vector<std::string>& lines) {
  // Index 20 is the first line after the shared head of twenty. Only the form template declares a
  // variable there; the others go on with "procedure Register;". The size check keeps a short
  // source from being indexed past its end.
  if (lines.size() > 20 && lines[20] == "var") return "Form";
  for (const std::string& line : lines)
    if (line == "  QzReg;") return "ContainerReg";
  return "Container";
}

// The first twenty lines, which all templates share, filled in.
std::string Head(const std::string& unit, const std::string& addUnit, const std::string& cls,
                 const std::string& ancestor) {
  // addUnit goes in directly before the semicolon, so it must bring its own separator, as ",
  // Boxes" does. The line feeds are bare, so the result has to go through Crlf before it is
  // compared.
  return "unit " + unit + ";\n\ninterface\n\nuses\n  Windows, Messages, SysUtils, Classes, Graphics, Controls,\n" +
         "  Forms, Dialogs" + addUnit + ";\n\ntype\n  " + cls + " = class(" + ancestor + ")\n" +
         "  private\n    { Private declarations }\n  protected\n    { Protected declarations }\n" +
         "  public\n    { Public declarations }\n  published\n    { Published declarations }\n  end;\n\n";
}

// A dialog in QzWDialog, as the wizard leaves it while the IDE asks the
// creator, and a stand-in for the IDE's module services.
class CreatorTest : public ::testing::Test {
 protected:
  // The global only borrows the dialog, which the fixture owns. TearDown clears it before the
  // members are destroyed, so it never points at a dead dialog.
  void SetUp() override { QzWDialog = dialog.get(); }
  void TearDown() override { QzWDialog = nullptr; }

  // The dialog is set before the creator is built, so the creator finds the mode and the name in
  // place from its constructor on. The default "T" is too short to count as a typed name, which
  // leaves the IDE's proposal standing.
  IPtr<TQzModuleCreator> Creator(const std::string& chosen, int mode = 0, const std::string& typed = "T") {
    dialog->Qzradio->SetItemIndex(mode);
    dialog->QzeditClassName->SetText(typed);
    return IPtr<TQzModuleCreator>(new TQzModuleCreator(chosen));
  }
  std::string Source(const std::string& chosen, int mode = 0, const std::string& typed = "T") {
    return Creator(chosen, mode, typed)->NewImplSource("", "", "")->GetSource();
  }

  // Declared before the dialog, so the fake IDE is there when the dialog is made and is destroyed
  // after it.
  TFakeIDEInstalled ide;
  Owned<TQzWDialog> dialog{Construct<TQzWDialog>(Application)};
};

// The lengths count bytes, with two for each line break. Any edit to a stored template changes
// them and has to be repeated here.
TEST_F(CreatorTest, TemplatesAreTheStoredStrings) {
  struct Case {
    const TResStringRec* string;
    std::uint32_t identifier;
    std::size_t length;
  };
  const Case cases[] = {
      {&sQzSourceContainerReg, 65520, 499},
      {&sQzSourceForm, 65521, 430},
      {&sQzSourceContainer, 65522, 506},
  };
  for (const Case& c : cases) {
    const std::string text = LoadResString(c.string);
    EXPECT_EQ(c.string->Identifier, c.identifier);
    // The same text is fetched by its record and by its number from the design package, which ties
    // the identifier to the string.
    EXPECT_EQ(text, LoadString(DesignPackage(), c.identifier)) << c.identifier;
    EXPECT_EQ(text.size(), c.length) << c.identifier;
    EXPECT_TRUE(text.starts_with("unit %UnitIdent%;\r\n")) << c.identifier;
    EXPECT_TRUE(text.ends_with("\r\n\r\nend.\r\n")) << c.identifier;
    EXPECT_EQ(text.find('\t'), std::string::npos) << c.identifier;
    EXPECT_EQ(text.find(" \r\n"), std::string::npos) << c.identifier;
    // Both directions are checked: each LF needs a CR before it and each CR an LF after it. The
    // index tests come first so that neither end of the text is overrun.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << c.identifier << " at " << i;
      }
      if (text[i] == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << c.identifier << " at " << i;
      }
    }
  }
}

// The typed name is "T", so the class takes the proposed name TBox1. The form and ancestor names
// are the class names without their first letter: TBox1 gives Box1 and TBox gives Box.
TEST_F(CreatorTest, WorkedExampleGivesTheseExactBytes) {
  IPtr<TQzModuleCreator> creator = Creator("TBox");
  const std::string expected = Crlf(R"(unit Unit2;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls,
  Forms, Dialogs, Boxes;

type
  TBox1 = class(TBox)
  private
    { Private declarations }
  protected
    { Protected declarations }
  public
    { Public declarations }
  published
    { Published declarations }
  end;

procedure Register;

implementation

{$R *.DFM}

procedure Register;
begin
  RegisterComponents('Composites', [TBox1]);
end;

end.
)");
  EXPECT_EQ(creator->NewImplSource("", "", "")->GetSource(), expected);
  EXPECT_EQ(creator->GetFormName(), "Box1");
  EXPECT_EQ(creator->GetImplFileName(), "Unit2.pas");
  EXPECT_EQ(creator->GetAncestorName(), "Box");
  // One entry only: the IDE is asked for names a single time, although the source, the form name
  // and the file name have all been read by now.
  EXPECT_EQ(ide->prefixes, std::vector<std::string>{"TBox"});
}

// The proposals are set before each call to Source, which builds a new creator. In the first half
// the typed TMyBox wins over the proposed TForm1 and also names the variable, MyBox.
TEST_F(CreatorTest, FormAndRegistrationTemplatesFillIn) {
  ide->proposedUnit = "Unit3";
  ide->proposedClass = "TForm1";
  ide->proposedFile = "Unit3.pas";
  EXPECT_EQ(Source("TForm", 0, "TMyBox"),
            Crlf(Head("Unit3", "", "TMyBox", "TForm") +
                 "var\n  MyBox: TMyBox;\n\nimplementation\n\n{$R *.DFM}\n\nend.\n"));

  // Nothing is typed this time, so the proposed class name is used.
  ide->proposedClass = "TControlGroupBox1";
  EXPECT_EQ(Source("TControlGroupBox", 1),
            Crlf(Head("Unit3", ", Boxes", "TControlGroupBox1", "TControlGroupBox") +
                 "procedure Register;\n\nimplementation\n\nuses\n  QzReg;\n\nprocedure Register;\nbegin\n"
                 "  RegisterCustomContainer(TControlGroupBox1);\nend;\n\nend.\n"));
}

TEST_F(CreatorTest, ModeAndBaseKindPickTheTemplateAndTheUsesClause) {
  // Brings in TMyPanel, which can be looked up only while this package is loaded.
  PackageLoad fixtures(FixturePackagePath());
  struct Case {
    const char* chosen;
    int mode;
    const char* usesLine;
    const char* templateName;
  };
  // Mode 1 gives ContainerReg whatever the base class. In mode 0 the base kind decides: TForm,
  // TDataModule and TBaseDialog give Form, the rest Container. The uses clause depends on the
  // class and not on the mode.
  const Case cases[] = {
      {"TForm", 0, "  Forms, Dialogs;", "Form"},
      {"TDataModule", 0, "  Forms, Dialogs;", "Form"},
      {"TFrame", 0, "  Forms, Dialogs, Boxes;", "Container"},
      {"TBox", 0, "  Forms, Dialogs, Boxes;", "Container"},
      {"TControlGroupBox", 0, "  Forms, Dialogs, Boxes;", "Container"},
      {"TControlScrollBox", 0, "  Forms, Dialogs, Boxes;", "Container"},
      {"TForm", 1, "  Forms, Dialogs;", "ContainerReg"},
      {"TDataModule", 1, "  Forms, Dialogs;", "ContainerReg"},
      {"TFrame", 1, "  Forms, Dialogs, Boxes;", "ContainerReg"},
      {"TControlScrollBox", 1, "  Forms, Dialogs, Boxes;", "ContainerReg"},
      {"TMyPanel", 0, "  Forms, Dialogs, Boxes, MyPanels;", "Container"},
      {"TMyPanel", 1, "  Forms, Dialogs, Boxes, MyPanels;", "ContainerReg"},
      {"TBaseDialog", 0, "  Forms, Dialogs, BaseDlg;", "Form"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(Source(c.chosen, c.mode, "TNew"));
    ASSERT_GT(lines.size(), 20u) << c.chosen;
    EXPECT_EQ(lines[6], c.usesLine) << c.chosen << " mode " << c.mode;
    EXPECT_EQ(lines[9], std::string("  TNew = class(T") + (c.chosen + 1) + ")") << c.chosen;
    EXPECT_EQ(TemplateOf(lines), c.templateName) << c.chosen << " mode " << c.mode;
  }
}

TEST_F(CreatorTest, TypedNameOfThreeOrMoreCharactersReplacesTheProposal) {
  struct Case {
    const char* typed;
    const char* className;
    const char* formName;
  };
  // The limit lies between "TX", which is ignored, and "TMy", which is taken. The form name drops
  // the first character whatever it is, so MyBox becomes yBox.
  const Case cases[] = {
      {"T", "TBox1", "Box1"},       {"TX", "TBox1", "Box1"}, {"TMy", "TMy", "My"},
      {"TMyBox", "TMyBox", "MyBox"}, {"MyBox", "MyBox", "yBox"},  // taken as typed, unchecked
  };
  for (const Case& c : cases) {
    IPtr<TQzModuleCreator> creator = Creator("TBox", 0, c.typed);
    EXPECT_EQ(creator->GetFormName(), c.formName) << c.typed;
    const std::string source = creator->NewImplSource("", "", "")->GetSource();
    EXPECT_NE(source.find(std::string("  ") + c.className + " = class(TBox)\r\n"), std::string::npos) << c.typed;
    EXPECT_NE(source.find(std::string("[") + c.className + "]);"), std::string::npos) << c.typed;
  }
}

TEST_F(CreatorTest, AnswersTheIDE) {
  ide->proposedClass = "TDataModule1";
  IPtr<TQzModuleCreator> creator = Creator("TDataModule");
  EXPECT_EQ(creator->GetCreatorType(), "Form");
  EXPECT_FALSE(creator->GetExisting());
  EXPECT_EQ(creator->GetFileSystem(), "");
  EXPECT_EQ(creator->GetOwner(), nullptr);
  EXPECT_TRUE(creator->GetUnnamed());
  EXPECT_EQ(creator->GetAncestorName(), "DataModule");
  EXPECT_EQ(creator->GetImplFileName(), "Unit2.pas");
  EXPECT_EQ(creator->GetIntfFileName(), "");
  EXPECT_EQ(creator->GetFormName(), "DataModule1");
  EXPECT_FALSE(creator->GetMainForm());
  EXPECT_TRUE(creator->GetShowForm());
  EXPECT_TRUE(creator->GetShowSource());
  EXPECT_EQ(creator->NewFormFile("DataModule1", "DataModule"), nullptr);
  EXPECT_EQ(creator->NewIntfSource("Unit2", "DataModule1", "DataModule"), nullptr);
  creator->FormCreated(nullptr);
  EXPECT_EQ(ide->prefixes, std::vector<std::string>{"TDataModule"});

  IPtr<IOTAFile> file = creator->NewImplSource("Unit2", "DataModule1", "DataModule");
  EXPECT_EQ(file->GetAge(), -1.0);
  // The arguments make no difference: the names in the source are those the creator already holds.
  EXPECT_EQ(file->GetSource(), creator->NewImplSource("Other", "Names", "Given")->GetSource());

  // The creator and the file are separate objects, and neither answers for the other's interfaces.
  EXPECT_TRUE(Supports<IOTAModuleCreator>(creator.get()));
  EXPECT_TRUE(Supports<IOTACreator>(creator.get()));
  EXPECT_TRUE(Supports<IInterface>(creator.get()));
  EXPECT_FALSE(Supports<IOTAFile>(creator.get()));
  EXPECT_FALSE(Supports<IOTAWizard>(creator.get()));
  EXPECT_TRUE(Supports<IOTAFile>(file.get()));
  EXPECT_FALSE(Supports<IOTACreator>(file.get()));
}

TEST_F(CreatorTest, TheIDEOwnsTheCreatorAndTheFile) {
  IPtr<IOTAFile> file;
  {
    IPtr<TQzModuleCreator> creator = Creator("TBox");
    EXPECT_EQ(creator->RefCount(), 1);
    file = creator->NewImplSource("", "", "");
  }
  // The file outlives its creator, and this pointer is its only owner: the creator released in the
  // block above left no reference behind.
  EXPECT_EQ(static_cast<TOTAFile*>(file.get())->RefCount(), 1);
}

TEST_F(CreatorTest, WithoutModuleServicesTheConstructorRaises) {
  // Must come before the creator is built, because the constructor is what needs the services.
  BorlandIDEServices.reset();
  EXPECT_THROW(Creator("TBox"), EIntfCastError);
}

TEST_F(CreatorTest, AClassThatLeftTheRegistryRaisesFromTheSource) {
  PackageLoad fixtures(FixturePackagePath());
  // Built while the class is still registered. The source looks the class up again by name, so the
  // failure shows only at NewImplSource.
  IPtr<TQzModuleCreator> creator = Creator("TMyPanel");
  fixtures.Unload();
  try {
    creator->NewImplSource("", "", "");
    // Without this a call that raises nothing would pass the test.
    FAIL() << "no exception";
  } catch (const EClassNotFound& e) {
    EXPECT_NE(e.Message().find("TMyPanel"), std::string::npos) << e.Message();
  }
}

}  // namespace
