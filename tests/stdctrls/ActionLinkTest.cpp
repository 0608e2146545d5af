// Controls linked to actions: what they take from the action, what they
// keep of their own, what is stored, and a click running the action.
#include <gtest/gtest.h>

#include <string>

#include "ActnList.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "FormInput.h"
#include "ObjectText.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

std::string Written(TComponent* root) {
  TStringStream binary;
  binary.WriteComponent(root);
  return ObjectBinaryToText(binary.DataString());
}

// The written lines of the component named `name`, up to its first child or end.
std::string OwnLines(TComponent* root, const std::string& name) {
  const std::string text = Written(root);
  const std::size_t at = text.find("object " + name + ":");
  if (at == std::string::npos) return "";
  const std::size_t next = text.find("object ", at + 1), end = text.find("end\n", at);
  return text.substr(at, std::min(next, end) - at);
}

class ActionLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.reset(YellowHost(400, 300).release());
    host->SetName("Host");
    action = Construct<TAction>(host.get());
    action->SetName("SaveAction");
    action->SetCaption("&Save");
    action->SetHint("Saves the file");
    action->SetEnabled(false);
  }
  template <class T>
  T* Add(const char* name) {
    T* c = Construct<T>(host.get());
    c->SetName(name);
    if (auto* bar = DynCast<TToolBar>(host->FindComponent("Bar")); bar && Is<TToolButton>(c)) c->SetParent(bar);
    else if (!Is<TCustomForm>(c)) c->SetParent(host.get());
    return c;
  }

  Owned<TPanel> host;
  TAction* action = nullptr;
};

// Every control that publishes Action takes the action's caption, hint and
// state, and stores none of them.
TEST_F(ActionLinkTest, ControlsThatPublishActionTakeItsValuesAndStoreNoneOfThem) {
  Add<TToolBar>("Bar");
  const TClass linked[] = {TButton::StaticClass(),     TBitBtn::StaticClass(),     TCheckBox::StaticClass(),
                           TRadioButton::StaticClass(), TSpeedButton::StaticClass(), TToolButton::StaticClass(),
                           TStatusBar::StaticClass()};
  for (TClass cls : linked) {
    const std::string name = std::string("The") + (cls->ClassName() + 1);
    auto* control = static_cast<TControl*>(CreateComponent(cls, host.get()));
    control->SetName(name);
    control->SetParent(cls == TToolButton::StaticClass() ? static_cast<TWinControl*>(host->FindComponent("Bar"))
                                                          : host.get());
    const TPropInfo* p = GetPropInfo(cls, "Action");
    ASSERT_NE(p, nullptr) << cls->ClassName();
    SetObjectProp(control, p, action);
    EXPECT_EQ(control->Action(), action);
    EXPECT_EQ(control->Caption(), "&Save") << name;
    EXPECT_EQ(control->Hint(), "Saves the file") << name;
    EXPECT_FALSE(control->Enabled()) << name;
    const std::string own = OwnLines(host.get(), name);
    EXPECT_NE(own.find("Action = SaveAction"), std::string::npos) << own;
    for (const char* taken : {"Caption", "Hint", "Enabled"}) EXPECT_EQ(own.find(taken), std::string::npos) << own;
  }
  // Labels and edit boxes have no action on the platform.
  EXPECT_EQ(GetPropInfo(TLabel::StaticClass(), "Action"), nullptr);
  EXPECT_EQ(GetPropInfo(TEdit::StaticClass(), "Action"), nullptr);
  EXPECT_NE(GetPropInfo(TForm::StaticClass(), "Action"), nullptr);
}

// A value the control was given of its own stays when the action changes
// something else; one it still shows as the action's follows.
TEST_F(ActionLinkTest, OnlyWhatTheControlStillTakesFromTheActionFollowsIt) {
  auto* button = Add<TSpeedButton>("Button");
  button->SetAction(action);
  button->SetCaption("Keep");
  action->SetEnabled(true);
  EXPECT_EQ(button->Caption(), "Keep");
  EXPECT_TRUE(button->Enabled());
  action->SetHint("Stores it");
  EXPECT_EQ(button->Hint(), "Stores it");
  const std::string own = OwnLines(host.get(), "Button");
  EXPECT_NE(own.find("Caption = 'Keep'"), std::string::npos) << own;
  EXPECT_EQ(own.find("Hint"), std::string::npos) << own;
  // Once the action is gone, the values are the control's and stored.
  action->Free();
  EXPECT_EQ(button->Action(), nullptr);
  EXPECT_NE(OwnLines(host.get(), "Button").find("Hint = 'Stores it'"), std::string::npos);
}

