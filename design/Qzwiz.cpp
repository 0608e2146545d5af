#include "Qzwiz.h"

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
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TQzWizard, IOTAProjectWizard>(),
      InterfaceEntry<TQzWizard, IOTARepositoryWizard>(),
      InterfaceEntry<TQzWizard, IOTAWizard>(),
  };
};
DEFINE_CLASS(TQzWizard, "Qzwiz")

namespace {

std::string WithoutFirstCharacter(const std::string& s) { return s.empty() ? s : s.substr(1); }

// The box starts as "T": a name of three or more characters counts as typed.
constexpr std::size_t ShortestTypedClassName = 3;

// The units the new unit's uses clause adds after Dialogs; `base` is the
// chosen class's base container index.
std::string UsesAddition(TClass chosen, const std::string& chosenName, int base) {
  std::string addition = base <= 1 ? "" : ", Boxes";  // forms and data modules need no Boxes
  if (IsBaseContainer(chosen) == -1) addition += ", " + GetCustomContainerUnit(chosenName);
  return addition;
}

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
  const std::string typed = QzWDialog->QzeditClassName->Text();
  if (typed.size() >= ShortestTypedClassName) FClassName = typed;
}

std::string TQzModuleCreator::GetFormName() { return WithoutFirstCharacter(FClassName); }

IPtr<IOTAFile> TQzModuleCreator::NewImplSource(const std::string&, const std::string&, const std::string&) {
  const std::string chosenName = "T" + GetAncestorName();
  TClass chosen = FindCustomContainerClass(chosenName);
  const int base = GetBaseContainer(chosen);
  const std::string addition = UsesAddition(chosen, chosenName, base);

  const TResStringRec* templateString = &sQzSourceForm;
  if (QzWDialog->Qzradio->ItemIndex() == 1) templateString = &sQzSourceContainerReg;
  else if (base >= 2) templateString = &sQzSourceContainer;

  std::string source = LoadResString(templateString);
  source = ReplaceAll(source, "%UnitIdent%", FUnitIdent);
  source = ReplaceAll(source, "%AddUnit%", addition);
  source = ReplaceAll(source, "%ClassName%", FClassName);
  source = ReplaceAll(source, "%FormName%", GetFormName());
  source = ReplaceAll(source, "%AncestorName%", GetAncestorName());
  return IPtr<IOTAFile>(new TOTAFile(std::move(source)));
}

// ---------------------------------------------------------------------------
// TQzWizard

HICON TQzWizard::GetGlyph() { return LoadIcon(HInstance(), "QzWizard"); }

void TQzWizard::Execute() {
  // Frees the dialog and empties QzWDialog however Execute ends.
  struct TDialogRun {
    TDialogRun() { QzWDialog = Construct<TQzWDialog>(Application); }
    ~TDialogRun() { FreeAndNil(QzWDialog); }
  } run;
  if (QzWDialog->ShowModal() != mrOk) return;
  IPtr<IOTAModuleServices> moduleServices = AsInterface<IOTAModuleServices>(BorlandIDEServices);
  const std::string chosenName = QzWDialog->Qztext->Text();
  IPtr<IOTACreator> creator(new TQzModuleCreator(chosenName));
  moduleServices->CreateModule(creator);
}

// ---------------------------------------------------------------------------
// Registration

extern "C" void Register() {
  IPtr<TQzWizard> wizard(new TQzWizard);
  RegisterPackageWizard(AsInterface<IOTAWizard>(wizard));
}

DEFINE_EMPTY_UNIT(Qzwiz)
