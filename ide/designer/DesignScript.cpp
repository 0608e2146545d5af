#include "DesignScript.h"

#include <cctype>

#include "Messages.h"

DEFINE_PLAIN_CLASS(EDesignScriptError, "DesignScript")

namespace {

[[noreturn]] void BadLine(int line, const std::string& why) {
  throw EDesignScriptError(Format("line %d: %s", {line, why}));
}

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

bool TakePrefix(std::string& word, std::string_view prefix) {
  if (word.size() <= prefix.size() || !SameText(std::string_view(word).substr(0, prefix.size()), prefix)) return false;
  word.erase(0, prefix.size());
  return true;
}

int Number(int line, const std::string& word) {
  const std::size_t digits = word.starts_with('-') ? 1 : 0;
  if (word.size() <= digits || word.find_first_not_of("0123456789", digits) != std::string::npos || word.size() > 7)
    BadLine(line, "'" + word + "' is not a number");
  return int(StrToInt(word));
}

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
  for (bool more = true; more;) {
    more = false;
    if (TakePrefix(name, "Ctrl+")) step.Shift.Include(ssCtrl), more = true;
    if (TakePrefix(name, "Shift+")) step.Shift.Include(ssShift), more = true;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    step.Key = Word(std::toupper(static_cast<unsigned char>(name[0])));
    return;
  }
  try {
    step.Key = ParseInputEvent("key " + name).Key;
  } catch (const Exception&) {
    BadLine(line, "unknown key '" + name + "'");
  }
}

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
    step.Text = value.empty() ? std::string() : std::string(value.substr(1));  // one blank separates them
  } else if (SameText(verb, "key")) {
    step.Kind = TDesignVerb::Key;
    ReadKey(line, oneWord("a key"), step);
  } else if (SameText(verb, "text")) {
    step.Kind = TDesignVerb::Text;
    step.Text = rest.empty() ? std::string() : std::string(rest.substr(1));
  } else if (SameText(verb, "save")) {
    step.Kind = TDesignVerb::Save;
    nothing();
  } else if (SameText(verb, "undo")) {
    step.Kind = TDesignVerb::Undo;
    nothing();
  } else if (SameText(verb, "redo")) {
    step.Kind = TDesignVerb::Redo;
    nothing();
  } else {
    BadLine(line, "expected palette, at, drag, select, set, key, text, save, undo or redo");
  }
  return step;
}

void RunStep(const TDesignStep& step, TDesignerWindow& window) {
  TFormDesigner& designer = window.Designer();
  switch (step.Kind) {
    case TDesignVerb::Palette: return window.ChoosePaletteItem(step.Name);
    case TDesignVerb::At:
      designer.MouseDown(step.From, step.Shift);
      return designer.MouseUp(step.From, step.Shift);
    case TDesignVerb::Drag:
      designer.MouseDown(step.From, step.Shift);
      designer.MouseMove(step.To, step.Shift);
      return designer.MouseUp(step.To, step.Shift);
    case TDesignVerb::Select: return window.Inspector().SelectComponent(step.Name);
    case TDesignVerb::Set:
      window.Inspector().BeginEdit(step.Name);
      window.Inspector().Type(step.Text);
      return window.KeyDown(VK_RETURN, {});
    case TDesignVerb::Key: return window.KeyDown(step.Key, step.Shift);
    case TDesignVerb::Text: return window.Inspector().Type(step.Text);
    case TDesignVerb::Save: return window.Save();
    case TDesignVerb::Undo: return designer.Undo();
    case TDesignVerb::Redo: return designer.Redo();
  }
}

}  // namespace

std::vector<TDesignStep> ParseDesignScript(std::string_view script) {
  std::vector<TDesignStep> steps;
  int line = 0;
  while (!script.empty()) {
    ++line;
    std::size_t end = script.find('\n');
    std::string text(script.substr(0, end));
    if (text.ends_with('\r')) text.pop_back();
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (Trim(text).empty() || Trim(text).starts_with('#')) continue;
    steps.push_back(ParseLine(line, Trim(text)));
  }
  return steps;
}

void RunDesignScript(const std::vector<TDesignStep>& steps, TDesignerWindow& window) {
  for (const TDesignStep& step : steps) {
    try {
      RunStep(step, window);
    } catch (const EDesignScriptError&) {
      throw;
    } catch (const Exception& e) {
      BadLine(step.Line, e.Message());
    }
  }
}
