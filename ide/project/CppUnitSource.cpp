/*
 * Reads a class and its handlers out of C++ text with regular expressions and edits the source to
 * match a design. The constructor takes the class name from the header, then uses it to collect
 * the `void` methods the source defines. UpdatedSource works on a copy: it first drops the empty
 * bodies of collected handlers the design no longer names, then appends an empty body for each
 * named handler that has none.
 */
#include "CppUnitSource.h"

#include <algorithm>
#include <regex>

#include "EventSignatures.h"

namespace {

const std::regex ClassPattern(R"(\bclass\s+([A-Za-z_]\w*)\s*:\s*public\s+([A-Za-z_]\w*)\s*\{)");

// "void TBox1::Name(params) {}" with nothing in its body, and the blank
// line before it.
std::regex EmptyBody(const std::string& className, const std::string& handler) {
  // A body with even a comment in it does not match and so stays. The pattern takes one line break
  // before the heading and one after the brace, as UpdatedSource puts around a new body.
  return std::regex("(\\r?\\n)?void\\s+" + className + "::" + handler + R"(\s*\([^)]*\)\s*\{\s*\}[ \t]*\r?\n?)");
}

std::regex AnyBody(const std::string& className, const std::string& handler) {
  return std::regex("\\bvoid\\s+" + className + "::" + handler + R"(\s*\()");
}

bool Named(const std::vector<TUnitHandler>& handlers, const std::string& name) {
  return std::any_of(handlers.begin(), handlers.end(), [&](const TUnitHandler& h) { return h.Name == name; });
}

}  // namespace

TCppUnitSource::TCppUnitSource(std::string header, std::string source) : source_(std::move(source)) {
  std::smatch match;
  if (!std::regex_search(header, match, ClassPattern))
    throw EUnitSourceError("The header has no class declaration of the form 'class TName : public TAncestor {'");
  declaration_.ClassName = match[1];
  declaration_.AncestorName = match[2];
  const std::regex body("\\bvoid\\s+" + declaration_.ClassName + R"(::([A-Za-z_]\w*)\s*\(([^)]*)\))");
  for (auto it = std::sregex_iterator(source_.begin(), source_.end(), body); it != std::sregex_iterator(); ++it)
    declaration_.Handlers.push_back({(*it)[1], (*it)[2], {}});
}

std::string TCppUnitSource::UpdatedSource(const TUnitDesign& design) const {
  std::string text = source_;
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  for (const TUnitHandler& h : declaration_.Handlers)
    if (!Named(design.Handlers, h.Name)) text = std::regex_replace(text, EmptyBody(declaration_.ClassName, h.Name), "");
  for (const TUnitHandler& h : design.Handlers) {
    if (std::regex_search(text, AnyBody(declaration_.ClassName, h.Name))) continue;
    const TEventSignature* signature = FindEventSignature(h.EventType);
    // An event type outside the table keeps the parameters the design gives; TNotifyEvent gives
    // "void TForm1::Button1Click(TObject*) {}".
    const std::string params = signature ? signature->Cpp : h.Params;
    if (!text.empty() && !text.ends_with('\n')) text += eol;
    text += eol + "void " + declaration_.ClassName + "::" + h.Name + "(" + params + ") {}" + eol;
  }
  return text;
}
