#include "DesignTools.h"

#include <algorithm>

#include "Placeholder.h"
#include "StdCtrls.h"

namespace {

std::vector<TControl*> SelectedControls(const TFormDesigner& designer, std::size_t atLeast = 2) {
  std::vector<TControl*> controls;
  for (TComponent* c : designer.Selection())
    if (auto* control = DynCast<TControl>(c); control && c != designer.Root()) controls.push_back(control);
  if (controls.size() < atLeast)
    throw EDesignError(atLeast > 1 ? "Select two or more controls first" : "Select a control first");
  return controls;
}

bool CentresInWindow(TAlignEdge edge) { return edge == TAlignEdge::HWindowCenter || edge == TAlignEdge::VWindowCenter; }

// Moves the controls as a whole to the middle of the first one's container.
void CentreInWindow(const std::vector<TControl*>& controls, bool horizontally) {
  TRect all = controls.front()->BoundsRect();
  for (TControl* c : controls) UnionRect(all, all, c->BoundsRect());
  const TRect client = controls.front()->Parent()->ClientRect();
  const int by = horizontally ? (client.Width() - all.Width()) / 2 - all.Left
                              : (client.Height() - all.Height()) / 2 - all.Top;
  for (TControl* c : controls) {
    if (horizontally) c->SetLeft(c->Left() + by);
    else c->SetTop(c->Top() + by);
  }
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

void AlignSelection(TFormDesigner& designer, const std::vector<TAlignEdge>& edges) {
  if (edges.empty()) return;
  const bool windowOnly = std::all_of(edges.begin(), edges.end(), CentresInWindow);
  const std::vector<TControl*> controls = SelectedControls(designer, windowOnly ? 1 : 2);
  const TRect anchor = controls.front()->BoundsRect();
  designer.Change([&] {
    for (TAlignEdge edge : edges) {
      switch (edge) {
        case TAlignEdge::HSpace:
          Spread(controls, [](TControl* c) { return c->Left(); }, [](TControl* c, int v) { c->SetLeft(v); });
          continue;
        case TAlignEdge::VSpace:
          Spread(controls, [](TControl* c) { return c->Top(); }, [](TControl* c, int v) { c->SetTop(v); });
          continue;
        case TAlignEdge::HWindowCenter:
        case TAlignEdge::VWindowCenter: CentreInWindow(controls, edge == TAlignEdge::HWindowCenter); continue;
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
    }
  });
}

void SizeSelection(TFormDesigner& designer, std::optional<TSizing> width, std::optional<TSizing> height) {
  if (!width && !height) return;
  auto given = [](const std::optional<TSizing>& s) { return !s || s->To == TSizeTo::Exactly; };
  const std::vector<TControl*> controls = SelectedControls(designer, given(width) && given(height) ? 1 : 2);
  // The size a side gets, from the controls as they are before any changes.
  auto target = [&](const TSizing& sizing, TSizeSide side) {
    if (sizing.To == TSizeTo::Exactly) {
      if (sizing.Value < 0) throw EDesignError(Format("A size of %d is below 0", {sizing.Value}));
      return sizing.Value;
    }
    auto extent = [side](const TControl* c) { return side == TSizeSide::Width ? c->Width() : c->Height(); };
    auto [smallest, largest] = std::minmax_element(controls.begin(), controls.end(),
                                                   [&](TControl* a, TControl* b) { return extent(a) < extent(b); });
    return extent(sizing.To == TSizeTo::Largest ? *largest : *smallest);
  };
  const std::optional<int> w = width ? std::optional<int>(target(*width, TSizeSide::Width)) : std::nullopt;
  const std::optional<int> h = height ? std::optional<int>(target(*height, TSizeSide::Height)) : std::nullopt;
  designer.Change([&] {
    for (TControl* c : controls) c->SetBounds(c->Left(), c->Top(), w.value_or(c->Width()), h.value_or(c->Height()));
  });
}

void SizeSelection(TFormDesigner& designer, TSizeSide side, TSizeTo to) {
  const std::optional<TSizing> sizing = TSizing{to};
  if (side == TSizeSide::Width) SizeSelection(designer, sizing, std::nullopt);
  else SizeSelection(designer, std::nullopt, sizing);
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

TWinControl* TabOrderContainer(const TFormDesigner& designer) {
  TComponent* first = designer.Selection().front();
  if (first == designer.Root()) return DynCast<TWinControl>(first);
  auto* control = DynCast<TControl>(first);
  return control ? control->Parent() : DynCast<TWinControl>(designer.Root());
}

std::vector<std::string> TabOrderNames(const TWinControl* container) {
  std::vector<std::string> names;
  if (container)
    for (const TWinControl* c : container->TabList()) names.push_back(c->Name());
  return names;
}

std::vector<std::string> CreationOrderNames(const TFormDesigner& designer) {
  std::vector<std::string> names;
  TComponent* root = designer.Root();
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (!root->Components(i)->HasParent()) names.push_back(root->Components(i)->Name());
  return names;
}

void SetCreationOrder(TFormDesigner& designer, const std::vector<std::string>& names) {
  std::vector<TComponent*> components;
  std::vector<int> places;  // the indexes they hold among the root's components, in order
  for (const std::string& name : names) {
    TComponent* c = ComponentNamed(designer, name);
    if (!c || c == designer.Root()) throw EDesignError(Format("The module has no component named %s", {name}));
    if (c->HasParent()) throw EDesignError(Format("%s is a control: its place is its tab order", {name}));
    components.push_back(c);
    places.push_back(c->ComponentIndex());
  }
  std::sort(places.begin(), places.end());
  designer.Change([&] {
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->SetComponentIndex(places[i]);
  });
}

void ChangeZOrder(TFormDesigner& designer, TZOrder to) {
  std::vector<TControl*> controls = SelectedControls(designer, 1);
  // In their present order, so that they keep it among themselves.
  auto place = [](const TControl* c) { return c->Parent()->IndexOfControl(c); };
  std::sort(controls.begin(), controls.end(), [&](TControl* a, TControl* b) { return place(a) < place(b); });
  if (to == TZOrder::Back) std::reverse(controls.begin(), controls.end());
  designer.Change([&] {
    for (TControl* c : controls) {
      if (to == TZOrder::Front) c->BringToFront();
      else c->SendToBack();
    }
  });
}

void SelectAll(TFormDesigner& designer) {
  TComponent* root = designer.Root();
  designer.Select(root);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    auto* control = DynCast<TControl>(c);
    if (!c->HasParent() || (control && control->Parent() == root)) designer.ToggleSelected(c);
  }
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
