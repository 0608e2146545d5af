// A wizard that answers from its fields and counts what the IDE does with it.
#pragma once

#include <string>

#include "ToolsAPI.h"

// The identity, name and page are fixed at construction, while the state stays open to change
// during a test. The notifications that are not counted do nothing.
class TFakeWizard : public TInterfacedObject, public IOTAProjectWizard {
  DECLARE_CLASS(TFakeWizard, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TFakeWizard() = default;
  TFakeWizard(std::string id, std::string name, std::string page) : id_(std::move(id)), name_(std::move(name)), page_(std::move(page)) {}

  void AfterSave() override {}
  void BeforeSave() override {}
  // Counted rather than flagged, so a test can tell one notification from two.
  void Destroyed() override { ++destroyedCalls; }
  void Modified() override {}
  std::string GetIDString() override { return id_; }
  std::string GetName() override { return name_; }
  TWizardState GetState() override { return state; }
  void Execute() override { ++executeCalls; }
  std::string GetAuthor() override { return "Tester"; }
  std::string GetComment() override { return "A wizard for tests"; }
  std::string GetPage() override { return page_; }
  HICON GetGlyph() override { return 0; }

  // Public so that a test can change what GetState reports after the wizard has been handed over.
  TWizardState state{wsEnabled};
  int executeCalls = 0;
  int destroyedCalls = 0;

 private:
  std::string id_, name_, page_;
};

// A wizard that appears on no repository page.
class TMenuWizard : public TInterfacedObject, public IOTAWizard {
  DECLARE_CLASS(TMenuWizard, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
  // The identifier is a constant, so two instances of this wizard cannot be told apart by it.
  std::string GetIDString() override { return "Tests.MenuWizard"; }
  std::string GetName() override { return "Menu"; }
  TWizardState GetState() override { return {wsEnabled}; }
  void Execute() override {}
};
