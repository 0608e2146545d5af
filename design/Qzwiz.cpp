/*
 * Shows the wizard's dialog and, once it is confirmed, gives the IDE a module creator that it then
 * asks for names and source text. The creator settles the names in its constructor but reads the
 * mode from QzWDialog only when Source runs, so the dialog has to stay alive until CreateModule
 * returns. Source chooses a template by mode and base container index and fills in its
 * placeholders.
 */
#include "Qzwiz.h"

#include <filesystem>
#include <vector>

#include "Forms.h"
#include "Qzreg.h"
#include "Qzwdlg.h"
#include "Qzwizres.h"
#include "SysInit.h"
#include "SysUtils.h"

struct TQzModuleCreator::Published {
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TQzModuleCreator, IOTAModuleCreator>(),
      InterfaceEntry<TQzModuleCreator, IOTACreator>(),
  };
};
DEFINE_CLASS(TQzModuleCreator, "Qzwiz")

struct TOTAFile::Published {
  static constexpr TInterfaceEntry Interfaces[] = {InterfaceEntry<TOTAFile, IOTAFile>()};
};
DEFINE_CLASS(TOTAFile, "Qzwiz")

struct TQzWizard::Published {
  // IOTAWizard has an entry of its own because Register asks the wizard for exactly that
  // interface.
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TQzWizard, IOTAProjectWizard>(),
      InterfaceEntry<TQzWizard, IOTARepositoryWizard>(),
      InterfaceEntry<TQzWizard, IOTAWizard>(),
  };
};
DEFINE_CLASS(TQzWizard, "Qzwiz")

namespace {

// "TBox" becomes "Box". The empty case is kept apart because substr(1) throws on an empty string.
std::string WithoutFirstCharacter(const std::string& s) { return s.empty() ? s : s.substr(1); }

// The box starts as "T": a name of three or more characters counts as typed.
constexpr std::size_t ShortestTypedClassName = 3;

// The units the new unit uses beside the usual ones; `base` is the chosen
// class's base container index.
std::vector<std::string> AddedUnits(TClass chosen, const std::string& chosenName, int base) {
  // For base 2 and a chosen class from a unit AddressBoxes the list is Boxes, AddressBoxes, which
  // UsesAddition turns into ", Boxes, AddressBoxes". A base container class itself adds no unit of
  // its own.
  std::vector<std::string> units;
  if (base > 1) units.push_back("Boxes");  // forms and data modules need no Boxes
  if (IsBaseContainer(chosen) == -1) units.push_back(GetCustomContainerUnit(chosenName));
  return units;
}

// Pascal: appended to the uses clause after Dialogs (", Boxes").
std::string UsesAddition(const std::vector<std::string>& units) {
  std::string addition;
  for (const std::string& unit : units) addition += ", " + unit;
  return addition;
}

// C++: a line for each unit's header, each ending as the template's lines do.
std::string IncludeAddition(const std::vector<std::string>& units) {
  std::string addition;
  for (const std::string& unit : units) addition += "#include \"" + unit + ".h\"\r\n";
  return addition;
}

// The IDE writes C++ when its personality is C++Builder's.
bool IDEWritesCpp() {
  // An IDE without the personality service counts as one that writes Pascal.
  IPtr<IOTAPersonalityServices> personality = Supports<IOTAPersonalityServices>(BorlandIDEServices);
  return personality && personality->GetCurrentPersonality() == sCBuilderPersonality;
}

// These values are the first index of Templates, and TUnitPart is the second; a change of order in
// either must be made in the table too.
enum TUnitKind { ukContainerReg, ukForm, ukContainer };

// Each kind of unit: its Pascal unit, C++ header and C++ source.
const TResStringRec* const Templates[3][3] = {
    {&sQzSourceContainerReg, &sQzSourceContainerRegH, &sQzSourceContainerRegCpp},
    {&sQzSourceForm, &sQzSourceFormH, &sQzSourceFormCpp},
    {&sQzSourceContainer, &sQzSourceContainerH, &sQzSourceContainerCpp},
};

std::string ReplaceAll(const std::string& text, std::string_view placeholder, const std::string& value) {
  return StringReplace(text, placeholder, value, rfReplaceAll);
}

}  // namespace

// ---------------------------------------------------------------------------
// TQzModuleCreator

