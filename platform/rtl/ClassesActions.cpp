// Classes: actions and the links their clients keep to them.
#include <algorithm>

#include "Classes.h"

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

void TBasicActionLink::SetAction(TBasicAction* action) {
  if (action_ == action) return;
  if (action_) std::erase(action_->clients_, this);
  action_ = action;
  if (action_) {
    action_->clients_.push_back(this);
    ActionChanged();
  }
}

bool TBasicActionLink::Execute(TComponent* target) {
  if (!action_) return false;
  action_->SetActionComponent(target);
  struct Forget {
    TBasicAction* action;
    ~Forget() { action->SetActionComponent(nullptr); }
  } forget{action_};
  return action_->Execute();
}

DEFINE_PLAIN_CLASS(TBasicAction, "Classes")

void TBasicAction::Destroy() {
  // The clients keep nothing that points here.
  while (!clients_.empty()) {
    TBasicActionLink* link = clients_.back();
    clients_.pop_back();
    link->action_ = nullptr;
  }
  inherited::Destroy();
}

bool TBasicAction::Execute() {
  if (!OnExecute.Assigned()) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate.Assigned()) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // A client's change may unlink another: walk a copy.
  const std::vector<TBasicActionLink*> clients = clients_;
  for (TBasicActionLink* link : clients)
    if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->ActionChanged();
}
