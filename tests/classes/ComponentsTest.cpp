// Owner notifications and the lookups of published names by class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "TypInfo.h"

namespace {

// Records every notification it gets as "<name> insert" or "<name> remove".
class TListener : public TComponent {
  DECLARE_CLASS(TListener, TComponent)
 public:
  std::vector<std::string> Heard;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    Heard.push_back(component->Name() + (operation == opInsert ? " insert" : " remove"));
  }
};

TListener* NewListener(TComponent* owner, const std::string& name) {
  auto* listener = Construct<TListener>(owner);
  listener->SetName(name);
  return listener;
}

using Heard = std::vector<std::string>;

}  // namespace

DEFINE_PLAIN_CLASS(TListener, "ComponentsTest")

// The owner hears of each of its components; of the others it owns, those
// that took part in a free notification hear too, however deep they are
// owned and wherever they moved since.
TEST(OwnerNotification, ReachesTheOwnerAndTheComponentsThatAskedForFreeNotification) {
  Owned<TListener> root(NewListener(nullptr, "Root"));
  TListener* follower = NewListener(root.get(), "Follower");
  TListener* quiet = NewListener(root.get(), "Quiet");
  TListener* followed = NewListener(root.get(), "Followed");
  followed->FreeNotification(follower);
  TListener* frame = NewListener(root.get(), "Frame");
  TListener* deep = NewListener(frame, "Deep");
  Owned<TListener> elsewhere(NewListener(nullptr, "Elsewhere"));
  elsewhere->FreeNotification(deep);
  TListener* moved = NewListener(elsewhere.get(), "Moved");
  moved->FreeNotification(elsewhere.get());
  elsewhere->RemoveComponent(moved);
  root->InsertComponent(moved);
  for (TListener* l : {root.get(), follower, quiet, followed, frame, deep, moved}) l->Heard.clear();

  root->InsertComponent(NewListener(nullptr, "Added"));
  followed->Free();

  EXPECT_EQ(root->Heard, (Heard{"Added insert", "Followed remove"}));
  EXPECT_EQ(follower->Heard, (Heard{"Added insert", "Followed remove"}));
  EXPECT_EQ(deep->Heard, (Heard{"Added insert", "Followed remove"}));
  EXPECT_EQ(moved->Heard, (Heard{"Added insert", "Followed remove"}));
  EXPECT_EQ(frame->Heard, (Heard{"Added insert", "Followed remove"}));  // it owns one that asked
  EXPECT_EQ(quiet->Heard, Heard{});
  // Freeing the other side of a free notification tells across owners.
  elsewhere.reset();
  EXPECT_EQ(deep->Heard, (Heard{"Added insert", "Followed remove", "Elsewhere remove"}));
}

namespace {

// Counts, when it goes, the components of `Watched` not yet marked as
// being destroyed.
class TWatcher : public TComponent {
  DECLARE_CLASS(TWatcher, TComponent)
 public:
  std::vector<TComponent*> Watched;
  int* Unmarked = nullptr;

  void Destroy() override {
    for (TComponent* c : Watched)
      if (!c->ComponentState().Contains(csDestroying)) ++*Unmarked;
    inherited::Destroy();
  }
};

}  // namespace

DEFINE_PLAIN_CLASS(TWatcher, "ComponentsTest")

// An owner of many components, and of one that owns more, marks every one
// before the first goes (that one is freed first: the last made).
TEST(OwnerDestruction, MarksEveryOwnedComponentBeforeAnyGoes) {
  auto* root = Construct<TComponent>(nullptr);
  std::vector<TComponent*> owned;
  for (int i = 0; i < 40; ++i) owned.push_back(Construct<TComponent>(root));
  for (int i = 0; i < 3; ++i) owned.push_back(Construct<TComponent>(owned[20]));
  int unmarked = 0;
  auto* first = Construct<TWatcher>(root);
  first->Watched = owned;
  first->Unmarked = &unmarked;
  root->Free();
  EXPECT_EQ(unmarked, 0);
}

namespace {

// Publishes, in other letter case, a property, a field and a method its
// ancestor publishes too.
class TShadowRoot : public TSampleRoot {
  DECLARE_CLASS(TShadowRoot, TSampleRoot)
 public:
  std::int32_t Depth = 0;
  TSample* Other = nullptr;
  void Pong(TObject*) {}
};

}  // namespace

struct TShadowRoot::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TShadowRoot::Depth, &TShadowRoot::Depth>("LEVEL", TypeInfo(Integer), 0),
  };
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TShadowRoot::Other>("first", &TSample::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TShadowRoot::Pong>("PING", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TShadowRoot, "ComponentsTest")

// Names are found in any letter case, the class's own entry before an
// ancestor's of the same name.
TEST(PublishedLookup, FindsOwnEntriesFirstThenTheAncestors) {
  const TClass shadow = TShadowRoot::StaticClass(), root = TSampleRoot::StaticClass();
  auto name = [](const auto* entry) { return entry ? std::string(entry->Name) : "(none)"; };
  EXPECT_EQ(name(GetPropInfo(shadow, "level")), "LEVEL");
  EXPECT_EQ(name(GetPropInfo(root, "LEVEL")), "Level");
  EXPECT_EQ(name(GetPropInfo(shadow, "nAmE")), "Name");  // TComponent's
  EXPECT_EQ(name(GetPropInfo(shadow, "Depth")), "(none)");
  EXPECT_EQ(name(shadow->FindField("FIRST")), "first");
  EXPECT_EQ(name(root->FindField("first")), "First");
  EXPECT_EQ(name(shadow->FindField("second")), "Second");
  EXPECT_EQ(name(shadow->FindField("Other")), "(none)");
  EXPECT_EQ(name(shadow->FindMethod("ping")), "PING");
  EXPECT_EQ(name(root->FindMethod("PING")), "Ping");
  EXPECT_EQ(name(shadow->FindMethod("resize")), "Resize");
  EXPECT_EQ(name(shadow->FindMethod("Pong")), "(none)");
  EXPECT_EQ(shadow->FindFieldClass("tsample"), TSample::StaticClass());
  EXPECT_EQ(shadow->FindFieldClass("TSampleRoot"), nullptr);
  EXPECT_EQ(GetPropInfo(static_cast<TClass>(nullptr), "Name"), nullptr);
}

// A copy of a record whose tables change is not answered from the index of
// the record it was copied from.
TEST(PublishedLookup, ACopiedRecordHasItsOwnIndex) {
  ASSERT_NE(TSampleRoot::StaticClass()->FindField("First"), nullptr);
  TClassRecord copy = TSampleRoot::ClassRecord;
  copy.Fields = {};
  EXPECT_EQ(copy.FindField("First"), nullptr);
  EXPECT_EQ(copy.FindFieldClass("TSample"), nullptr);
  EXPECT_NE(GetPropInfo(&copy, "Level"), nullptr);
}
