/*
 * Turns a design script into steps and plays them on a designer window. ParseDesignScript reads
 * the whole text first, so a malformed line throws before any step has run. RunDesignScript then
 * gives the steps one by one to RunStep, which calls the designer or sends the window messages and
 * input events. While a step has a modal dialog open, TScriptDialogInput feeds it the steps that
 * follow, moving the same counter as RunDesignScript, so none is played twice. A refusal ends the
 * script with an error that names the line.
 */
#include "DesignScript.h"

#include <cctype>

#include "DesignerMenus.h"
#include "Forms.h"
#include "InspectorView.h"
#include "Messages.h"
#include "PaletteView.h"

DEFINE_PLAIN_CLASS(EDesignScriptError, "DesignScript")

namespace {

// Callers count on this not returning: Choice ends with it in place of a return value, and the
// parsers go on below their checks as if the input were good.
[[noreturn]] void BadLine(int line, const std::string& why) {
  throw EDesignScriptError(Format("line %d: %s", {line, why}));
}

// Cuts the first word off rest and gives an empty one when only blanks are left. The blank after
// the word stays at the front of rest; "set" and "text" depend on that to tell the separator from
// blanks of the value.
std::string NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  const std::size_t end = rest.find_first_of(" \t", start);
  std::string word(rest.substr(start, end - start));
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

// Ignores case, and takes the prefix only when something follows it, so a word is never left
// empty: "Ctrl+" alone stays as it is and is later refused as an unknown key.
bool TakePrefix(std::string& word, std::string_view prefix) {
  if (word.size() <= prefix.size() || !SameText(std::string_view(word).substr(0, prefix.size()), prefix)) return false;
  word.erase(0, prefix.size());
  return true;
}

// Takes digits with an optional minus, at most 7 characters in all, so the result lies between
// -999999 and 9999999 and fits an int. An empty word, a lone "-" and "+5" are refused.
int Number(int line, const std::string& word) {
  const std::size_t digits = word.starts_with('-') ? 1 : 0;
  if (word.size() <= digits || word.find_first_not_of("0123456789", digits) != std::string::npos || word.size() > 7)
    BadLine(line, "'" + word + "' is not a number");
  return int(StrToInt(word));
}

// Needs exactly two numbers for each point: with a count of 2, "10 20 30 40" gives (10,20) and
// (30,40), while three or five numbers are an error. rest is a copy, so the caller's view does not
// move.
std::vector<TPoint> Points(int line, std::string_view rest, std::size_t count) {
  std::vector<TPoint> points;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string x = NextWord(rest), y = NextWord(rest);
    if (x.empty() || y.empty()) BadLine(line, Format("%d numbers are needed", {int(count * 2)}));
    points.push_back(TPoint{Number(line, x), Number(line, y)});
  }
  if (!Trim(rest).empty()) BadLine(line, Format("only %d numbers are needed", {int(count * 2)}));
  return points;
}

// "Ctrl+Shift+Left", "Ctrl+S", "Delete".
void ReadKey(int line, std::string name, TDesignStep& step) {
  // Goes round until neither prefix is found, so the modifiers may come in either order:
  // "Shift+Ctrl+Left" loses Shift+ in the first round and Ctrl+ in the second, leaving "Left".
  for (bool more = true; more;) {
    more = false;
    if (TakePrefix(name, "Ctrl+")) step.Shift.Include(ssCtrl), more = true;
    if (TakePrefix(name, "Shift+")) step.Shift.Include(ssShift), more = true;
  }
  // A single letter or digit is its own key code, letters in upper case, so "Ctrl+s" and "Ctrl+S"
  // are the same key.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    step.Key = Word(std::toupper(static_cast<unsigned char>(name[0])));
    return;
  }
  try {
    // Longer names are those ParseInputEvent knows. Only the key is taken from its result, as the
    // modifiers are already in step.Shift.
    step.Key = ParseInputEvent("key " + name).Key;
  } catch (const Exception&) {
    BadLine(line, "unknown key '" + name + "'");
  }
}

