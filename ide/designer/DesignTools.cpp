#include "DesignTools.h"

#include <algorithm>

#include "Placeholder.h"
#include "StdCtrls.h"

namespace {

std::vector<TControl*> SelectedControls(const TFormDesigner& designer) {
  std::vector<TControl*> controls;
  for (TComponent* c : designer.Selection())
    if (auto* control = DynCast<TControl>(c); control && c != designer.Root()) controls.push_back(control);
  if (controls.size() < 2) throw EDesignError("Select two or more controls first");
  return controls;
}

// Spreads the controls evenly along one axis between the outermost two:
// `start` reads a control's position there, `place` sets it.
template <class Start, class Place>
void Spread(std::vector<TControl*> controls, Start start, Place place) {
  std::sort(controls.begin(), controls.end(), [&](TControl* a, TControl* b) { return start(a) < start(b); });
  const int first = start(controls.front()), last = start(controls.back());
  const int count = int(controls.size());
  for (int i = 1; i + 1 < count; ++i) place(controls[std::size_t(i)], first + (last - first) * i / (count - 1));
}

// Boxes whose text is what they are for.
bool EditsText(const TComponent* c) {
  return c->InheritsFrom(TCustomEdit::StaticClass()) || c->InheritsFrom(TCustomComboBox::StaticClass());
}

bool HasEvent(const TComponent* c, const char* event) {
  const TPropInfo* p = GetPropInfo(c, event);
  return p && p->PropType->Kind == tkMethod;
}

TComponent* ComponentNamed(const TFormDesigner& designer, const std::string& name) {
  TComponent* root = designer.Root();
  return SameText(name, root->Name()) ? root : root->FindComponent(name);
}

}  // namespace

void AlignSelection(TFormDesigner& designer, TAlignEdge edge) {
  const std::vector<TControl*> controls = SelectedControls(designer);
  const TRect anchor = controls.front()->BoundsRect();
  designer.Change([&] {
    switch (edge) {
      case TAlignEdge::HSpace:
        return Spread(controls, [](TControl* c) { return c->Left(); }, [](TControl* c, int v) { c->SetLeft(v); });
      case TAlignEdge::VSpace:
        return Spread(controls, [](TControl* c) { return c->Top(); }, [](TControl* c, int v) { c->SetTop(v); });
      default: break;
    }
    for (TControl* c : controls) {
      switch (edge) {
        case TAlignEdge::Left: c->SetLeft(anchor.Left); break;
        case TAlignEdge::Right: c->SetLeft(anchor.Right - c->Width()); break;
        case TAlignEdge::Top: c->SetTop(anchor.Top); break;
        case TAlignEdge::Bottom: c->SetTop(anchor.Bottom - c->Height()); break;
        case TAlignEdge::HCenter: c->SetLeft((anchor.Left + anchor.Right - c->Width()) / 2); break;
        case TAlignEdge::VCenter: c->SetTop((anchor.Top + anchor.Bottom - c->Height()) / 2); break;
        default: break;
      }
    }
  });
}

void SizeSelection(TFormDesigner& designer, TSizeSide side, TSizeTo to) {
  const std::vector<TControl*> controls = SelectedControls(designer);
  auto extent = [side](const TControl* c) { return side == TSizeSide::Width ? c->Width() : c->Height(); };
  auto [smallest, largest] = std::minmax_element(controls.begin(), controls.end(),
                                                 [&](TControl* a, TControl* b) { return extent(a) < extent(b); });
  const int size = extent(to == TSizeTo::Largest ? *largest : *smallest);
  designer.Change([&] {
    for (TControl* c : controls) {
      if (side == TSizeSide::Width) c->SetWidth(size);
      else c->SetHeight(size);
    }
  });
}

void SetTabOrder(TFormDesigner& designer, const std::vector<std::string>& names) {
  std::vector<TWinControl*> controls;
  for (const std::string& name : names) {
    TComponent* c = ComponentNamed(designer, name);
    if (!c || c == designer.Root()) throw EDesignError(Format("The module has no component named %s", {name}));
    auto* control = DynCast<TWinControl>(c);
    if (!control) throw EDesignError(Format("%s has no tab order", {name}));
    if (!controls.empty() && control->Parent() != controls.front()->Parent())
      throw EDesignError(Format("%s is not in the container of %s", {name, controls.front()->Name()}));
    controls.push_back(control);
  }
  designer.Change([&] {
    for (std::size_t i = 0; i < controls.size(); ++i) controls[i]->SetTabOrder(TTabOrder(i));
  });
}

void StepSelection(TFormDesigner& designer, bool forward) {
  TComponent* root = designer.Root();
  std::vector<TComponent*> order{root};
  for (int i = 0; i < root->ComponentCount(); ++i) order.push_back(root->Components(i));
  const auto at = std::find(order.begin(), order.end(), designer.Selection().front());
  const int count = int(order.size()), index = at == order.end() ? 0 : int(at - order.begin());
  designer.Select(order[std::size_t((index + (forward ? 1 : count - 1)) % count)]);
}

std::string DefaultEventOf(const TFormDesigner& designer, const TComponent* component) {
  if (component == designer.Root() && HasEvent(component, "OnCreate")) return "OnCreate";
  if (EditsText(component) && HasEvent(component, "OnChange")) return "OnChange";
  for (const char* event : {"OnClick", "OnTimer", "OnChange"})
    if (HasEvent(component, event)) return event;
  for (const TPropInfo* p : GetPropList(component->ClassType()))
    if (p->PropType->Kind == tkMethod) return p->Name;
  return {};
}

std::string HandlerNameFor(const TComponent* component, const std::string& event) {
  return component->Name() + (event.starts_with("On") ? event.substr(2) : event);
}

std::string AddHandler(TFormDesigner& designer, TComponent* component, const std::string& event) {
  std::string handler = designer.HandlerOf(component, event);
  if (!handler.empty()) return handler;
  handler = HandlerNameFor(component, event);
  designer.SetHandler(component, event, handler);
  return handler;
}

std::string AddDefaultHandler(TFormDesigner& designer, TComponent* component) {
  const std::string event = DefaultEventOf(designer, component);
  if (event.empty()) throw EDesignError(Format("%s has no events", {component->Name()}));
  return AddHandler(designer, component, event);
}

std::string ComponentTitle(const TFormDesigner& designer, const TComponent* component) {
  return component->Name() + ": " +
         (component == designer.Root() ? designer.ClassName() : LayoutClassName(component));
}
