#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "Messages.h"

namespace {

// Counts change events and remembers the nodes they named.
struct ChangeProbe : TObject {
  std::vector<TTreeNode*> changed;
  void Changed(TObject*, TTreeNode* node) { changed.push_back(node); }
};

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(Construct<TForm>(nullptr));
    tree = Construct<TTreeView>(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 200, 120);
    tree->OnChange = MakeEvent<TTVChangedEvent, &ChangeProbe::Changed>(&probe);
  }

  // Builds a tree from lines "<depth dots><text>", each under the nearest
  // line above with one dot less.
  void Build(const std::vector<std::string>& lines) {
    std::vector<TTreeNode*> last;
    for (const std::string& line : lines) {
      std::size_t depth = line.find_first_not_of('.');
      last.resize(depth);
      last.push_back(tree->Items()->AddChild(depth ? last[depth - 1] : nullptr, line.substr(depth)));
    }
  }

  std::string Order() const {
    std::string out;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) out += n->Text() + " ";
    return out;
  }

  Owned<TForm> form;
  TTreeView* tree = nullptr;
  ChangeProbe probe;
};

struct Shape {
  const char* name;
  std::vector<std::string> lines;
  const char* order;
};

class TreeOrderTest : public TreeViewTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(TreeOrderTest, GetNextWalksDepthFirstAndStopsAfterTheLast) {
  Build(GetParam().lines);
  EXPECT_EQ(Order(), GetParam().order);
  // Item(i) counts in the same order, and the nodes know their place.
  std::string byIndex;
  for (int i = 0; i < tree->Items()->Count(); ++i) {
    byIndex += tree->Items()->Item(i)->Text() + " ";
    EXPECT_EQ(tree->Items()->Item(i)->AbsoluteIndex(), i);
  }
  EXPECT_EQ(byIndex, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TreeOrderTest,
    ::testing::Values(Shape{"Empty", {}, ""}, Shape{"Roots", {"a", "b", "c"}, "a b c "},
                      Shape{"Chain", {"a", ".b", "..c", "...d"}, "a b c d "},
                      // After a deep last child the walk climbs to the nearest ancestor with a sibling.
                      Shape{"ClimbsSeveralLevels", {"a", ".b", "..c", "...d", "e"}, "a b c d e "},
                      Shape{"Siblings", {"a", ".b", ".c", "..d", ".e", "f", ".g"}, "a b c d e f g "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeViewTest, AddObjectAppendsAfterTheLastSiblingAndAddChildObjectAsTheLastChild) {
  int data[3];
  TTreeNode* a = tree->Items()->AddObject(nullptr, "A", &data[0]);
  TTreeNode* b = tree->Items()->AddObject(nullptr, "B", &data[1]);
  TTreeNode* a1 = tree->Items()->AddChildObject(a, "A1", &data[2]);
  TTreeNode* a2 = tree->Items()->AddChildObject(a, "A2", nullptr);
  // A sibling names the level: the new node goes after a1's last sibling.
  TTreeNode* a3 = tree->Items()->AddObject(a1, "A3", nullptr);
  // No parent: a new root after all roots.
  TTreeNode* c = tree->Items()->AddChildObject(nullptr, "C", nullptr);

  EXPECT_EQ(Order(), "A A1 A2 A3 B C ");
  EXPECT_EQ(a3->Parent(), a);
  EXPECT_EQ(a3->Index(), 2);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(c->GetPrevSibling(), b);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(a2->GetPrevSibling(), a1);
  EXPECT_EQ(a1->Level(), 1);
  EXPECT_EQ(a->Count(), 3);
  EXPECT_EQ(a->Item(1), a2);
  EXPECT_EQ(a1->Data(), &data[2]);
  EXPECT_EQ(b->Data(), &data[1]);
  EXPECT_EQ(tree->Items()->Count(), 6);
  EXPECT_THROW(a->Item(3), ETreeViewError);
  EXPECT_THROW(tree->Items()->Item(6), ETreeViewError);
}

TEST_F(TreeViewTest, SelectionRaisesOnChangeOncePerChange) {
  Build({"a", ".b", "c"});
  TTreeNode* a = tree->Items()->GetFirstNode();
  TTreeNode* b = a->GetFirstChild();
  a->SetSelected(true);
  a->SetSelected(true);  // no change, no event
  tree->SetSelected(a);
  EXPECT_EQ(probe.changed, std::vector<TTreeNode*>{a});
  EXPECT_TRUE(a->Selected());

  // Selecting a hidden node opens its branch.
  ASSERT_FALSE(b->IsVisible());
  b->SetSelected(true);
  EXPECT_TRUE(b->IsVisible());
  EXPECT_EQ(tree->Selected(), b);
  EXPECT_EQ(probe.changed.size(), 2u);

  // Collapsing the branch moves the selection to the collapsed node.
  a->Collapse(false);
  EXPECT_EQ(tree->Selected(), a);
  ASSERT_EQ(probe.changed.size(), 3u);
  EXPECT_EQ(probe.changed.back(), a);
}

TEST_F(TreeViewTest, DeletingTheSelectionHandsItToTheNextSiblingElseThePreviousElseTheParent) {
  Build({"a", ".b", ".c", ".d"});
  TTreeNode* a = tree->Items()->GetFirstNode();
  a->Item(1)->SetSelected(true);
  probe.changed.clear();

  a->Item(1)->Delete();  // c
  ASSERT_EQ(tree->Selected(), a->Item(1));
  EXPECT_EQ(tree->Selected()->Text(), "d");
  a->Item(1)->Delete();  // d, the last
  EXPECT_EQ(tree->Selected()->Text(), "b");
  a->Item(0)->Delete();  // b, the only child
  EXPECT_EQ(tree->Selected(), a);
  EXPECT_EQ(probe.changed.size(), 3u);
  EXPECT_EQ(tree->Items()->Count(), 1);

  tree->Items()->Clear();
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(tree->Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeViewTest, AssigningNodesCopiesShapeTextsAndData) {
  int data = 0;
  TTreeNode* a = tree->Items()->AddObject(nullptr, "a", &data);
  tree->Items()->AddChild(a, "b");
  Owned<TTreeView> other(Construct<TTreeView>(nullptr));
  other->Items()->Add(nullptr, "old");
  other->SetItems(tree->Items());
  ASSERT_EQ(other->Items()->Count(), 2);
  EXPECT_EQ(other->Items()->GetFirstNode()->Data(), &data);
  EXPECT_EQ(other->Items()->GetFirstNode()->GetFirstChild()->Text(), "b");
}

TEST_F(TreeViewTest, KeysMoveTheSelectionThroughTheRowsShown) {
  Build({"a", ".b", "c"});
  TTreeNode* a = tree->Items()->GetFirstNode();
  a->SetSelected(true);
  auto press = [&](Word key) { tree->KeyDown(key, {}); };
  press(VK_DOWN);  // b is hidden, so c
  EXPECT_EQ(tree->Selected()->Text(), "c");
  press(VK_UP);
  press(VK_RIGHT);  // opens a
  EXPECT_TRUE(a->Expanded());
  press(VK_RIGHT);  // goes to its child
  EXPECT_EQ(tree->Selected()->Text(), "b");
  press(VK_LEFT);  // back to the parent
  EXPECT_EQ(tree->Selected(), a);
}

TEST_F(TreeViewTest, PlusAndMinusExpandAndCollapseAndStarOpensTheWholeBranch) {
  Build({"a", ".b", "..c", "d"});
  TTreeNode* a = tree->Items()->GetFirstNode();
  TTreeNode* b = a->GetFirstChild();
  a->SetSelected(true);
  Word key = VK_ADD;
  tree->KeyDown(key, {});
  EXPECT_TRUE(a->Expanded());
  EXPECT_FALSE(b->Expanded());
  key = VK_SUBTRACT;
  tree->KeyDown(key, {});
  EXPECT_FALSE(a->Expanded());
  key = VK_MULTIPLY;
  tree->KeyDown(key, {});
  EXPECT_TRUE(a->Expanded() && b->Expanded());
  // The characters do what the keypad's keys do (a keyboard may have none).
  char minus = '-';
  tree->KeyPress(minus);
  EXPECT_FALSE(a->Expanded());
  char plus = '+';
  tree->KeyPress(plus);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(plus, 0) << "taken";
}

TEST_F(TreeViewTest, NodeAtAPointFollowsRowsAndTheTextUnlessTheWholeRowSelects) {
  Build({"first", "second"});
  int h = tree->ItemHeight();
  TRect text = tree->NodeRect(tree->Items()->Item(1), true);
  EXPECT_EQ(tree->GetNodeAt(text.Left + 1, h + h / 2), tree->Items()->Item(1));
  EXPECT_EQ(tree->GetNodeAt(tree->ClientWidth() - 2, h / 2), nullptr);
  EXPECT_EQ(tree->GetNodeAt(text.Left + 1, 2 * h + 1), nullptr);  // below the last row
  tree->SetRowSelect(true);
  EXPECT_EQ(tree->GetNodeAt(tree->ClientWidth() - 2, h / 2), tree->Items()->Item(0));

  tree->MouseDown(mbLeft, {ssLeft}, tree->ClientWidth() - 2, h + 1);
  EXPECT_EQ(tree->Selected(), tree->Items()->Item(1));
}

TEST_F(TreeViewTest, RowsThatDoNotFitScrollWithTheSelectionAndTheBar) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("node" + std::to_string(i));
  Build(lines);
  int page = tree->RowsPerPage();
  ASSERT_LT(page, 20);
  EXPECT_EQ(tree->ClientWidth(), 200 - 4 - 16);  // the bar takes its room

  Word key = VK_END;
  tree->KeyDown(key, {});
  TTreeNode* last = tree->Items()->Item(19);
  EXPECT_EQ(tree->Selected(), last);
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(20 - page));
  EXPECT_LE(tree->NodeRect(last, false).Bottom, tree->ClientHeight());

  // The bar's up arrow, then a click on the track above the thumb.
  tree->MouseDown(mbLeft, {ssLeft}, tree->ClientWidth() + 3, 3);
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(19 - page));
  tree->MouseDown(mbLeft, {ssLeft}, tree->ClientWidth() + 3, 20);
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(std::max(0, 19 - 2 * page)));
  EXPECT_EQ(tree->Selected(), last);