// One row of a table that Choice searches; the order of the rows is also the order in which its
// error message lists the words.
template <class T>
struct TNamed {
  const char* Name;
  T Value;
};
constexpr TNamed<TAlignEdge> AlignEdges[] = {
    {"left", TAlignEdge::Left},       {"right", TAlignEdge::Right},     {"top", TAlignEdge::Top},
    {"bottom", TAlignEdge::Bottom},   {"hcenter", TAlignEdge::HCenter}, {"vcenter", TAlignEdge::VCenter},
    {"hspace", TAlignEdge::HSpace},   {"vspace", TAlignEdge::VSpace},
};
constexpr TNamed<TSizeSide> SizeSides[] = {{"width", TSizeSide::Width}, {"height", TSizeSide::Height}};
constexpr TNamed<TSizeTo> SizeTos[] = {{"largest", TSizeTo::Largest}, {"smallest", TSizeTo::Smallest}};

template <class T, std::size_t N>
T Choice(int line, const std::string& word, const TNamed<T> (&names)[N]) {
  // Collects the names passed over, so the list is complete once none has matched: "size depth
  // largest" fails with "'depth' is none of width, height".
  std::string known;
  for (const TNamed<T>& n : names) {
    if (SameText(word, n.Name)) return n.Value;
    known += std::string(known.empty() ? "" : ", ") + n.Name;
  }
  BadLine(line, "'" + word + "' is none of " + known);
}

