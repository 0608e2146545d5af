// A form with a main menu, a pop-up menu and a drop-down list in a real
// window, for the window tests: each choice prints one line.
#include <iostream>

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WindowSystem.h"

namespace {

struct TChoices : TObject {
  // The cast is unchecked, so only components may raise this. It prints the name, not the caption:
  // picking "&Open" gives "chose Open1". std::endl flushes, so a test polling the output sees the
  // line while the program still runs.
  void Chose(TObject* sender) { std::cout << "chose " << static_cast<TComponent*>(sender)->Name() << std::endl; }
  void Changed(TObject* sender) { std::cout << "combo " << static_cast<TComboBox*>(sender)->Text() << std::endl; }
};

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const char* name, const char* caption, TChoices* choices) {
  auto* item = Construct<TMenuItem>(owner);
  item->SetName(name);
  item->SetCaption(caption);
  // Null choices leave OnClick unset, as for File1 and Edit1, which only hold other items.
  if (choices) item->OnClick = MakeEvent<TNotifyEvent, &TChoices::Chose>(choices);
  parent->Add(item);
  return item;
}

}  // namespace

int main() {
  try {
    // Declared before the form, so it is destroyed after it and the handlers' target outlives the
    // controls that point at it.
    TChoices choices;
    Owned<TForm> form(CreateNew<TForm>(nullptr));
    form->SetName("MenuForm");
    form->SetCaption("Menus");
    form->SetClientWidth(300);
    form->SetClientHeight(120);

    auto* menu = Construct<TMainMenu>(form.get());
    menu->SetName("MainMenu");
    TMenuItem* file = AddItem(form.get(), menu->Items(), "File1", "&File", nullptr);
    AddItem(form.get(), file, "Open1", "&Open", &choices);
    // Order matters to the tests: Alt+F, Down, Enter must land on this second row.
    AddItem(form.get(), file, "Save1", "&Save", &choices);
    TMenuItem* edit = AddItem(form.get(), menu->Items(), "Edit1", "&Edit", nullptr);
    AddItem(form.get(), edit, "Undo1", "&Undo", &choices);
    form->SetMenu(menu);

    auto* popup = Construct<TPopupMenu>(form.get());
    // The tests find the pop-up window by this name, as they do with File1 and Combo.
    popup->SetName("FormMenu");
    AddItem(form.get(), popup->Items(), "Refresh1", "&Refresh", &choices);
    form->SetPopupMenu(popup);

    auto* combo = Construct<TComboBox>(form.get());
    combo->SetName("Combo");
    combo->SetParent(form.get());
    // Client coordinates: the tests add the menu bar's 19 pixels, clicking at y = 19 + 30 + 10 =
    // 59.
    combo->SetBounds(10, 30, 120, 21);
    combo->SetStyle(csDropDownList);
    for (const char* text : {"One", "Two", "Three"}) combo->Items()->Add(text);
    combo->OnChange = MakeEvent<TNotifyEvent, &TChoices::Changed>(&choices);

    RunScreenWindow(form.get(), form->Caption());
    return 0;
  } catch (const Exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
