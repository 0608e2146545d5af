// ActnList: action lists and their actions, which menu items and controls
// take their caption, state and command from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "ImgList.h"

class TCustomActionList;

using TActionEvent = TEvent<TBasicAction* /*Action*/, bool& /*Handled*/>;
DECLARE_TYPEINFO(TActionEvent)
using THintEvent = TEvent<std::string& /*HintStr*/, bool& /*CanShow*/>;
DECLARE_TYPEINFO(THintEvent)

// An action kept in an action list: a child of the list in a layout.
class TContainedAction : public TBasicAction {
  DECLARE_CLASS(TContainedAction, TBasicAction)
 public:
  void Destroy() override;

  TCustomActionList* ActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* v);
  const std::string& Category() const { return category_; }
  void SetCategory(const std::string& v) { category_ = v; }
  // The place in the list; -1 outside one.
  int Index() const;

  // The list's OnExecute first; unless it handled the action, OnExecute.
  bool Execute() override;
  // The list's OnUpdate first; unless it handled the action, OnUpdate.
  bool Update() override;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader* reader) override;

 private:
  TCustomActionList* actionList_ = nullptr;
  std::string category_;
};

// An action with what its clients show: each change goes to every client.
class TCustomAction : public TContainedAction {
  DECLARE_CLASS(TCustomAction, TContainedAction)
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool Checked() const { return checked_; }
  // Checked in a group (GroupIndex above 0) unchecks the group's others.
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool v) { autoCheck_ = v; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext v);
  const std::string& HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const std::string& v);
  THelpType HelpType() const { return helpType_; }
  void SetHelpType(THelpType v);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);

  // AutoCheck toggles Checked first; a disabled action does nothing.
  bool Execute() override;

  THintEvent OnHint;

 private:
  std::string caption_, hint_, helpKeyword_;
  bool checked_ = false, enabled_ = true, visible_ = true, autoCheck_ = false;
  TShortCut shortCut_ = 0;
  int groupIndex_ = 0;
  THelpContext helpContext_ = 0;
  THelpType helpType_ = htKeyword;
  TImageIndex imageIndex_ = -1;
};

class TAction : public TCustomAction {
  DECLARE_CLASS(TAction, TCustomAction)
};
extern const TTypeInfo TAction_ClassTypeInfo;

class TCustomActionList : public TComponent {
  DECLARE_CLASS(TCustomActionList, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  int ActionCount() const { return int(actions_.size()); }
  TContainedAction* Actions(int index) const;  // raises EListError outside 0..count-1
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);

  // The enabled action with that short cut that runs; true when one ran.
  bool IsShortCut(Word key, TShiftState shift);
  // Asks each action that has clients to update itself.
  void UpdateActions();

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

  TNotifyEvent OnChange;
  TActionEvent OnExecute, OnUpdate;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> actions_;
  TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
  DECLARE_CLASS(TActionList, TCustomActionList)
};

// A client's link that remembers what the action gave the client last, so
// that a change reaches only what the client still shows of the action.
class TValuesActionLink : public TBasicActionLink {
 public:
  explicit TValuesActionLink(TComponent* client) : client_(client) {}
  // What the action gave the client last; null without an action that has values.
  const TActionValues* Given() const { return given_ && Action() ? &*given_ : nullptr; }
  void ActionChanged() override;
  // Leaves the action; what it gave is the client's own from now on.
  void Unlink();

 protected:
  // The client takes the values that follow the action.
  virtual void Take(const TActionChange& change) = 0;

 private:
  TComponent* client_;
  std::optional<TActionValues> given_;
};

// Every action list's UpdateActions (what the message loop does when idle).
void UpdateAllActions();
// Whether any action list is alive.
bool AnyActionList();