// Expects a trimmed line that is not blank. The verb decides which fields of the step are filled
// and how strictly the rest is read; whether a named component or property exists is not checked
// here but left to the run.
TDesignStep ParseLine(int line, std::string_view text) {
  TDesignStep step;
  step.Line = line;
  std::string_view rest = text;
  std::string verb = NextWord(rest);
  if (TakePrefix(verb, "Shift+")) {
    step.Shift.Include(ssShift);
    if (!SameText(verb, "at") && !SameText(verb, "drag")) BadLine(line, "Shift+ goes before 'at' or 'drag'");
  }
  const std::string argument = Trim(rest);
  // For arguments that cannot contain blanks. Menu paths, menu items and list items can, so
  // "menu", "choose" and "pick" do not use it.
  auto oneWord = [&](const char* what) {
    if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) BadLine(line, std::string(what) + " is needed");
    return argument;
  };
  auto nothing = [&] {
    if (!argument.empty()) BadLine(line, "'" + verb + "' takes nothing more");
  };
  if (SameText(verb, "palette")) {
    step.Kind = TDesignVerb::Palette;
    step.Name = oneWord("a class name");
  } else if (SameText(verb, "at")) {
    step.Kind = TDesignVerb::At;
    step.From = Points(line, rest, 1)[0];
  } else if (SameText(verb, "drag")) {
    step.Kind = TDesignVerb::Drag;
    const std::vector<TPoint> points = Points(line, rest, 2);
    step.From = points[0];
    step.To = points[1];
  } else if (SameText(verb, "select")) {
    step.Kind = TDesignVerb::Select;
    step.Name = oneWord("a component name");
  } else if (SameText(verb, "set")) {
    step.Kind = TDesignVerb::Set;
    std::string_view value = rest;
    step.Name = NextWord(value);
    if (step.Name.empty()) BadLine(line, "a property is needed");
    // Further blanks belong to the value: "set Caption  Two" leaves "  Two" after the name and
    // stores " Two". Blanks at the end of the line are already trimmed off, and "set Caption"
    // alone stores an empty text.
    step.Text = value.empty() ? std::string() : std::string(value.substr(1));  // one blank separates them
  } else if (SameText(verb, "key")) {
    step.Kind = TDesignVerb::Key;
    ReadKey(line, oneWord("a key"), step);
    // The key is stored twice because parsing cannot tell where it will go: RunStep sends Key and
    // Shift to the designer's window, while an open dialog gets Input. "text" does the same.
    step.Input.Kind = TInputKind::Key;
    step.Input.Key = step.Key;
    step.Input.Shift = step.Shift;
  } else if (SameText(verb, "text")) {
    step.Kind = TDesignVerb::Text;
    step.Text = rest.empty() ? std::string() : std::string(rest.substr(1));
    step.Input.Kind = TInputKind::Text;
    step.Input.Text = step.Text;
  } else if (SameText(verb, "click") || SameText(verb, "item") || SameText(verb, "alt") || SameText(verb, "close")) {
    step.Kind = TDesignVerb::Input;
    try {
      // Gets the whole line, verb included, since these four verbs are ParseInputEvent's own; its
      // complaint is passed on with the line number added.
      step.Input = ParseInputEvent(text);
    } catch (const Exception& e) {
      BadLine(line, e.Message());
    }
  } else if (SameText(verb, "menu")) {
    step.Kind = TDesignVerb::Menu;
    step.Name = argument;
    if (step.Name.find('|') == std::string::npos) BadLine(line, "a path such as Edit|Undo is needed");
  } else if (SameText(verb, "rightclick")) {
    step.Kind = TDesignVerb::RightClick;
    step.From = Points(line, rest, 1)[0];
  } else if (SameText(verb, "choose")) {
    step.Kind = TDesignVerb::Choose;
    step.Name = argument;
    if (step.Name.empty()) BadLine(line, "an item is needed");
  } else if (SameText(verb, "save")) {
    step.Kind = TDesignVerb::Save;
    nothing();
  } else if (SameText(verb, "undo")) {
    step.Kind = TDesignVerb::Undo;
    nothing();
  } else if (SameText(verb, "redo")) {
    step.Kind = TDesignVerb::Redo;
    nothing();
  } else if (SameText(verb, "dblclick")) {
    step.Kind = TDesignVerb::DblClick;
    step.From = Points(line, rest, 1)[0];
  } else if (SameText(verb, "edit")) {
    step.Kind = TDesignVerb::Edit;
    step.Name = oneWord("a property");
  } else if (SameText(verb, "pick")) {
    step.Kind = TDesignVerb::Pick;
    std::string_view value = rest;
    step.Name = NextWord(value);
    if (step.Name.empty()) BadLine(line, "a property is needed");
    step.Text = Trim(value);
  } else if (SameText(verb, "tree")) {
    step.Kind = TDesignVerb::Tree;
    step.Name = oneWord("a component name");
  } else if (SameText(verb, "align")) {
    step.Kind = TDesignVerb::Align;
    step.Edge = Choice<TAlignEdge>(line, oneWord("an edge"), AlignEdges);
  } else if (SameText(verb, "size")) {
    step.Kind = TDesignVerb::Size;
    std::string_view words = rest;
    // A missing word arrives as an empty string, which matches no name, so Choice reports it.
    step.Side = Choice<TSizeSide>(line, NextWord(words), SizeSides);
    step.SizeTo = Choice<TSizeTo>(line, NextWord(words), SizeTos);
    if (!Trim(words).empty()) BadLine(line, "'size' takes a side and largest or smallest");
  } else if (SameText(verb, "taborder")) {
    step.Kind = TDesignVerb::TabOrder;
    std::string_view words = rest;
    for (std::string name = NextWord(words); !name.empty(); name = NextWord(words)) step.Names.push_back(name);
    if (step.Names.empty()) BadLine(line, "component names are needed");
  } else if (SameText(verb, "open")) {
    step.Kind = TDesignVerb::Open;
    step.Name = oneWord("a property");
  } else {
    BadLine(line, "expected palette, at, drag, select, set, key, text, save, undo, redo, dblclick, edit, pick, "
                  "tree, align, size, taborder, menu, rightclick, choose, open, click, item, alt or close");
  }
  return step;
}

TWindowMessage KeyMessage(TMessageKind kind, Word key, TShiftState shift) {
  TWindowMessage m;
  m.Kind = kind;
  m.Key = key;
  m.Shift = shift;
  return m;
}

TWindowMessage MouseMessage(TMessageKind kind, TPoint at, TMouseButton button) {
  TWindowMessage m;
  m.Kind = kind;
  m.Point = at;
  m.Button = button;
  return m;
}

