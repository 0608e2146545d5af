// Placeholder: what the designer makes of a component whose class no
// loaded package registers, through the reader's error hook. It keeps the
// class's name; the properties it cannot take are passed over and stay in
// the layout's text as read (FormDesigner writes them back unchanged).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Controls.h"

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

// Makes `reader` keep what it cannot read from `layoutText` (the text the
// binary was made of): a class nothing registers becomes a placeholder, a
// property or value a component cannot take is passed over, an inherited
// entry the ancestor lacks is made anew.
void KeepUnknown(TReader& reader, std::string_view layoutText, TKeptRead& kept);
