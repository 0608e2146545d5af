// Lists: pointer lists, the locked list, string lists and collections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "ChangeCounter.h"
#include "Fixtures.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Makes a recognisable pointer from a small number. Such pointers are only stored and compared,
// and must never be dereferenced.
void* P(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

// Turns the pointers back into numbers, so that expectations can be written as plain values in
// list order.
std::vector<std::uintptr_t> Contents(const TList& list) {
  std::vector<std::uintptr_t> out;
  for (void* p : list.List()) out.push_back(reinterpret_cast<std::uintptr_t>(p));
  return out;
}

TEST(List, EditsKeepOrder) {
  TList list;
  EXPECT_EQ(list.Add(P(1)), 0);
  list.Add(P(2));
  list.Add(P(3));
  list.Insert(0, P(9));
  list.Insert(4, P(7));  // at the end
  EXPECT_THAT(Contents(list), ElementsAre(9, 1, 2, 3, 7));
  // The target index counts after the item is taken out: removing 9 leaves 1, 2, 3, 7, and putting
  // it at 3 gives 1, 2, 3, 9, 7.
  list.Move(0, 3);
  EXPECT_THAT(Contents(list), ElementsAre(1, 2, 3, 9, 7));
  // Step by step: the exchange gives 7, 2, 3, 9, 1, Put makes it 7, 5, 3, 9, 1, and Delete(2)
  // takes out the 3.
  list.Exchange(0, 4);
  list.Put(1, P(5));
  list.Delete(2);
  EXPECT_THAT(Contents(list), ElementsAre(7, 5, 9, 1));
  list.Add(P(5));
  EXPECT_EQ(list.Remove(P(5)), 1);  // the first equal one
  EXPECT_EQ(list.Remove(P(42)), -1);
  EXPECT_THAT(Contents(list), ElementsAre(7, 9, 1, 5));
  EXPECT_EQ(list.IndexOf(P(1)), 2);
  EXPECT_EQ(list[3], P(5));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(List, IndexOutsideTheListRaises) {
  TList list;
  list.Add(P(1));
  // Reports a missing error without ending the test, so the calls that follow are still checked.
  // The message must carry the offending index.
  auto expectIndexError = [](auto&& call, const char* number) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), std::string("List index out of bounds (") + number + ")");
    }
  };
  expectIndexError([&] { list.Get(1); }, "1");
  expectIndexError([&] { list.Get(-1); }, "-1");
  expectIndexError([&] { list.Delete(5); }, "5");
  expectIndexError([&] { list.Put(1, nullptr); }, "1");
  // With one item in the list, inserting at 1 would still be valid, as it appends; 2 is the first
  // index refused. Move has no such extra place, so its target 1 is already outside.
  expectIndexError([&] { list.Insert(2, nullptr); }, "2");
  expectIndexError([&] { list.Exchange(0, 3); }, "3");
  expectIndexError([&] { list.Move(0, 1); }, "1");
  expectIndexError([] { TList().First(); }, "0");
  // None of the refused calls may have altered the list.
  EXPECT_EQ(list.Count(), 1);
}

TEST(ThreadList, DuplicatesFollowTheSetting) {
  TThreadList list;
  list.Add(P(1));
  list.Add(P(1));  // ignored by default
  list.SetDuplicates(dupAccept);
  list.Add(P(2));
  list.Add(P(2));
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add(P(1)), EListError);
  // Takes out one of the two equal entries, which is why a single 2 remains beside the single 1.
  list.Remove(P(2));
  TLockedList locked(list);
  EXPECT_THAT(Contents(*locked), ElementsAre(1, 2));
}

// The item added before the throw stays in the list: unwinding releases the lock but does not undo
// the edit.
TEST(ThreadList, LockIsReleasedWhenCodeUnderItThrows) {
  TThreadList list;
  EXPECT_THROW(
      {
        TLockedList locked(list);
        locked->Add(P(1));
        throw std::runtime_error("in the middle");
      },
      std::runtime_error);
  // Another thread can take the lock again (it would wait forever otherwise).
  std::thread other([&] { list.Add(P(2)); });
  // The join comes before the contents are read, so the second item is certain to be there; a
  // thread object destroyed while still joinable would end the program.
  other.join();
  TLockedList locked(list);
  EXPECT_THAT(Contents(*locked), ElementsAre(1, 2));
}

TEST(ThreadList, ConcurrentAddsAreAllKept) {
  TThreadList list;
  // All threads add the same pointer, so with the default setting a single entry would be left.
  // Accepting duplicates lets the count show a lost update: 4 threads with 1000 adds each must
  // give 4000.
  list.SetDuplicates(dupAccept);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) list.Add(P(1));
    });
  for (auto& t : threads) t.join();
  // The temporary holds the lock until the end of the full expression, so the count is read under
  // it.
  EXPECT_EQ(TLockedList(list)->Count(), 4000);
}

// ---------------------------------------------------------------------------

std::vector<std::string> Lines(const TStrings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s.Strings(i));
  return out;
}

