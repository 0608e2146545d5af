// Menus, actions and drop-down lists, headless: read from a layout and
// written back, driven through window messages and the named input, as a
// window system's input would drive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActnList.h"
#include "Forms.h"
#include "Menus.h"
#include "Messages.h"
#include "ObjectText.h"
#include "StdCtrls.h"

namespace {

using Log = std::vector<std::string>;

bool AnyPixelIs(const TBitmap& picture, const TRect& r, TColor colour) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (picture.PixelColor(x, y) == colour) return true;
  return false;
}

class TMenuForm : public TForm {
  DECLARE_CLASS(TMenuForm, TForm)
 public:
  void Clicked(TObject* sender) { log.push_back(static_cast<TComponent*>(sender)->Name()); }
  void SaveExecute(TObject* sender) {
    auto* action = static_cast<TBasicAction*>(sender);
    log.push_back("save by " + (action->ActionComponent() ? action->ActionComponent()->Name() : std::string("?")));
  }
  void SaveUpdate(TObject* sender) { static_cast<TCustomAction*>(sender)->SetEnabled(canSave); }
  void Changed(TObject* sender) { log.push_back("change " + static_cast<TComponent*>(sender)->Name()); }
  Log log;
  bool canSave = true;
};

struct TMenuForm::Published {
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TMenuForm::Clicked>("Clicked", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMenuForm::SaveExecute>("SaveExecute", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMenuForm::SaveUpdate>("SaveUpdate", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TMenuForm::Changed>("Changed", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TMenuForm, "MenusTest")

// What the writer writes of the menus and actions: the items in their
// order, defaults left out, and nothing an item or button takes from its
// action.
const char* const MenusText = R"(  object MainMenu: TMainMenu
    Left = 8
    Top = 8
    object FileMenu: TMenuItem
      Caption = '&File'
      object OpenItem: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = Clicked
      end
      object SaveItem: TMenuItem
        Action = SaveAction
      end
      object Line: TMenuItem
        Caption = '-'
      end
      object Recent: TMenuItem
        Caption = '&Recent'
        object First: TMenuItem
          Caption = 'First'
          OnClick = Clicked
        end
      end
      object ExitItem: TMenuItem
        Caption = 'E&xit'
        Enabled = False
        OnClick = Clicked
      end
    end
    object ViewMenu: TMenuItem
      Caption = '&View'
      object Big: TMenuItem
        AutoCheck = True
        Caption = 'Big'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Small: TMenuItem
        AutoCheck = True
        Caption = 'Small'
        Default = True
        GroupIndex = 1
        RadioItem = True
      end
    end
  end
  object EditMenu: TPopupMenu
    Left = 40
    Top = 8
    object CutItem: TMenuItem
      Caption = 'Cu&t'
      OnClick = Clicked
    end
  end
  object Actions: TActionList
    Left = 72
    Top = 8
    object SaveAction: TAction
      Caption = '&Save'
      ShortCut = 16467
      OnExecute = SaveExecute
      OnUpdate = SaveUpdate
    end
    object HelpAction: TAction
      Caption = 'Help'
      ShortCut = 112
      OnExecute = Clicked
    end
  end
)";

std::string FormText() {
  return std::string(R"(object MenuForm: TMenuForm
  Left = 0
  Top = 0
  Caption = 'Menus'
  ClientHeight = 200
  ClientWidth = 300
  Menu = MainMenu
  object Edit: TEdit
    Left = 10
    Top = 10
    Width = 120
    Height = 21
    PopupMenu = EditMenu
    TabOrder = 0
  end
  object SaveButton: TButton
    Left = 10
    Top = 40
    Width = 75
    Height = 25
    Action = SaveAction
    TabOrder = 1
  end
  object Combo: TComboBox
    Left = 150
    Top = 10
    Width = 100
    Height = 21
    Style = csDropDownList
    TabOrder = 2
    OnChange = Changed
    Items.Strings = (
      'One'
      'Two'
      'Three')
  end
)") + MenusText + "end\n";
}

std::string WrittenText(TComponent* root) {
  TStringStream binary;
  binary.WriteComponent(root);
  return ObjectBinaryToText(binary.DataString());
}

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputQueue().Clear();
    form.reset(CreateNew<TMenuForm>(nullptr));
    TStringStream binary(ObjectTextToBinary(FormText()));
    binary.ReadComponent(form.get());
    form->Show();
  }
  void TearDown() override {
    CloseAllPopups();
    ReleaseMouseCapture();
  }

  template <class T>
  T* Find(const char* name) {
    return As<T>(form->FindComponent(name));
  }
  // A line of the named input, as the host's scripts write it.
  void Input(const std::string& line) { DispatchInput(form.get(), ParseInputEvent(line)); }
  void Key(Word key, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = TMessageKind::KeyDown;
    m.Key = key;
    m.Shift = shift;
    DispatchMessage(form.get(), m);
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (TPopupWindow* p : OpenPopups()) names.push_back(p->Name());
    return names;
  }
  // The selected row of the innermost pop-up, told by its highlight.
  std::string Highlighted() {
    TPopupWindow* popup = OpenPopups().back();
    TBitmap picture;
    PaintControlTree(popup, &picture);
    for (int i = 0; i < popup->ItemCount(); ++i) {
      const TRect r = popup->ItemRect(i);
      if (r.Height() > 0 && picture.PixelColor(r.Left + 1, r.Top + 1) == ColorToRGB(clHighlight))
        return popup->ItemText(i);
    }
    return "";
  }

  Owned<TMenuForm> form;
};

using Names = std::vector<std::string>;

TEST_F(MenusTest, ALayoutsMenusAndActionsReadAndWriteBackAsTheyWere) {
  TMainMenu* menu = Find<TMainMenu>("MainMenu");
  ASSERT_EQ(form->Menu(), menu);
  ASSERT_EQ(menu->Items()->Count(), 2);
  TMenuItem* file = menu->Items()->Items(0);
  EXPECT_EQ(file->Count(), 5);
  EXPECT_EQ(file->Items(3)->Items(0)->Name(), "First");
  EXPECT_EQ(Find<TMenuItem>("SaveItem")->Caption(), "&Save");
  EXPECT_EQ(Find<TMenuItem>("SaveItem")->ShortCut(), scCtrl | 'S');
  EXPECT_EQ(Find<TButton>("SaveButton")->Caption(), "&Save");
  EXPECT_FALSE(Find<TMenuItem>("Big")->Checked() && Find<TMenuItem>("Small")->Checked());
  EXPECT_EQ(Find<TAction>("SaveAction")->ActionList(), Find<TActionList>("Actions"));
  // The layout's client height holds under the menu bar.
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(WindowSurfaceRect(form.get()).Height(), 200 + MenuBarHeight);

  const std::string written = WrittenText(form.get());
  EXPECT_NE(written.find(MenusText), std::string::npos) << written;
  EXPECT_NE(written.find("  Menu = MainMenu\n"), std::string::npos) << written;
  EXPECT_NE(written.find("    Action = SaveAction\n    TabOrder = 1\n"), std::string::npos) << written;
  // What is taken from the action is stored once it differs.
  Find<TMenuItem>("SaveItem")->SetCaption("Keep");
  EXPECT_NE(WrittenText(form.get()).find("Action = SaveAction\n        Caption = 'Keep'"), std::string::npos);
}

TEST_F(MenusTest, ShortCutsAndCaptionsAreTold) {
  struct Case {
    TShortCut shortCut;
    const char* text;
  } cases[] = {{scCtrl | 'S', "Ctrl+S"}, {scShift | scCtrl | 'Z', "Shift+Ctrl+Z"}, {VK_F4, "F4"},
               {scAlt | VK_DELETE, "Alt+Del"}, {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
  EXPECT_EQ(ShortCut('S', TShiftState{ssCtrl}), 16467);
  EXPECT_EQ(StripHotkey("E&xit && &&go"), "Exit & &go");
  EXPECT_EQ(GetHotkey("&&Fish &chips"), 'C');
  EXPECT_EQ(GetHotkey("none"), 0);
}

TEST_F(MenusTest, ItemsRefuseWhatCannotBe) {
  TMenuItem* file = Find<TMenuItem>("FileMenu");
  EXPECT_THROW(
      {
        try {
          file->Items(9);
        } catch (const EMenuError& e) {
          EXPECT_STREQ(e.what(), "Menu index out of range");
          throw;
        }
      },
      EMenuError);
  try {
    file->Add(Find<TMenuItem>("First"));
    FAIL() << "an item with a parent was added again";
  } catch (const EMenuError& e) {
    EXPECT_STREQ(e.what(), "Menu inserted twice");
  }
  // An item freed leaves its parent; its sub-items go with it.
  Find<TMenuItem>("Recent")->Free();
  EXPECT_EQ(file->Count(), 4);
  EXPECT_EQ(form->FindComponent("First"), nullptr);
}

TEST_F(MenusTest, TheMenuBarIsPaintedAboveTheClientAreaAndShowsWhichMenuIsOpen) {
  TBitmap closed, open;
  PaintControlTree(form.get(), &closed);
  const TRect bar = form->MenuBarRect();
  const TRect file = MenuBarItemRects(form->Menu(), bar, form->Font())[0];
  EXPECT_EQ(bar.Top, form->FrameWidth() + form->CaptionHeight());
  EXPECT_EQ(form->ClientOffset().Y, bar.Bottom);
  // The bar's face, with the captions' ink in the items.
  EXPECT_EQ(closed.PixelColor(bar.Right - 2, bar.Top + 2), ColorToRGB(clMenu));
  EXPECT_TRUE(AnyPixelIs(closed, file, ColorToRGB(clMenuText)));
  EXPECT_EQ(closed.PixelColor(file.Left, file.Top), ColorToRGB(clMenu));
  Input("alt F");
  PaintControlTree(form.get(), &open);
  EXPECT_EQ(open.PixelColor(file.Left, file.Top), ColorToRGB(clBtnShadow)) << "File is not pushed in";
}

TEST_F(MenusTest, AClickOnTheBarOpensAMenuBelowItsItemAndAClickOnAnItemRunsIt) {
  const TRect bar = form->MenuBarRect();
  const TRect file = MenuBarItemRects(form->Menu(), bar, form->Font())[0];
  // The bar lies above the client area: at negative client coordinates.
  Input(Format("click MenuForm %d %d", {file.Left + 4, file.Top + 4 - form->ClientOffset().Y}));
  ASSERT_EQ(OpenNames(), Names{"FileMenu"});
  TPopupWindow* popup = OpenPopups().back();
  EXPECT_EQ(popup->Left(), form->Left() + file.Left);
  EXPECT_EQ(popup->Top(), form->Top() + file.Bottom);
  EXPECT_TRUE(FindWindowRecord(popup->Handle()).has_value()) << "a pop-up is a window record";
  Input("item FileMenu Open...");
  EXPECT_EQ(form->log, Log{"OpenItem"});
  EXPECT_TRUE(OpenPopups().empty());
  // A click on a disabled item or a line does nothing and keeps the menu open.
  Input(Format("click MenuForm %d %d", {file.Left + 4, file.Top + 4 - form->ClientOffset().Y}));
  Input("item FileMenu Exit");
  Input("item FileMenu 2");
  EXPECT_EQ(OpenNames(), Names{"FileMenu"});
  EXPECT_EQ(form->log, Log{"OpenItem"});
  // A second press on the bar's item closes its menu.
  Input(Format("click MenuForm %d %d", {file.Left + 4, file.Top + 4 - form->ClientOffset().Y}));
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MenusTest, TheKeyboardWalksTheMenusAndTheirSubMenus) {
  Input("alt F");
  ASSERT_EQ(OpenNames(), Names{"FileMenu"});
  EXPECT_EQ(Highlighted(), "&Open...");
  Input("key Down");
  EXPECT_EQ(Highlighted(), "&Save");
  Input("key Down");  // over the line
  EXPECT_EQ(Highlighted(), "&Recent");
  Input("key Down");  // over the disabled Exit, round to the top
  EXPECT_EQ(Highlighted(), "&Open...");
  Input("key Up");
  Input("key Right");  // Recent's sub-menu opens beside it
  ASSERT_EQ(OpenNames(), (Names{"FileMenu", "Recent"}));
  EXPECT_EQ(OpenPopups()[1]->Left(), OpenPopups()[0]->Left() + OpenPopups()[0]->Width() - 3);
  Input("key Left");
  EXPECT_EQ(OpenNames(), Names{"FileMenu"});
  Input("key Right");  // on Recent: into it again
  Input("key Escape");
  EXPECT_EQ(OpenNames(), Names{"FileMenu"});
  Input("key Down");  // off Recent, round to Open; Right goes along the bar
  Input("key Right");
  EXPECT_EQ(OpenNames(), Names{"ViewMenu"});
  Input("key Left");
  EXPECT_EQ(OpenNames(), Names{"FileMenu"});
  Input("key R");  // an accelerator opens its sub-menu, then runs its item
  Input("key Enter");
  EXPECT_EQ(form->log, Log{"First"});
  EXPECT_TRUE(OpenPopups().empty());
  Input("alt F");
  Input("key X");  // disabled
  EXPECT_EQ(OpenNames(), Names{"FileMenu"});
  Input("key Escape");
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(form->log, Log{"First"});
}

TEST_F(MenusTest, WhileAMenuIsOpenAPressBesideItOnlyClosesItAndKeysGoToIt) {
  Find<TButton>("SaveButton")->OnClick = MakeEvent<TNotifyEvent, &TMenuForm::Clicked>(form.get());
  Find<TEdit>("Edit")->SetFocus();
  Input("alt F");
  Input("text abc");  // characters go to the menu, not the edit box
  EXPECT_EQ(Find<TEdit>("Edit")->Text(), "");
  Input("click SaveButton");
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(form->log, Log{}) << "the press that closed the menu clicked the button";
  Input("click SaveButton");
  EXPECT_EQ(form->log, Log{"SaveButton"});
}

TEST_F(MenusTest, ShortCutKeysRunMenuItemsAndActions) {
  Find<TEdit>("Edit")->SetFocus();
  Input("key Ctrl+O");
  Input("key Ctrl+S");  // the item takes the action's short cut
  Input("key F1");      // an action no item shows
  EXPECT_EQ(form->log, (Log{"OpenItem", "save by SaveItem", "HelpAction"}));
  EXPECT_EQ(Find<TEdit>("Edit")->Text(), "");
  form->log.clear();
  form->canSave = false;  // the action's OnUpdate disables it, and its clients
  UpdateAllActions();
  EXPECT_FALSE(Find<TMenuItem>("SaveItem")->Enabled());
  EXPECT_FALSE(Find<TButton>("SaveButton")->Enabled());
  Input("key Ctrl+S");
  EXPECT_EQ(form->log, Log{});
  form->canSave = true;
  UpdateAllActions();
  Input("click SaveButton");
  EXPECT_EQ(form->log, Log{"save by SaveButton"});
}

// What the item and the button were given of their own outlives the
// action's updates; what they still show of the action follows it.
TEST_F(MenusTest, AnActionsUpdateLeavesTheClientsOwnCaptionsAlone) {
  TMenuItem* item = Find<TMenuItem>("SaveItem");
  TButton* button = Find<TButton>("SaveButton");
  item->SetCaption("Store");
  form->canSave = false;
  Input("alt F");
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(item->Caption(), "Store");
  EXPECT_FALSE(button->Enabled());
  CloseAllPopups();
  Find<TAction>("SaveAction")->SetShortCut(scCtrl | 'W');
  EXPECT_EQ(item->ShortCut(), scCtrl | 'W');
  EXPECT_EQ(button->Caption(), "&Save");
}

TEST_F(MenusTest, RadioItemsOfAGroupCheckOneAtATime) {
  TMenuItem* big = Find<TMenuItem>("Big");
  TMenuItem* small = Find<TMenuItem>("Small");
  Input("alt V");
  Input("item ViewMenu Small");
  EXPECT_TRUE(small->Checked());
  EXPECT_FALSE(big->Checked());
  big->SetChecked(true);
  EXPECT_FALSE(small->Checked());
  // A checked radio item shows its dot (Small is the selected row).
  Input("alt V");
  Input("key Down");
  TBitmap picture;
  PaintControlTree(OpenPopups().back(), &picture);
  const TRect row = OpenPopups().back()->ItemRect(0);
  EXPECT_TRUE(AnyPixelIs(picture, TRect{row.Left, row.Top, row.Left + 18, row.Bottom}, ColorToRGB(clMenuText)));
  const TRect next = OpenPopups().back()->ItemRect(1);
  EXPECT_FALSE(
      AnyPixelIs(picture, TRect{next.Left, next.Top, next.Left + 18, next.Bottom}, ColorToRGB(clHighlightText)));
}

TEST_F(MenusTest, ARightClickPopsTheControlsMenuUpAtThePointerKeptOnTheScreen) {
  Input("rightclick Edit 5 5");
  ASSERT_EQ(OpenNames(), Names{"EditMenu"});
  TPopupMenu* menu = Find<TPopupMenu>("EditMenu");
  EXPECT_EQ(menu->PopupComponent(), Find<TEdit>("Edit"));
  const TPoint at = Find<TEdit>("Edit")->ClientToScreen(TPoint{5, 5});
  EXPECT_EQ(OpenPopups().back()->Left(), at.X);
  EXPECT_EQ(OpenPopups().back()->Top(), at.Y);
  Input("item EditMenu Cut");
  EXPECT_EQ(form->log, Log{"CutItem"});

  // Near the screen's corner it opens to the left of and above the point.
  menu->Popup(ScreenWidth - 2, ScreenHeight - 2);
  TPopupWindow* popup = OpenPopups().back();
  EXPECT_EQ(popup->Left() + popup->Width(), ScreenWidth - 2);
  EXPECT_EQ(popup->Top() + popup->Height(), ScreenHeight - 2);
  CloseAllPopups();

  // Without AutoPopup nothing opens.
  menu->SetAutoPopup(false);
  Input("rightclick Edit 5 5");
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MenusTest, AFreedMenuClosesItsPopupAndLeavesTheForm) {
  Input("alt F");
  Find<TMainMenu>("MainMenu")->Free();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(form->MenuBarRect(), TRect{});
  Input("key Ctrl+O");  // no menu, no short cut
  EXPECT_EQ(form->log, Log{});
}

// ---------------------------------------------------------------------------
// The combo box's drop-down list

TEST_F(MenusTest, AComboBoxDropsItsListAndTheMouseChooses) {
  auto* combo = Find<TComboBox>("Combo");
  Input("click Combo 10 10");  // csDropDownList: anywhere on the box
  ASSERT_TRUE(combo->DroppedDown());
  ASSERT_EQ(OpenNames(), Names{"Combo"});
  TPopupWindow* list = OpenPopups().back();
  EXPECT_EQ(list->Top(), combo->ClientToScreen(TPoint{0, 0}).Y + combo->Height());
  EXPECT_EQ(list->Width(), combo->Width());
  EXPECT_EQ(list->ItemCount(), 3);
  Input("item Combo Two");
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "Two");
  EXPECT_EQ(form->log, Log{"change Combo"});
  // Choosing the same again changes nothing; a press beside the list closes it.
  Input("click Combo");
  Input("item Combo Two");
  Input("click Combo");
  Input("click Edit");
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(form->log, Log{"change Combo"});
}

// Its rows are the box's ItemHeight high, a click choosing by them.
TEST_F(MenusTest, AComboBoxListsItsItemsInRowsOfItsItemHeight) {
  auto* combo = Find<TComboBox>("Combo");
  combo->SetItemHeight(20);
  Input("click Combo 10 10");
  ASSERT_TRUE(combo->DroppedDown());
  TPopupWindow* list = OpenPopups().back();
  EXPECT_EQ(list->Height(), 3 * 20 + 2);
  EXPECT_EQ(list->ItemRect(2), (TRect{1, 41, list->Width() - 1, 61}));
  list->MouseUp(mbLeft, TShiftState{}, 10, 45);
  EXPECT_EQ(combo->Text(), "Three");
}

TEST_F(MenusTest, AComboBoxListIsDrivenByTheKeys) {
  auto* combo = Find<TComboBox>("Combo");
  combo->SetFocus();
  struct Step {
    const char* key;
    bool dropped;
    int index;
  } steps[] = {
      {"key Down", false, 0},      // closed: the arrows choose
      {"key Alt+Down", true, 0},   // dropped, One highlighted
      {"key Down", true, 0},       // the highlight moves, the choice waits
      {"key Escape", false, 0},    // closed, nothing chosen
      {"key F4", true, 0},
      {"key End", true, 0},
      {"key Enter", false, 2},     // Three
      {"key F4", true, 2},
      {"key T", true, 2},          // the next item beginning with T: Two
      {"key F4", false, 1},
  };
  for (const Step& s : steps) {
    Input(s.key);
    EXPECT_EQ(combo->DroppedDown(), s.dropped) << s.key;
    EXPECT_EQ(combo->ItemIndex(), s.index) << s.key;
  }
  EXPECT_EQ(form->log, (Log{"change Combo", "change Combo", "change Combo"}));
}

TEST_F(MenusTest, ADropDownComboOpensOnlyFromItsButton) {
  auto* combo = Find<TComboBox>("Combo");
  combo->SetStyle(csDropDown);
  Input("click Combo 10 10");
  EXPECT_FALSE(combo->DroppedDown());
  Input(Format("click Combo %d 10", {combo->ClientWidth() - 5}));
  EXPECT_TRUE(combo->DroppedDown());
  // The list shows the highlighted row.
  Input("key Down");
  TBitmap picture;
  PaintControlTree(OpenPopups().back(), &picture);
  const TRect row = OpenPopups().back()->ItemRect(0);
  EXPECT_EQ(picture.PixelColor(row.Left + 1, row.Top + 1), ColorToRGB(clHighlight));
}

// A list longer than DropDownCount: a bar beside its rows, whose arrow,
// track, thumb and the wheel scroll them; a click chooses a row scrolled
// into view.
TEST_F(MenusTest, ALongDropDownListScrollsWithItsBar) {
  auto* combo = Find<TComboBox>("Combo");
  for (int i = 4; i <= 20; ++i) combo->Items()->Add("Item" + std::to_string(i));
  combo->SetDropDownCount(5);
  Input("click Combo 10 10");
  ASSERT_TRUE(combo->DroppedDown());
  TPopupWindow* list = OpenPopups().back();
  EXPECT_EQ(list->ItemRect(0).Right, list->Width() - 1 - ScrollBarSize) << "the rows leave the bar its room";
  auto firstShown = [&] {
    for (int i = 0; i < list->ItemCount(); ++i)
      if (!IsRectEmpty(list->ItemRect(i))) return i;
    return -1;
  };
  auto mouse = [&](TMessageKind kind, TPoint p, int wheel = 0) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = p;
    m.WheelDelta = wheel;
    DispatchMessage(list, m);
  };
  auto click = [&](TPoint p) {
    for (TMessageKind kind : {TMessageKind::MouseMove, TMessageKind::MouseDown, TMessageKind::MouseUp}) mouse(kind, p);
  };
  const TRect bar{list->Width() - 1 - ScrollBarSize, 1, list->Width() - 1, list->Height() - 1};
  const int barX = (bar.Left + bar.Right) / 2;
  click(TPoint{barX, bar.Bottom - 4});  // the down arrow
  ASSERT_TRUE(combo->DroppedDown()) << "a press on the bar chose a row";
  EXPECT_EQ(firstShown(), 1);
  mouse(TMessageKind::MouseWheel, TPoint{20, 20}, -120);
  EXPECT_EQ(firstShown(), 4);
  click(TPoint{barX, bar.Bottom - ScrollBarSize - 2});  // the track below the thumb: a page
  EXPECT_EQ(firstShown(), 9);

  // The thumb: caught and dragged to the top, then to the bottom.
  TScrollBarTrack track(sbVertical);
  track.SetRange(0, 19, 5);
  track.SetPosition(9);
  const TPoint thumb = CenterPoint(track.PartsIn(bar).Thumb);
  mouse(TMessageKind::MouseMove, thumb);
  mouse(TMessageKind::MouseDown, thumb);
  mouse(TMessageKind::MouseMove, TPoint{barX, 0});
  EXPECT_EQ(firstShown(), 0);
  mouse(TMessageKind::MouseMove, TPoint{barX, list->Height() + 40});
  mouse(TMessageKind::MouseUp, TPoint{barX, list->Height() + 40});
  EXPECT_EQ(firstShown(), 15);
  EXPECT_EQ(combo->ItemIndex(), -1) << "releasing the thumb chooses nothing";

  TBitmap picture;
  PaintControlTree(list, &picture);
  EXPECT_TRUE(AnyPixelIs(picture, bar, ColorToRGB(cl3DDkShadow))) << "the bar is painted";
  click(CenterPoint(list->ItemRect(17)));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Item18");
}

// ---------------------------------------------------------------------------
// Tab over what cannot take the focus

TEST(TabOrderTest, TabAndShiftTabPassOverDisabledAndHiddenStopsBothWays) {
  Owned<TForm> form(CreateNew<TForm>(nullptr));
  std::vector<TEdit*> edits;
  TPanel* panel = Construct<TPanel>(form.get());
  for (int i = 0; i < 6; ++i) {
    edits.push_back(Construct<TEdit>(form.get()));
    edits.back()->SetName("Edit" + std::to_string(i));
    edits.back()->SetParent(i == 3 ? static_cast<TWinControl*>(panel) : form.get());
  }
  panel->SetParent(form.get());
  panel->SetTabOrder(3);
  edits[1]->SetEnabled(false);
  edits[2]->SetVisible(false);
  panel->SetEnabled(false);  // what it holds cannot take the focus either
  form->Show();
  auto tab = [&](bool back) {
    TWindowMessage m;
    m.Kind = TMessageKind::KeyDown;
    m.Key = VK_TAB;
    if (back) m.Shift.Include(ssShift);
    DispatchMessage(form.get(), m);
    return FocusedControl() ? FocusedControl()->Name() : "";
  };
  edits[0]->SetFocus();
  EXPECT_EQ(tab(false), "Edit4");
  EXPECT_EQ(tab(false), "Edit5");
  EXPECT_EQ(tab(false), "Edit0");
  EXPECT_EQ(tab(true), "Edit5");
  EXPECT_EQ(tab(true), "Edit4");
  EXPECT_EQ(tab(true), "Edit0");
}

}  // namespace