  // Fewer rows than a page: back to the top, no bar.
  while (tree->Items()->Count() > 2) tree->Items()->GetFirstNode()->GetNextSibling()->Delete();
  EXPECT_EQ(tree->TopItem(), tree->Items()->GetFirstNode());
  EXPECT_EQ(tree->ClientWidth(), 200 - 4);
}

TEST_F(TreeViewTest, ExpandingKeepsTheTopRowAndCollapsingLeavesNoRoomBelowTheLast) {
  std::vector<std::string> lines{"a"};
  for (int i = 0; i < 20; ++i) lines.push_back(".a" + std::to_string(i));
  lines.push_back("b");
  Build(lines);
  TTreeNode* a = tree->Items()->GetFirstNode();
  tree->FullExpand();
  EXPECT_EQ(tree->TopItem(), a);

  Word key = VK_END;
  tree->KeyDown(key, {});
  ASSERT_NE(tree->TopItem(), a);
  a->Collapse(false);  // two rows left: both shown from the top
  EXPECT_EQ(tree->TopItem(), a);
  EXPECT_EQ(tree->Selected(), a->GetNextSibling());
}

TEST_F(TreeViewTest, NodeTextsAreEditedInPlaceUnlessTheTreeIsReadOnly) {
  Build({"alpha", "beta"});
  TTreeNode* alpha = tree->Items()->GetFirstNode();
  alpha->SetSelected(true);
  auto press = [&](Word key) { tree->KeyDown(key, {}); };
  auto type = [&](std::string_view text) {
    for (char c : text) tree->KeyPress(c);
  };

  tree->SetReadOnly(true);
  press(VK_F2);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_FALSE(alpha->EditText());

  tree->SetReadOnly(false);
  press(VK_F2);
  ASSERT_TRUE(tree->IsEditing());
  type("gamma\b\bma");  // the first character replaces the whole text
  Word enter = VK_RETURN;
  tree->KeyDown(enter, {});
  EXPECT_EQ(enter, 0);  // taken by the editing, not a dialog key
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(alpha->Text(), "gamma");

  press(VK_F2);
  type("lost");
  press(VK_ESCAPE);
  EXPECT_EQ(alpha->Text(), "gamma");

  // Moving the selection keeps what was typed.
  press(VK_F2);
  type("kept");
  tree->Items()->Item(1)->SetSelected(true);
  EXPECT_EQ(alpha->Text(), "kept");
}

