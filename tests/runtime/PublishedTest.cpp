#include "Support.h"

namespace {

// A published property as the streaming sees it: its name, default and the
// name of its stored test (empty: stored whenever it differs from the default).
struct Published {
  const char* Name;
  std::int64_t Default;
  const char* Stored;
};
constexpr std::int64_t None = NoDefault;

// The names of published properties, or of the expected ones.
template <class Property>
std::vector<std::string> Names(std::span<const Property> props) {
  std::vector<std::string> names;
  for (const Property& p : props) names.push_back(p.Name);
  return names;
}

// The class's own published properties begin with `expected`, each with its
// default and stored test, then come `events`, in this order, and nothing else.
void ExpectOwnProperties(TClass cls, std::span<const Published> expected, const std::vector<std::string>& events) {
  std::vector<std::string> all = Names(expected);
  all.insert(all.end(), events.begin(), events.end());
  EXPECT_EQ(Names(cls->Properties), all) << cls->Name;
  for (const Published& p : expected) {
    const TPropInfo* info = GetPropInfo(cls, p.Name);
    ASSERT_TRUE(info) << p.Name;
    EXPECT_EQ(info->Default, p.Default) << cls->Name << "." << p.Name;
    EXPECT_STREQ(info->StoredName ? info->StoredName : "", p.Stored) << cls->Name << "." << p.Name;
  }
  for (const std::string& e : events) {
    const TPropInfo* info = GetPropInfo(cls, e);
    ASSERT_TRUE(info) << e;
    EXPECT_STREQ(info->StoredName ? info->StoredName : "", e == "OnClick" ? "IsOnClickStored" : "") << e;
  }
  // The base classes publish 11 (13 in the 2007 platform) before them.
#if KALBRIN_FLAVOUR == 100
  EXPECT_EQ(GetPropList(cls).size(), all.size() + 13) << cls->Name;
#else
  EXPECT_EQ(GetPropList(cls).size(), all.size() + 11) << cls->Name;
#endif
}

TEST(PublishedProperties, Box) {
  const Published props[] = {
      {"Align", 0, ""},
      {"Alignment", 2, ""},
      {"Anchors", 3, "IsAnchorsStored"},
      {"BevelInner", 0, ""},
      {"BevelOuter", 2, ""},
      {"BevelWidth", 1, ""},
      {"BiDiMode", None, "IsBiDiModeStored"},
      {"BorderWidth", 0, ""},
      {"BorderStyle", 0, ""},
      {"DockSite", 0, ""},
      {"DragCursor", -12, ""},
      {"DragKind", 0, ""},
      {"DragMode", 0, ""},
      {"Enabled", 1, "IsEnabledStored"},
      {"FullRepaint", 1, ""},
      {"Color", -16777201, "IsColorStored"},
      {"Constraints", None, ""},
      {"Ctl3D", None, "IsCtl3DStored"},
      {"UseDockManager", 1, ""},
      {"Font", None, "IsFontStored"},
      {"Locked", 0, ""},
      {"ParentBiDiMode", 1, ""},
      {"ParentColor", 0, ""},
      {"ParentCtl3D", 1, ""},
      {"ParentFont", 1, ""},
      {"ParentShowHint", 1, ""},
      {"PopupMenu", None, ""},
      {"ShowHint", None, "IsShowHintStored"},
      {"TabOrder", -1, ""},
      {"TabStop", 0, ""},
      {"Visible", 1, "IsVisibleStored"},
  };
  ExpectOwnProperties(TBox::StaticClass(), props,
                      {"OnClick", "OnConstrainedResize", "OnContextPopup", "OnDockDrop", "OnDockOver", "OnDblClick",
                       "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetSiteInfo",
                       "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnMouseWheelDown",
                       "OnMouseWheelUp", "OnResize", "OnStartDock", "OnStartDrag", "OnUnDock", "OnCreate",
                       "OnDestroy"});
  EXPECT_EQ(TBox::StaticClass()->Properties.size(), 56u);
  EXPECT_EQ(GetPropInfo(TBox::StaticClass(), "Caption"), nullptr);
}

TEST(PublishedProperties, GroupBox) {
  const Published props[] = {
      {"Align", 0, ""},
      {"Anchors", 3, "IsAnchorsStored"},
      {"BiDiMode", None, "IsBiDiModeStored"},
      {"Caption", None, "IsCaptionStored"},
      {"Color", -16777211, "IsColorStored"},
      {"Constraints", None, ""},
      {"Ctl3D", None, "IsCtl3DStored"},
      {"DockSite", 0, ""},
      {"DragCursor", -12, ""},
      {"DragKind", 0, ""},
      {"DragMode", 0, ""},
      {"Enabled", 1, "IsEnabledStored"},
      {"Font", None, "IsFontStored"},
      {"ParentBiDiMode", 1, ""},
      {"ParentColor", 1, ""},
      {"ParentCtl3D", 1, ""},
      {"ParentFont", 1, ""},
      {"ParentShowHint", 1, ""},
      {"PopupMenu", None, ""},
      {"ShowHint", None, "IsShowHintStored"},
      {"TabOrder", -1, ""},
      {"TabStop", 0, ""},
      {"Visible", 1, "IsVisibleStored"},
  };
  ExpectOwnProperties(TControlGroupBox::StaticClass(), props,
                      {"OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDockDrop",
                       "OnDockOver", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetSiteInfo",
                       "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnMouseWheelDown",
                       "OnMouseWheelUp", "OnResize", "OnStartDock", "OnStartDrag", "OnUnDock", "OnCreate",
                       "OnDestroy"});
  EXPECT_EQ(TControlGroupBox::StaticClass()->Properties.size(), 48u);
}

TEST(PublishedProperties, ScrollBoxAddsOnlyItsTwoEvents) {
  const TClass cls = TControlScrollBox::StaticClass();
  EXPECT_EQ(Names(cls->Properties), (std::vector<std::string>{"OnCreate", "OnDestroy"}));
  EXPECT_EQ(GetPropList(cls).size(), GetPropList(TScrollBox::StaticClass()).size() + 2);
}

TEST(PublishedProperties, TheContainersHaveNoPublishedFieldsMethodsOrInterfacesAndNameTheirUnit) {
  for (TClass cls : {TBox::StaticClass(), TControlGroupBox::StaticClass(), TControlScrollBox::StaticClass()}) {
    EXPECT_TRUE(cls->Fields.empty()) << cls->Name;
    EXPECT_TRUE(cls->Methods.empty()) << cls->Name;
    EXPECT_TRUE(cls->Interfaces.empty()) << cls->Name;
    EXPECT_STREQ(GetTypeData(cls->ClassInfo())->UnitName, "Boxes") << cls->Name;
  }
}

}  // namespace
