#include "Placeholder.h"

#include <algorithm>
#include <memory>
#include <set>

#include "LayoutText.h"

DEFINE_PLAIN_CLASS(TWindowPlaceholder, "Placeholder")
DEFINE_PLAIN_CLASS(TComponentPlaceholder, "Placeholder")

void TWindowPlaceholder::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = GetClientRect();
  FillWithColor(canvas, r, clBtnFace);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->FrameRect(r);
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  // At the bottom: the children sit at the top-left as a rule.
  const int h = canvas->TextHeight("W");
  canvas->TextOut(r.Left + 4, r.Bottom - 3 - 2 * h, Name());
  canvas->TextOut(r.Left + 4, r.Bottom - 3 - h, KeptClassName());
}

TComponent* TWindowPlaceholder::GetChildOwner() {
  return ComponentState().Contains(csInline) ? this : inherited::GetChildOwner();
}

bool IsPlaceholder(const TComponent* component) { return dynamic_cast<const TKeptClass*>(component); }

std::string LayoutClassName(const TComponent* component) {
  if (auto* kept = dynamic_cast<const TKeptClass*>(component)) return kept->KeptClassName();
  return component->ClassName();
}

namespace {

// What the hooks of one read share.
struct TKeeping {
  std::set<std::string> Placed;  // upper-case names of the objects with bounds or children
  TKeptRead* Kept;
  void Note(const std::string& note) {
    if (std::find(Kept->Notes.begin(), Kept->Notes.end(), note) == Kept->Notes.end()) Kept->Notes.push_back(note);
  }
  // "Error reading Button1.ExplicitWidth: ..." names the property passed over.
  void KeepProperty(std::string_view message) {
    constexpr std::string_view Prefix = "Error reading ";
    if (!message.starts_with(Prefix)) return;
    message.remove_prefix(Prefix.size());
    Kept->Properties.insert(UpperCase(message.substr(0, message.find(": "))));
  }
};

bool IsPlaceholderClass(TComponentClass cls) {
  return cls == TWindowPlaceholder::StaticClass() || cls == TComponentPlaceholder::StaticClass();
}

// A component of `cls` for the entry being read; a placeholder learns the
// class it stands for.
TComponent* CreateEntry(TReader& reader, TComponentClass cls) {
  TComponent* c = CreateComponent(cls, reader.Owner(), [](TComponent& blank) { blank.IncludeState(csLoading); });
  if (auto* kept = dynamic_cast<TKeptClass*>(c)) kept->SetKeptClassName(reader.ClassNameRead());
  return c;
}

}  // namespace

void KeepUnknown(TReader& reader, std::string_view layoutText, TKeptRead& kept) {
  auto keeping = std::make_shared<TKeeping>(TKeeping{PlacedObjects(layoutText), &kept});
  reader.OnError = [keeping](TReader&, const std::string& message, bool& handled) {
    keeping->KeepProperty(message);
    handled = true;
  };
  reader.OnFindComponentClass = [keeping](TReader& r, const std::string& className, TComponentClass& cls) {
    keeping->Note(className + ": no loaded package registers it");
    cls = keeping->Placed.contains(UpperCase(r.ComponentNameRead())) ? TWindowPlaceholder::StaticClass()
                                                                     : TComponentPlaceholder::StaticClass();
  };
  reader.OnCreateComponent = [](TReader& r, TComponentClass cls, TComponent*& component) {
    if (IsPlaceholderClass(cls)) component = CreateEntry(r, cls);
  };
  reader.OnAncestorNotFound = [keeping](TReader& r, const std::string& name, TComponentClass cls,
                                        TComponent*& component) {
    keeping->Note(Format("Ancestor for '%s' not found: kept as read", {name}));
    keeping->Kept->Inherited.insert(UpperCase(name));
    component = CreateEntry(r, cls);
    component->SetName(name);
  };
}