// Counts the pixels of one colour in a row of the bitmap.
int CountInRow(TBitmap& bmp, int y, TColor color) {
  int n = 0;
  for (int x = 0; x < bmp.Width(); ++x) n += bmp.PixelColor(x, y) == ColorToRGB(color);
  return n;
}

TEST_F(TreeViewTest, PaintsTheSelectedRowHighlightedAcrossTheWholeRowWithRowSelect) {
  form->SetVisible(true);
  Build({"alpha", "beta"});
  tree->SetColor(clBtnFace);
  tree->SetFocus();
  tree->Items()->Item(1)->SetSelected(true);
  int h = tree->ItemHeight();
  TPoint offset = tree->ClientOffset();
  // The top line of each row lies above its text.
  int selectedRow = offset.Y + h, otherRow = offset.Y;

  TBitmap bmp;
  PaintControlTree(tree, &bmp);
  int textOnly = CountInRow(bmp, selectedRow, clHighlight);
  EXPECT_GT(textOnly, 0);
  EXPECT_LT(textOnly, tree->ClientWidth() / 2);
  EXPECT_EQ(CountInRow(bmp, otherRow, clHighlight), 0);
  EXPECT_GT(CountInRow(bmp, otherRow, clBtnFace), tree->ClientWidth() / 2);  // the tree's own colour

  tree->SetRowSelect(true);
  PaintControlTree(tree, &bmp);
  EXPECT_EQ(CountInRow(bmp, selectedRow, clHighlight), tree->ClientWidth());
}

TEST(StatusBarTest, SitsAlongTheBottomAndShowsItsSimpleText) {
  Owned<TForm> form(Construct<TForm>(nullptr));
  form->SetBorderStyle(bsToolWindow);
  form->SetClientWidth(200);
  form->SetClientHeight(100);
  TStatusBar* bar = Construct<TStatusBar>(form.get());
  bar->SetParent(form.get());
  bar->SetSimplePanel(true);
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
  EXPECT_EQ(bar->Width(), form->ClientWidth());

  TBitmap blank, text;
  PaintControlTree(bar, &blank);
  bar->SetSimpleText("Hello");
  PaintControlTree(bar, &text);
  int changed = 0;
  for (int y = 0; y < bar->Height(); ++y)
    for (int x = 0; x < bar->Width(); ++x) changed += blank.PixelColor(x, y) != text.PixelColor(x, y);
  EXPECT_GT(changed, 10);
}

}  // namespace