// A press and release, as the window system reports them, at a window point.
void PressAt(TDesignerWindow& window, TPoint at, TMouseButton button) {
  window.Dispatch(MouseMessage(TMessageKind::MouseMove, at, button));
  window.Dispatch(MouseMessage(TMessageKind::MouseDown, at, button));
  window.Dispatch(MouseMessage(TMessageKind::MouseUp, at, button));
}

// A click at the middle of what shows there.
void ClickAt(TDesignerWindow& window, const TRect& r, const std::string& what) {
  // A rectangle without width stands for something not on show; the middle of it would be a click
  // on whatever lies there.
  if (r.Right <= r.Left) throw EDesignError(what + " does not show");
  PressAt(window, CenterPoint(r), mbLeft);
}

// A click on the item in the row's list, which drops in a pop-up window.
void Pick(TDesignerWindow& window, const TDesignStep& step) {
  window.InspectorView()->DropChoices(step.Name);
  TInspectorList* list = window.InspectorView()->List();
  // The list is already open at this point, so it is closed before the error leaves; otherwise it
  // would still be dropped down after the failed step.
  if (list->IndexOf(step.Text) < 0) {
    window.InspectorView()->CloseList();
    throw EDesignError(Format("The list of %s has no %s", {step.Name, step.Text}));
  }
  window.InspectorView()->RevealListItem(step.Text);
  TInputEvent click;
  click.Kind = TInputKind::ItemClick;
  click.Control = list->Name();
  click.ItemText = step.Text;
  DispatchInput(window.Form(), click);
}

// The item of that caption chosen from the innermost menu open, by a click on it.
void ChooseOpenItem(TDesignerWindow& window, const std::string& caption) {
  if (OpenPopups().empty()) throw EDesignError("No menu is open");
  TPopupWindow* popup = OpenPopups().back();
  TInputEvent click;
  click.Kind = TInputKind::ItemClick;
  click.Control = popup->Name();
  // Stops at the first caption that matches. The index is negative until then, and still negative
  // afterwards when the menu has no such item.
  for (int i = 0; i < popup->ItemCount() && click.ItemIndex < 0; ++i)
    if (IsMenuCaption(popup->ItemText(i), caption)) click.ItemIndex = i;
  if (click.ItemIndex < 0) {
    CloseAllPopups();
    throw EDesignError(Format("The menu has no item %s", {caption}));
  }
  // From here on popup is only compared with the open menus, so it need not outlive the click. An
  // item with a submenu passes that test too, because the submenu is then the innermost one.
  DispatchInput(window.Form(), click);
  // A disabled item leaves its menu open.
  if (!OpenPopups().empty() && OpenPopups().back() == popup) {
    CloseAllPopups();
    throw EDesignError(Format("%s is not enabled now", {caption}));
  }
}

