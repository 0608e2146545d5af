#include <map>

#include "Support.h"

namespace {

// A published property as the streaming sees it: its name, type, default and
// the name of its stored test (empty: stored whenever it differs from the
// default).
struct Published {
  const char* Name;
  const char* Type;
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

// The type of each event the containers publish.
std::string EventType(const std::string& event) {
  static const std::map<std::string, std::string> special = {
      {"OnConstrainedResize", "TConstrainedResizeEvent"}, {"OnContextPopup", "TContextPopupEvent"},
      {"OnDockDrop", "TDockDropEvent"},                   {"OnDockOver", "TDockOverEvent"},
      {"OnDragDrop", "TDragDropEvent"},                   {"OnDragOver", "TDragOverEvent"},
      {"OnEndDock", "TEndDragEvent"},                     {"OnEndDrag", "TEndDragEvent"},
      {"OnGetSiteInfo", "TGetSiteInfoEvent"},             {"OnMouseDown", "TMouseEvent"},
      {"OnMouseMove", "TMouseMoveEvent"},                 {"OnMouseUp", "TMouseEvent"},
      {"OnMouseWheel", "TMouseWheelEvent"},               {"OnMouseWheelDown", "TMouseWheelUpDownEvent"},
      {"OnMouseWheelUp", "TMouseWheelUpDownEvent"},       {"OnStartDock", "TStartDockEvent"},
      {"OnStartDrag", "TStartDragEvent"},                 {"OnUnDock", "TUnDockEvent"},
  };
  const auto found = special.find(event);
  return found == special.end() ? "TNotifyEvent" : found->second;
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
    EXPECT_STREQ(info->PropType->Name, p.Type) << cls->Name << "." << p.Name;
    EXPECT_EQ(info->Default, p.Default) << cls->Name << "." << p.Name;
    EXPECT_STREQ(info->StoredName ? info->StoredName : "", p.Stored) << cls->Name << "." << p.Name;
  }
  for (const std::string& e : events) {
    const TPropInfo* info = GetPropInfo(cls, e);
    ASSERT_TRUE(info) << e;
    EXPECT_EQ(info->PropType->Name, EventType(e)) << cls->Name << "." << e;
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
      {"Align", "TAlign", 0, ""},
      {"Alignment", "TAlignment", 2, ""},
      {"Anchors", "TAnchors", 3, "IsAnchorsStored"},
      {"BevelInner", "TBevelCut", 0, ""},
      {"BevelOuter", "TBevelCut", 2, ""},
      {"BevelWidth", "TBevelWidth", 1, ""},
      {"BiDiMode", "TBiDiMode", None, "IsBiDiModeStored"},
      {"BorderWidth", "TBorderWidth", 0, ""},
      {"BorderStyle", "TBorderStyle", 0, ""},
      {"DockSite", "Boolean", 0, ""},
      {"DragCursor", "TCursor", -12, ""},
      {"DragKind", "TDragKind", 0, ""},
      {"DragMode", "TDragMode", 0, ""},
      {"Enabled", "Boolean", 1, "IsEnabledStored"},
      {"FullRepaint", "Boolean", 1, ""},
      {"Color", "TColor", -16777201, "IsColorStored"},
      {"Constraints", "TSizeConstraints", None, ""},
      {"Ctl3D", "Boolean", None, "IsCtl3DStored"},
      {"UseDockManager", "Boolean", 1, ""},
      {"Font", "TFont", None, "IsFontStored"},
      {"Locked", "Boolean", 0, ""},
      {"ParentBiDiMode", "Boolean", 1, ""},
      {"ParentColor", "Boolean", 0, ""},
      {"ParentCtl3D", "Boolean", 1, ""},
      {"ParentFont", "Boolean", 1, ""},
      {"ParentShowHint", "Boolean", 1, ""},
      {"PopupMenu", "TPopupMenu", None, ""},
      {"ShowHint", "Boolean", None, "IsShowHintStored"},
      {"TabOrder", "TTabOrder", -1, ""},
      {"TabStop", "Boolean", 0, ""},
      {"Visible", "Boolean", 1, "IsVisibleStored"},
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
      {"Align", "TAlign", 0, ""},
      {"Anchors", "TAnchors", 3, "IsAnchorsStored"},
      {"BiDiMode", "TBiDiMode", None, "IsBiDiModeStored"},
      {"Caption", "TCaption", None, "IsCaptionStored"},
      {"Color", "TColor", -16777211, "IsColorStored"},
      {"Constraints", "TSizeConstraints", None, ""},
      {"Ctl3D", "Boolean", None, "IsCtl3DStored"},
      {"DockSite", "Boolean", 0, ""},
      {"DragCursor", "TCursor", -12, ""},
      {"DragKind", "TDragKind", 0, ""},
      {"DragMode", "TDragMode", 0, ""},
      {"Enabled", "Boolean", 1, "IsEnabledStored"},
      {"Font", "TFont", None, "IsFontStored"},
      {"ParentBiDiMode", "Boolean", 1, ""},
      {"ParentColor", "Boolean", 1, ""},
      {"ParentCtl3D", "Boolean", 1, ""},
      {"ParentFont", "Boolean", 1, ""},
      {"ParentShowHint", "Boolean", 1, ""},
      {"PopupMenu", "TPopupMenu", None, ""},
      {"ShowHint", "Boolean", None, "IsShowHintStored"},
      {"TabOrder", "TTabOrder", -1, ""},
      {"TabStop", "Boolean", 0, ""},
      {"Visible", "Boolean", 1, "IsVisibleStored"},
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
  for (const TPropInfo& p : cls->Properties) EXPECT_STREQ(p.PropType->Name, "TNotifyEvent") << p.Name;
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
