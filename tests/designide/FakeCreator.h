// A module creator that answers from its fields and writes down every call
// the IDE makes to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ToolsAPI.h"

// Carries a unit or layout text from the creator to the IDE. The text is set at construction and
// does not change afterwards.
class TSourceFile : public TInterfacedObject, public IOTAFile {
  DECLARE_CLASS(TSourceFile, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TSourceFile() = default;
  explicit TSourceFile(std::string source) : source_(std::move(source)) {}
  std::string GetSource() override { return source_; }
  TDateTime GetAge() override { return -1.0; }

 private:
  std::string source_;
};

// The defaults describe a form creation that succeeds, so a test sets just the fields its case is
// about. They are read when the IDE asks and have to be set before CreateModule.
class TFakeCreator : public TInterfacedObject, public IOTAModuleCreator {
  DECLARE_CLASS(TFakeCreator, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS

  std::string creatorType = "Form";
  bool existing = false;
  std::string fileSystem;
  std::string ancestorName = "TestRoot";
  std::string implFileName = "Unit1.pas";
  std::string formName = "TestRoot1";
  // When false, NewImplSource answers with a null file.
  bool giveSource = true;
  bool giveFormFile = false;
  // Declares no class on the ancestor, so the layout's class name has to come from the form name:
  // TestRoot1 gives TTestRoot1.
  std::string source = "unit Unit1;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
  // May be left empty. A test uses it to look around in the middle of a creation or to throw out
  // of it.
  std::function<void(const IPtr<IOTAFormEditor>&)> onFormCreated;

  std::vector<std::string> calls;
  // Holds the arguments of the latest NewImplSource call; an earlier call's are replaced.
  std::vector<std::string> implSourceArguments;

  std::string GetCreatorType() override { return Called("GetCreatorType", creatorType); }
  bool GetExisting() override { return Called("GetExisting", existing); }
  std::string GetFileSystem() override { return Called("GetFileSystem", fileSystem); }
  IPtr<IOTAModule> GetOwner() override { return Called("GetOwner", IPtr<IOTAModule>()); }
  bool GetUnnamed() override { return Called("GetUnnamed", true); }
  std::string GetAncestorName() override { return Called("GetAncestorName", ancestorName); }
  std::string GetImplFileName() override { return Called("GetImplFileName", implFileName); }
  std::string GetIntfFileName() override { return Called("GetIntfFileName", std::string()); }
  std::string GetFormName() override { return Called("GetFormName", formName); }
  bool GetMainForm() override { return Called("GetMainForm", false); }
  bool GetShowForm() override { return Called("GetShowForm", true); }
  bool GetShowSource() override { return Called("GetShowSource", true); }
  IPtr<IOTAFile> NewFormFile(const std::string&, const std::string&) override {
    return Called("NewFormFile", giveFormFile ? IPtr<IOTAFile>(new TSourceFile("object X: TX\r\nend\r\n")) : nullptr);
  }
  IPtr<IOTAFile> NewImplSource(const std::string& moduleIdent, const std::string& formIdent,
                               const std::string& ancestorIdent) override {
    // Stored before the answer is chosen, so the arguments are there even when no source is given.
    implSourceArguments = {moduleIdent, formIdent, ancestorIdent};
    return Called("NewImplSource", giveSource ? IPtr<IOTAFile>(new TSourceFile(source)) : nullptr);
  }
  IPtr<IOTAFile> NewIntfSource(const std::string&, const std::string&, const std::string&) override {
    return Called("NewIntfSource", IPtr<IOTAFile>());
  }
  void FormCreated(const IPtr<IOTAFormEditor>& formEditor) override {
    // Recorded ahead of the callback, so the call is on the list even if the callback throws.
    calls.push_back("FormCreated");
    if (onFormCreated) onFormCreated(formEditor);
  }

 private:
  // T is deduced from the answer, which lets one helper serve strings, flags and interface
  // pointers alike.
  template <class T>
  T Called(const char* method, T answer) {
    calls.push_back(method);
    return answer;
  }
};