// "Edit|Undo": a click on the bar's item, then on each item in the menu it opens.
void ChooseFromMenuBar(TDesignerWindow& window, const std::string& path) {
  std::vector<std::string> names;
  // Splits at each bar: in "Edit|Undo" the first is at 4, giving "Edit" and a new start of 5; none
  // follows, so the rest, "Undo", is the last name.
  for (std::size_t start = 0;;) {
    const std::size_t bar = path.find('|', start);
    names.push_back(Trim(path.substr(start, bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  TDesignerForm* form = window.Form();
  TMainMenu* menu = form->Menu();
  const TRect bar = form->MenuBarRect();
  const std::vector<TRect> rects = MenuBarItemRects(menu, bar, form->Font());
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    if (!IsMenuCaption(menu->Items()->Items(i)->Caption(), names.front())) continue;
    // Menus left open by earlier steps go first, since ChooseOpenItem works on the innermost open
    // one and must find the menu this click opens.
    CloseAllPopups();
    // Subtracting the surface's corner turns the item's place into a window point, as PressAt
    // expects: a middle of (130,45) with the corner at (100,20) is clicked at (30,25).
    const TPoint shown = WindowSurfaceRect(form).TopLeft(), middle = CenterPoint(rects[std::size_t(i)]);
    PressAt(window, TPoint{middle.X - shown.X, middle.Y - shown.Y}, mbLeft);
    for (std::size_t k = 1; k < names.size(); ++k) ChooseOpenItem(window, names[k]);
    return;
  }
  throw EDesignError(Format("The menu bar has no %s", {names.front()}));
}

// A step as the input queue gives it to a dialog.
TInputEvent DialogInput(const TDesignStep& step) {
  // Only these three kinds had their Input filled by ParseLine, so any other step has nothing to
  // give a dialog and is an error while one is open.
  if (step.Kind == TDesignVerb::Input || step.Kind == TDesignVerb::Key || step.Kind == TDesignVerb::Text)
    return step.Input;
  throw EDesignError("A dialog is open: it takes key, text, click, item, alt and close lines");
}

// While a step's dialog is open, the script's next lines are its input,
// one a round, until it closes.
class TScriptDialogInput : public TMessageSource {
 public:
  TScriptDialogInput(const std::vector<TDesignStep>& steps, std::size_t& next) : steps_(steps), next_(next) {}
  void Run(TCustomForm* form) {
    form_ = form;
    RunModalLoopOver(*this, form);
  }
  // Ignores the deadline, as the next input is at hand at once. When the steps run out with the
  // dialog still open, it throws, since nothing is left that could close it.
  void WaitAndHandle(std::optional<TMessageClock::time_point>) override {
    if (next_ == steps_.size()) throw EDesignError(Format("The dialog '%s' is still open", {form_->Caption()}));
    // The counter moves on before the input is handled, so a dialog opened by this input starts at
    // the following line, and a refusal is reported at steps[next - 1], which is this one.
    DispatchInput(form_, DialogInput(steps_[next_++]));
  }

 private:
  const std::vector<TDesignStep>& steps_;
  std::size_t& next_;
  TCustomForm* form_ = nullptr;
};

// The function put into Application->ModalLoop captures nothing and finds the running script
// through this pointer.
TScriptDialogInput* dialogInput = nullptr;  // the script running, for the modal loop

// Dialogs take their input from the script while it runs.
class TScriptModalLoop {
 public:
  // Saves both the loop and the pointer it replaces. The destructor puts them back, also when the
  // script ends by an exception, so no dialog opened later reaches for a script that is gone.
  explicit TScriptModalLoop(TScriptDialogInput& input) : previous_(Application->ModalLoop), input_(dialogInput) {
    dialogInput = &input;
    Application->ModalLoop = [](TCustomForm* form) { dialogInput->Run(form); };
  }
  ~TScriptModalLoop() {
    Application->ModalLoop = previous_;
    dialogInput = input_;
  }
  // A copy would restore the old loop a second time, while the original still needs its own.
  TScriptModalLoop(const TScriptModalLoop&) = delete;
  TScriptModalLoop& operator=(const TScriptModalLoop&) = delete;

 private:
  TModalLoopProc previous_;
  TScriptDialogInput* input_;
};

void RunStep(const TDesignStep& step, TDesignerWindow& window) {
  TFormDesigner& designer = window.Designer();
  switch (step.Kind) {
    case TDesignVerb::Palette: return window.PaletteView()->ChooseItem(step.Name);
    case TDesignVerb::At:
      // "at" and "drag" call the designer directly with the script's coordinates, so the surface
      // is given the focus here instead of by a click through the window.
      window.FocusSurface();
      designer.MouseDown(step.From, step.Shift);
      return designer.MouseUp(step.From, step.Shift);
    case TDesignVerb::Drag:
      window.FocusSurface();
      designer.MouseDown(step.From, step.Shift);
      designer.MouseMove(step.To, step.Shift);
      return designer.MouseUp(step.To, step.Shift);
    case TDesignVerb::Select: return window.Inspector().SelectComponent(step.Name);
    case TDesignVerb::Set:
      window.Inspector().Leave();
      return window.Inspector().SetValue(step.Name, step.Text);
    case TDesignVerb::Key:
      window.Dispatch(KeyMessage(TMessageKind::KeyDown, step.Key, step.Shift));
      return window.Dispatch(KeyMessage(TMessageKind::KeyUp, step.Key, step.Shift));
    case TDesignVerb::Text: {
      // Text meant for a dialog does not come here, as the dialog's loop has already consumed it;
      // what is left needs an inspector row open for editing.
      if (!window.Inspector().Editing()) throw EDesignError("No row of the inspector is being edited");
      TWindowMessage m;
      m.Kind = TMessageKind::Char;
      m.Text = step.Text;
      return window.Dispatch(m);
    }
    case TDesignVerb::Save: return window.Save();
    case TDesignVerb::Undo: return designer.Undo();
    case TDesignVerb::Redo: return designer.Redo();
    case TDesignVerb::DblClick: AddDefaultHandler(designer, designer.ComponentAt(step.From)); return;
    case TDesignVerb::Edit:
      if (!window.InspectorView()->Edit(step.Name)) throw EDesignError(Format("%s cannot be edited", {step.Name}));
      return;
    case TDesignVerb::Pick: return Pick(window, step);
    case TDesignVerb::Tree: return ClickAt(window, window.TreeNodeRect(step.Name), step.Name + " in the tree");
    case TDesignVerb::Align: return AlignSelection(designer, step.Edge);
    case TDesignVerb::Size: return SizeSelection(designer, step.Side, step.SizeTo);
    case TDesignVerb::TabOrder: return SetTabOrder(designer, step.Names);
    case TDesignVerb::Menu: return ChooseFromMenuBar(window, step.Name);
    case TDesignVerb::RightClick: {
      // This press goes through the window, whose points start at its own corner: with the surface
      // at (200,60), "rightclick 10 20" is sent to (210,80).
      const TPoint origin = window.SurfaceOrigin();
      return PressAt(window, TPoint{origin.X + step.From.X, origin.Y + step.From.Y}, mbRight);
    }
    case TDesignVerb::Choose: return ChooseOpenItem(window, step.Name);
    case TDesignVerb::Open: return window.InspectorView()->OpenEditor(step.Name);
    case TDesignVerb::Input: return DispatchInput(window.Form(), step.Input);
  }
}

}  // namespace

std::vector<TDesignStep> ParseDesignScript(std::string_view script) {
  std::vector<TDesignStep> steps;
  int line = 0;
  while (!script.empty()) {
    // Blank lines and # comments are counted too, so the number in an error is the line's place in
    // the script.
    ++line;
    std::size_t end = script.find('\n');
    std::string text(script.substr(0, end));
    if (text.ends_with('\r')) text.pop_back();
    // The last line may lack a newline. Without this case npos + 1 would wrap round to 0 and the
    // loop would read the same text for ever.
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (Trim(text).empty() || Trim(text).starts_with('#')) continue;
    steps.push_back(ParseLine(line, Trim(text)));
  }
  return steps;
}

void RunDesignScript(const std::vector<TDesignStep>& steps, TDesignerWindow& window) {
  std::size_t next = 0;
  TScriptDialogInput dialogs(steps, next);
  // Declared after dialogs and so destroyed before it: the modal loop is restored while the object
  // it points to still exists.
  TScriptModalLoop loop(dialogs);
  while (next < steps.size()) {
    // What the window refuses shows as its message, which ends the script
    // there (at the dialog's line, for a step whose dialog refused one).
    window.SetMessage({});
    // next has to move on before the step runs, because a dialog the step opens reads from there.
    // If step 0 opens one that takes steps 1 and 2, next is 3 on return and the loop goes on with
    // step 3.
    const TDesignStep& step = steps[next++];
    window.Take([&] { RunStep(step, window); });
    // steps[next - 1] is the last step consumed, which can be later than step: it is the dialog's
    // input when that was refused.
    if (!window.Message().empty()) BadLine(steps[next - 1].Line, window.Message());
  }
}
