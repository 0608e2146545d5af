// Placeholder: what the designer makes of a component whose class no
// loaded package registers, through the reader's error hook. It keeps the
// class's name; the properties it cannot take are passed over and stay in
// the layout's text as read (FormDesigner writes them back unchanged).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AncestorSearch.h"
#include "Classes.h"
#include "Controls.h"
#include "Forms.h"

// The class a placeholder stands for, as the layout names it.
class TKeptClass {
 public:
  const std::string& KeptClassName() const { return keptClassName_; }
  void SetKeptClassName(std::string name) { keptClassName_ = std::move(name); }

 private:
  std::string keptClassName_;
};

// Stands for a control: the layout gave it bounds or children. Drawn as a
// framed box with its name and class; its children stay its children.
class TWindowPlaceholder : public TCustomControl, public TKeptClass {
  DECLARE_CLASS(TWindowPlaceholder, TCustomControl)

 protected:
  void Paint() override;
  // An inline frame owns what it holds, as the frame's own layout made it.
  TComponent* GetChildOwner() override;
};

// Stands for a component without a parent (no bounds, no children).
class TComponentPlaceholder : public TComponent, public TKeptClass {
  DECLARE_CLASS(TComponentPlaceholder, TComponent)
};

// An inline frame whose class the design read from its unit's layout: a
// frame under the name of the class it stands for.
class TDesignFrame : public TFrame, public TKeptClass {
  DECLARE_CLASS(TDesignFrame, TFrame)

 protected:
  TComponent* GetChildOwner() override;  // what its layout made is its own
};

bool IsPlaceholder(const TComponent* component);
// The class the layout names for a component: a placeholder's kept one.
std::string LayoutClassName(const TComponent* component);

// What a read kept without understanding it.
struct TKeptRead {
  // One line each: the placeholders and why, the ancestors not found.
  std::vector<std::string> Notes;
  // The properties passed over, "Button1.ExplicitWidth" in upper case.
  std::set<std::string> Properties;
  // The components of inherited entries the ancestor lacked (upper case):
  // the ancestor's class declares them.
  std::set<std::string> Inherited;
};

// Where an inline frame's class is declared, and its layouts.
using TFrameLookup = std::function<TAncestry(const std::string& className)>;

// Makes `reader` keep what it cannot read from `layoutText` (the text the
// binary was made of): a class nothing registers becomes a placeholder, a
// property or value a component cannot take is passed over, an inherited
// entry the ancestor lacks becomes a placeholder of its class. An inline
// frame whose class `frames` finds is read from its own layouts first.
void KeepUnknown(TReader& reader, std::string_view layoutText, TKeptRead& kept, const TFrameLookup& frames = {});
// An inline frame of `className` as its layouts alone make it, on no form:
// what an inline frame of that class is written against. Null when `frames`
// does not find the class.
Owned<TComponent> FrameAsItsLayoutsMakeIt(const std::string& className, const TFrameLookup& frames);
// Reads an ancestor's layouts (base-most first) into `instance`, keeping
// what they hold that cannot be read as KeepUnknown does; what they make
// is marked as the ancestor's (csAncestor). Their notes join `kept`'s.
void ReadAncestorLayouts(TComponent* instance, const std::vector<std::string>& layouts, TKeptRead& kept,
                         const TFrameLookup& frames);