TEST_F(ActionLinkTest, CheckedReachesCheckBoxesAndButtonsThatStayDown) {
  Add<TToolBar>("Bar");
  auto* check = Add<TCheckBox>("Check");
  auto* radio = Add<TRadioButton>("Radio");
  auto* speed = Add<TSpeedButton>("Speed");
  speed->SetAllowAllUp(true);
  auto* tool = Add<TToolButton>("Tool");
  tool->SetStyle(tbsCheck);
  action->SetGroupIndex(3);
  for (TControl* c : std::initializer_list<TControl*>{check, radio, speed, tool}) c->SetAction(action);
  action->SetChecked(true);
  action->SetImageIndex(2);
  EXPECT_TRUE(check->Checked());
  EXPECT_TRUE(radio->Checked());
  EXPECT_EQ(speed->GroupIndex(), 3);
  EXPECT_TRUE(speed->Down());
  EXPECT_TRUE(tool->Down());
  EXPECT_EQ(tool->ImageIndex(), 2);
  for (const char* name : {"Check", "Radio"})
    EXPECT_EQ(OwnLines(host.get(), name).find("Checked ="), std::string::npos) << OwnLines(host.get(), name);
  for (const char* name : {"Speed", "Tool"})
    EXPECT_EQ(OwnLines(host.get(), name).find("Down"), std::string::npos) << OwnLines(host.get(), name);
  EXPECT_EQ(OwnLines(host.get(), "Tool").find("ImageIndex"), std::string::npos);
  action->SetChecked(false);
  EXPECT_FALSE(check->Checked());
  EXPECT_FALSE(radio->Checked());
  EXPECT_FALSE(speed->Down());
  EXPECT_FALSE(tool->Down());
}

// The reference to the action is fixed up after the control's own values
// were read: a caption of its own in the layout stays.
TEST(ActionLinkLayoutTest, AControlsOwnValuesInALayoutOutliveTheLinkToTheAction) {
  const std::string children = R"(  object Linked: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Action = SaveAction
    TabOrder = 0
  end
  object Own: TCheckBox
    Left = 8
    Top = 40
    Width = 97
    Height = 17
    Action = SaveAction
    Caption = 'Mine'
    State = cbChecked
    TabOrder = 1
  end
  object Actions: TActionList
    Left = 120
    Top = 8
    object SaveAction: TAction
      Caption = '&Save'
      Checked = True
    end
  end
)";
  Owned<TForm> form(CreateNew<TForm>(nullptr));
  TStringStream binary(ObjectTextToBinary("object Host: TForm\n" + children + "end\n"));
  binary.ReadComponent(form.get());
  auto* linked = As<TButton>(form->FindComponent("Linked"));
  auto* own = As<TCheckBox>(form->FindComponent("Own"));
  EXPECT_EQ(linked->Caption(), "&Save");
  EXPECT_EQ(own->Caption(), "Mine");
  EXPECT_TRUE(own->Checked());
  EXPECT_NE(Written(form.get()).find(children), std::string::npos) << Written(form.get());
}

// Which control ran the action, each time it ran.
struct ExecutionLog : TObject {
  void Executed(TObject* sender) {
    auto* a = static_cast<TBasicAction*>(sender);
    ran.push_back(a->ActionComponent() ? a->ActionComponent()->Name() : "?");
  }
  std::vector<std::string> ran;
};

class ActionInputTest : public FormInputTest {};

TEST_F(ActionInputTest, AClickOnALinkedControlRunsTheAction) {
  ExecutionLog log;
  std::vector<std::string>& ran = log.ran;
  auto* action = Construct<TAction>(form.get());
  action->SetName("Run");
  action->SetCaption("Run");
  action->OnExecute = MakeEvent<TNotifyEvent, &ExecutionLog::Executed>(&log);
  auto* speed = Add<TSpeedButton>("Speed", form.get(), TRect{10, 10, 33, 32});
  auto* check = Add<TCheckBox>("Check", form.get(), TRect{10, 40, 110, 57});
  speed->SetAction(action);
  check->SetAction(action);
  Click(speed, TPoint{5, 5});
  Click(check, TPoint{5, 8});
  EXPECT_EQ(ran, (std::vector<std::string>{"Speed", "Check"}));
  // A disabled action leaves its controls disabled: a click runs nothing.
  action->SetEnabled(false);
  Click(speed, TPoint{5, 5});
  EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