TEST(StringList, EditsObjectsAndCaseBlindSearch) {
  TStringList list;
  TObject marker;
  list.Add("Beta");
  list.AddObject("alpha", &marker);
  list.Insert(0, "Gamma");
  EXPECT_THAT(Lines(list), ElementsAre("Gamma", "Beta", "alpha"));
  EXPECT_EQ(list.IndexOf("ALPHA"), 2);
  EXPECT_EQ(list.IndexOf("delta"), -1);
  EXPECT_EQ(list.Objects(2), &marker);
  EXPECT_EQ(list.IndexOfObject(&marker), 2);
  // Replacing the text at an index must keep the object stored there, unlike deleting the line and
  // inserting a new one.
  list.SetStrings(2, "Alpha");
  EXPECT_EQ(list.Objects(2), &marker);  // the object stays with its line
  // The exchange gives Alpha, Beta, Gamma, and deleting index 1 leaves the two outer lines.
  list.Exchange(0, 2);
  list.Delete(1);
  EXPECT_THAT(Lines(list), ElementsAre("Alpha", "Gamma"));
  EXPECT_THROW(list.Strings(2), EStringListError);
  EXPECT_THROW(list.Delete(-1), EListError);
}

TEST(StringList, TextSplitsAtEveryLineBreak) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A carriage return, a line feed and the pair of them each count as one break. A break at the
  // very end adds no empty line, while two in a row do: the last case has an empty line between c
  // and d.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
  }
  TStringList list;
  list.SetText("x\ny");
  // Whatever breaks came in, the text comes out with the two-character break after each line, the
  // last one included.
  EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringList, SortedListFindsAndRefusesDuplicates) {
  TStringList list;
  for (const char* s : {"pear", "Apple", "fig"}) list.Add(s);
  // Turning sorting on reorders the lines already present, ignoring letter case. From then on Add
  // returns the place it chose: "banana" goes between "Apple" and "fig", at 1.
  list.SetSorted(true);
  EXPECT_THAT(Lines(list), ElementsAre("Apple", "fig", "pear"));
  EXPECT_EQ(list.Add("banana"), 1);
  int index = -1;
  EXPECT_TRUE(list.Find("FIG", index));
  EXPECT_EQ(index, 2);
  // On a miss the index is still set, to the insertion point: after Apple, banana and fig, "kiwi"
  // would go to 3, before "pear".
  EXPECT_FALSE(list.Find("kiwi", index));
  EXPECT_EQ(index, 3);  // where it would go
  EXPECT_EQ(list.Add("apple"), 0);  // ignored: already there
  EXPECT_EQ(list.Count(), 4);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("Pear"), EStringListError);
  // "zzz" is no duplicate; the refusal comes from naming a position in a sorted list, where the
  // order alone decides it.
  EXPECT_THROW(list.Insert(0, "zzz"), EStringListError);
  list.SetDuplicates(dupAccept);
  list.Add("Fig");
  EXPECT_EQ(list.Count(), 5);
}

TEST(StringList, OnChangeWaitsForTheLastEndUpdate) {
  TStringList list;
  TChangeCounter counter;
  list.OnChange = counter.Event();
  list.Add("a");
  EXPECT_EQ(counter.Count, 1);
  // The calls nest, so two EndUpdate calls are needed. The add and the delete in between are
  // reported as a single change, by the outer one: the count goes from 1 to 2, not to 3.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("b");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(counter.Count, 1);
  list.EndUpdate();
  EXPECT_EQ(counter.Count, 2);
  TStringList other;
  other.SetText("x\ny\nz");
  list.Assign(&other);  // one change for the whole assignment
  EXPECT_EQ(counter.Count, 3);
  EXPECT_THAT(Lines(list), ElementsAre("x", "y", "z"));
}

// ---------------------------------------------------------------------------

TEST(Collection, ItemsJoinLeaveAndAssign) {
  TCollection items(TSampleItem::StaticClass());
  auto* a = static_cast<TSampleItem*>(items.Add());
  auto* b = static_cast<TSampleItem*>(items.Add());
  a->Caption = "a";
  b->Caption = "b";
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Owner(), nullptr);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(b->Collection(), &items);
  EXPECT_EQ(items.FindItemID(a->ID()), a);
  // The order is now b, a. Inserting at 1 puts c between them, and freeing c brings back b, a, the
  // order the copy is checked against below.
  b->SetIndex(0);
  EXPECT_EQ(items.Items(0), b);
  auto* c = static_cast<TSampleItem*>(items.Insert(1));
  EXPECT_EQ(c->Index(), 1);
  c->Free();  // leaves its collection
  EXPECT_EQ(items.Count(), 2);
  EXPECT_THROW(items.Items(2), EListError);

  TCollection copy(TSampleItem::StaticClass());
  // This item is there to show that Assign replaces the contents: were they kept, the copy would
  // count 3 instead of 2.
  copy.Add();
  copy.Assign(&items);
  // An assertion, so the test stops here instead of indexing items that do not exist.
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(static_cast<TSampleItem*>(copy.Items(0))->Caption, "b");
  EXPECT_EQ(static_cast<TSampleItem*>(copy.Items(1))->Caption, "a");
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);

  Owned<TSample> owner(Construct<TSample>(nullptr));
  owner->SetName("Grid");
  EXPECT_EQ(owner->Items()->Owner(), owner.get());
  // The path joins the owner's name, the name of the property that publishes the collection and
  // the item's index. It works because TSample::Create makes the collection with the component as
  // its owner; the plain collection above has none.
  EXPECT_EQ(owner->Items()->Add()->GetNamePath(), "Grid.Items[0]");
}

}  // namespace
