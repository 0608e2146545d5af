// Names within an owner: found whatever the owner's size, kept unique, and
// followed through removals and renames, also while a layout is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "ObjectText.h"
#include "TypInfo.h"

namespace {

// Renames itself when its Rename property is read: a layout that changes
// names while the reader still checks each new one against its owner's.
class TRenamer : public TComponent {
  DECLARE_CLASS(TRenamer, TComponent)
 public:
  std::string Rename;
  void SetRename(const std::string& v) {
    Rename = v;
    SetName(v);
  }
};

}  // namespace

struct TRenamer::Published {
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TRenamer::Rename, &TRenamer::SetRename>("Rename", TypeInfo(AnsiString)),
  };
};
DEFINE_CLASS(TRenamer, "ComponentNamesTest")

namespace {

// Owners small enough to be walked and large enough to be indexed.
constexpr int OwnerSizes[] = {3, 200};

std::string NameOf(int i) { return "Item" + std::to_string(i); }

std::vector<TComponent*> Populate(TComponent* owner, int count) {
  std::vector<TComponent*> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(Construct<TComponent>(owner));
    items.back()->SetName(NameOf(i));
  }
  return items;
}

std::string DuplicateMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EComponentError& e) {
    return e.Message();
  }
  return "no error";
}

TEST(ComponentNames, FoundIgnoringCaseThroughRemovalsAndRenames) {
  for (int count : OwnerSizes) {
    SCOPED_TRACE(count);
    Owned<TComponent> owner(Construct<TComponent>(nullptr));
    std::vector<TComponent*> items = Populate(owner.get(), count);
    for (int i = 0; i < count; ++i) ASSERT_EQ(owner->FindComponent("ITEM" + std::to_string(i)), items[i]);
    // Every third goes, from the middle of the list; every other third is renamed.
    for (int i = 0; i < count; i += 3) items[i]->Free();
    for (int i = 1; i < count; i += 3) items[i]->SetName("Renamed" + std::to_string(i));
    for (int i = 0; i < count; ++i) {
      const bool renamed = i % 3 == 1;
      EXPECT_EQ(owner->FindComponent(NameOf(i)), i % 3 == 2 ? items[i] : nullptr) << i;
      if (renamed) {
        EXPECT_EQ(owner->FindComponent("renamed" + std::to_string(i)), items[i]) << i;
      }
    }
    // A freed name may be taken again; a nameless component is never found.
    TComponent* again = Construct<TComponent>(owner.get());
    again->SetName(NameOf(0));
    EXPECT_EQ(owner->FindComponent(NameOf(0)), again);
    Construct<TComponent>(owner.get());
    EXPECT_EQ(owner->FindComponent(""), nullptr);
  }
}

TEST(ComponentNames, ADuplicateIsRefusedWithItsMessage) {
  for (int count : OwnerSizes) {
    SCOPED_TRACE(count);
    Owned<TComponent> owner(Construct<TComponent>(nullptr));
    std::vector<TComponent*> items = Populate(owner.get(), count);
    const std::string taken = NameOf(count - 1);
    EXPECT_EQ(DuplicateMessage([&] { items[0]->SetName("item" + std::to_string(count - 1)); }),
              "A component named item" + std::to_string(count - 1) + " already exists");
    EXPECT_EQ(items[0]->Name(), NameOf(0));
    // A component named elsewhere is refused by an owner holding its name.
    Owned<TComponent> stray(Construct<TComponent>(nullptr));
    stray->SetName(taken);
    EXPECT_EQ(DuplicateMessage([&] { owner->InsertComponent(stray.get()); }),
              "A component named " + taken + " already exists");
    EXPECT_EQ(stray->Owner(), nullptr);
    // Another spelling of its own name is no clash.
    items[0]->SetName("ITEM0");
    EXPECT_EQ(owner->FindComponent("Item0"), items[0]);
  }
}

// Past about 460,000 names the index has more slots than its entries keep
// hash bits for, and it places entries by their names again; a rename takes
// the old name out and closes its hole.
TEST(ComponentNames, AnOwnerOfHalfAMillionStillFindsItsNames) {
  constexpr int count = 470000;
  Owned<TComponent> owner(Construct<TComponent>(nullptr));
  std::vector<TComponent*> items = Populate(owner.get(), count);
  for (int i = 0; i < count; i += 1000) items[i]->SetName("Renamed" + std::to_string(i));
  for (int i = 0; i < count; i += 250) ASSERT_EQ(owner->FindComponent(NameOf(i)), i % 1000 ? items[i] : nullptr) << i;
  EXPECT_EQ(owner->FindComponent("RENAMED1000"), items[1000]);
  EXPECT_EQ(DuplicateMessage([&] { items[1]->SetName("renamed1000"); }),
            "A component named renamed1000 already exists");
}

// A read checks each name against the owner as it stands: a name given up
// by a rename is free again, the new one is taken.
TEST(ComponentNames, RenamesDuringAReadAreFollowed) {
  RegisterClasses({TRenamer::StaticClass(), TSampleRoot::StaticClass()});
  for (int count : OwnerSizes) {
    SCOPED_TRACE(count);
    auto layout = [count](const std::string& last) {
      std::string text = "object Root: TSampleRoot\n";
      for (int i = 0; i < count; ++i) text += "  object " + NameOf(i) + ": TRenamer\n  end\n";
      text += "  object Mover: TRenamer\n    Rename = 'Moved'\n  end\n";
      return text + "  object " + last + ": TRenamer\n  end\nend\n";
    };
    Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
    TStringStream accepted(ObjectTextToBinary(layout("Mover")));
    accepted.ReadComponent(root.get());
    ASSERT_EQ(root->ComponentCount(), count + 2);
    EXPECT_EQ(root->FindComponent("Moved"), root->Components(count));
    EXPECT_EQ(root->FindComponent("Mover"), root->Components(count + 1));

    Owned<TSampleRoot> other(Construct<TSampleRoot>(nullptr));
    TStringStream refused(ObjectTextToBinary(layout("moved")));
    try {
      refused.ReadComponent(other.get());
      ADD_FAILURE() << "the second Moved was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "A component named moved already exists");
    }
    EXPECT_EQ(other->ComponentCount(), 0);
  }
}

}  // namespace
