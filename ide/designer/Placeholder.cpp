#include "Placeholder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "LayoutText.h"
#include "ObjectText.h"

DEFINE_PLAIN_CLASS(TWindowPlaceholder, "Placeholder")
DEFINE_PLAIN_CLASS(TComponentPlaceholder, "Placeholder")
DEFINE_PLAIN_CLASS(TDesignFrame, "Placeholder")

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

TComponent* TDesignFrame::GetChildOwner() {
  return ComponentState().Contains(csInline) ? this : inherited::GetChildOwner();
}

bool IsPlaceholder(const TComponent* component) { return dynamic_cast<const TKeptClass*>(component); }

std::string LayoutClassName(const TComponent* component) {
  if (auto* kept = dynamic_cast<const TKeptClass*>(component)) return kept->KeptClassName();
  return component->ClassName();
}

namespace {

void AddNote(std::vector<std::string>& notes, const std::string& note) {
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

// What the hooks of one read share.
struct TKeeping {
  std::set<std::string> Placed;  // upper-case names of the objects with bounds or children
  std::set<std::string> Inline;  // upper-case names of the inline frames
  TKeptRead* Kept;
  TFrameLookup Frames;
  std::map<std::string, std::vector<std::string>> FrameLayouts;  // by upper-case class name
  void Note(const std::string& note) { AddNote(Kept->Notes, note); }
  // "Error reading Button1.ExplicitWidth: ..." names the property passed over.
  void KeepProperty(std::string_view message) {
    constexpr std::string_view Prefix = "Error reading ";
    if (!message.starts_with(Prefix)) return;
    message.remove_prefix(Prefix.size());
    Kept->Properties.insert(UpperCase(message.substr(0, message.find(": "))));
  }
  TComponentClass PlaceholderFor(const std::string& name) const {
    return Placed.contains(UpperCase(name)) ? TWindowPlaceholder::StaticClass() : TComponentPlaceholder::StaticClass();
  }
  // An inline frame of a class found with its layouts, over a frame; a
  // note says why not.
  bool FindFrame(const std::string& name, const std::string& className) {
    if (!Frames || !Inline.contains(UpperCase(name))) return false;
    TAncestry ancestry = Frames(className);
    const TClass base = ancestry.Base.empty() ? nullptr : GetClass(ancestry.Base);
    if (!base || !base->InheritsFrom(TFrame::StaticClass())) {
      Note(ancestry.Note.empty() ? className + ": an inline frame that descends from no frame" : ancestry.Note);
      return false;
    }
    FrameLayouts[UpperCase(className)] = std::move(ancestry.Layouts);
    return true;
  }
};

bool IsPlaceholderClass(TComponentClass cls) {
  return cls == TWindowPlaceholder::StaticClass() || cls == TComponentPlaceholder::StaticClass() ||
         cls == TDesignFrame::StaticClass();
}

// A component of `cls` for the entry being read; a placeholder learns the
// class it stands for. A frame is read from its layouts here, not from a
// stored one of its own.
TComponent* CreateEntry(TReader& reader, TComponentClass cls) {
  TComponent* c = CreateComponent(cls, reader.Owner(), [](TComponent& blank) {
    blank.IncludeState(csLoading);
    if (Is<TDesignFrame>(&blank)) blank.SetDesignInstance(true);
  });
  if (auto* kept = dynamic_cast<TKeptClass*>(c)) kept->SetKeptClassName(reader.ClassNameRead());
  return c;
}

// The frame classes whose layouts are being read, outermost first: a frame
// that holds itself, at any depth, would be read for ever.
class TFramesBeingRead {
 public:
  explicit TFramesBeingRead(const std::string& className) {
    const bool again = std::any_of(reading_.begin(), reading_.end(), [&](const std::string& c) { return SameText(c, className); });
    reading_.push_back(className);
    if (!again) return;
    std::string chain;
    for (const std::string& c : reading_) chain += (chain.empty() ? "" : ", ") + c;
    reading_.pop_back();
    throw EAncestorError(Format("%s holds itself: %s", {className, chain}));
  }
  ~TFramesBeingRead() { reading_.pop_back(); }
  TFramesBeingRead(const TFramesBeingRead&) = delete;
  TFramesBeingRead& operator=(const TFramesBeingRead&) = delete;

 private:
  static thread_local std::vector<std::string> reading_;
};
thread_local std::vector<std::string> TFramesBeingRead::reading_;

}  // namespace

void KeepUnknown(TReader& reader, std::string_view layoutText, TKeptRead& kept, const TFrameLookup& frames) {
  auto keeping = std::make_shared<TKeeping>(
      TKeeping{PlacedObjects(layoutText), InlineObjects(layoutText), &kept, frames, {}});
  reader.OnError = [keeping](TReader&, const std::string& message, bool& handled) {
    keeping->KeepProperty(message);
    handled = true;
  };
  reader.OnFindComponentClass = [keeping](TReader& r, const std::string& className, TComponentClass& cls) {
    if (keeping->FindFrame(r.ComponentNameRead(), className)) {
      cls = TDesignFrame::StaticClass();
      return;
    }
    keeping->Note(className + ": no loaded package registers it");
    cls = keeping->PlaceholderFor(r.ComponentNameRead());
  };
  reader.OnCreateComponent = [keeping](TReader& r, TComponentClass cls, TComponent*& component) {
    if (!IsPlaceholderClass(cls)) return;
    Owned<TComponent> made(CreateEntry(r, cls));  // freed when its frame's layouts cannot be read
    if (Is<TDesignFrame>(made.get())) {
      TFramesBeingRead reading(r.ClassNameRead());
      ReadAncestorLayouts(made.get(), keeping->FrameLayouts[UpperCase(r.ClassNameRead())], *keeping->Kept,
                          keeping->Frames);
    }
    component = made.release();
  };
  reader.OnAncestorNotFound = [keeping](TReader& r, const std::string& name, TComponentClass,
                                        TComponent*& component) {
    keeping->Note(Format("Ancestor for '%s' not found: kept as read", {name}));
    keeping->Kept->Inherited.insert(UpperCase(name));
    component = CreateEntry(r, keeping->PlaceholderFor(name));
    component->SetName(name);
  };
}

void ReadAncestorLayouts(TComponent* instance, const std::vector<std::string>& layouts, TKeptRead& kept,
                         const TFrameLookup& frames) {
  for (const std::string& layout : layouts) {
    const std::string plain = PlainLayout(layout);
    TStringStream binary(ObjectTextToBinary(plain));
    TReader reader(&binary);
    // What the ancestor's own read kept is the ancestor's: only its notes are told.
    TKeptRead ancestors;
    KeepUnknown(reader, plain, ancestors, frames);
    reader.ReadRootComponent(instance);
    for (const std::string& note : ancestors.Notes) AddNote(kept.Notes, note);
  }
  for (int i = 0; i < instance->ComponentCount(); ++i) instance->Components(i)->SetAncestor(true);
}

Owned<TComponent> FrameAsItsLayoutsMakeIt(const std::string& className, const TFrameLookup& frames) {
  const TAncestry ancestry = frames(className);
  if (ancestry.Base.empty()) return {};
  Owned<TComponent> frame(CreateComponent(TDesignFrame::StaticClass(), nullptr, [](TComponent& blank) {
    blank.SetDesignInstance(true);
    blank.SetDesigning(true);
  }));
  static_cast<TDesignFrame*>(frame.get())->SetKeptClassName(className);
  frame->SetInline(true);
  TKeptRead ignored;  // told when the frame on the form was read
  ReadAncestorLayouts(frame.get(), ancestry.Layouts, ignored, frames);
  return frame;
}