TQzModuleCreator::TQzModuleCreator(const std::string& ancestorName)
    : FAncestorName(WithoutFirstCharacter(ancestorName)) {
  IPtr<IOTAModuleServices> moduleServices = AsInterface<IOTAModuleServices>(BorlandIDEServices);
  moduleServices->GetNewModuleAndClassName(ancestorName, FUnitIdent, FClassName, FFileName);
  // "T" or "TX" leaves the class name the IDE proposed, while "TMy" replaces it. The unit and file
  // names stay the IDE's in both cases.
  const std::string typed = QzWDialog->QzeditClassName->Text();
  if (typed.size() >= ShortestTypedClassName) FClassName = typed;
  FCpp = IDEWritesCpp();
}

std::string TQzModuleCreator::GetFormName() { return WithoutFirstCharacter(FClassName); }

std::string TQzModuleCreator::GetIntfFileName() {
  return FCpp ? std::filesystem::path(FFileName).replace_extension(".h").string() : "";
}

std::string TQzModuleCreator::Source(TUnitPart part) {
  // Puts back the first letter that the constructor cut off, which relies on container class names
  // beginning with T.
  const std::string chosenName = "T" + GetAncestorName();
  TClass chosen = FindCustomContainerClass(chosenName);
  const int base = GetBaseContainer(chosen);
  const std::vector<std::string> units = AddedUnits(chosen, chosenName, base);
  const std::string addition = part == upPascalUnit ? UsesAddition(units) : IncludeAddition(units);

  TUnitKind kind = ukForm;
  // The second mode wins whatever the base is. Otherwise base 0 or 1 gives the form template and 2
  // or more the container one.
  if (QzWDialog->Qzradio->ItemIndex() == 1) kind = ukContainerReg;
  else if (base >= 2) kind = ukContainer;

  // A container's C++ header, for example, is Templates[2][1], sQzSourceContainerH.
  std::string source = LoadResString(Templates[kind][part]);
  source = ReplaceAll(source, "%UnitIdent%", FUnitIdent);
  // QzSourceContainer.h has this placeholder directly before its next #include, so the added lines
  // bring their own line ends and an empty addition leaves no gap. A template without the
  // placeholder is left unchanged.
  source = ReplaceAll(source, "%AddUnit%", addition);
  source = ReplaceAll(source, "%ClassName%", FClassName);
  source = ReplaceAll(source, "%FormName%", GetFormName());
  source = ReplaceAll(source, "%AncestorName%", GetAncestorName());
  return source;
}

IPtr<IOTAFile> TQzModuleCreator::NewImplSource(const std::string&, const std::string&, const std::string&) {
  return IPtr<IOTAFile>(new TOTAFile(Source(FCpp ? upCppSource : upPascalUnit)));
}

IPtr<IOTAFile> TQzModuleCreator::NewIntfSource(const std::string&, const std::string&, const std::string&) {
  if (!FCpp) return nullptr;
  return IPtr<IOTAFile>(new TOTAFile(Source(upCppHeader)));
}

// ---------------------------------------------------------------------------
// TQzWizard

HICON TQzWizard::GetGlyph() { return LoadIcon(HInstance(), "QzWizard"); }

void TQzWizard::Execute() {
  // Frees the dialog and empties QzWDialog however Execute ends.
  struct TDialogRun {
    // The global is set here because the creator's constructor and Source both reach the dialog
    // through it.
    TDialogRun() { QzWDialog = Construct<TQzWDialog>(Application); }
    ~TDialogRun() { FreeAndNil(QzWDialog); }
  } run;
  if (QzWDialog->ShowModal() != mrOk) return;
  IPtr<IOTAModuleServices> moduleServices = AsInterface<IOTAModuleServices>(BorlandIDEServices);
  // The name comes from the text SelectImage last wrote, not from the tree's selection.
  const std::string chosenName = QzWDialog->Qztext->Text();
  // The reference held here keeps the creator alive through CreateModule. Being declared after
  // run, it is released before the dialog is freed.
  IPtr<IOTACreator> creator(new TQzModuleCreator(chosenName));
  moduleServices->CreateModule(creator);
}

// ---------------------------------------------------------------------------
// Registration

extern "C" void Register() {
  IPtr<TQzWizard> wizard(new TQzWizard);
  // The IDE drops a wizard registered this way when the package unloads, so the unit needs no
  // removal code.
  RegisterPackageWizard(AsInterface<IOTAWizard>(wizard));
}

DEFINE_EMPTY_UNIT(Qzwiz)
