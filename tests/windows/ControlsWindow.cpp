// A form with a date-time picker, a long drop-down list and a button that
// opens a file in a real window, for the window tests: each choice prints
// one line. The file dialog starts in the folder named by the argument.
#include <iostream>
#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowSystem.h"

namespace {

struct TChoices : TObject {
  std::string folder;
  void DateChanged(TObject* sender) {
    std::cout << "date " << static_cast<TDateTimePicker*>(sender)->DisplayText() << std::endl;
  }
  void Chose(TObject* sender) { std::cout << "long " << static_cast<TComboBox*>(sender)->Text() << std::endl; }
  void Open(TObject*) {
    Owned<TOpenDialog> dialog(Construct<TOpenDialog>(nullptr));
    dialog->SetInitialDir(folder);
    dialog->SetFilter("Text files|*.txt|All files|*");
    if (dialog->Execute()) std::cout << "opened " << dialog->FileName() << std::endl;
    else std::cout << "cancelled" << std::endl;
  }
};

template <class T>
T* Add(TForm* form, const char* name, TRect bounds) {
  auto* c = Construct<T>(form);
  c->SetName(name);
  c->SetParent(form);
  c->SetBoundsRect(bounds);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Application->Initialize();  // modal forms then run in windows of their own
    TChoices choices;
    choices.folder = argc > 1 ? argv[1] : ".";
    Owned<TForm> form(CreateNew<TForm>(nullptr));
    form->SetName("ControlsForm");
    form->SetCaption("Controls");
    form->SetClientWidth(300);
    form->SetClientHeight(120);

    auto* picker = Add<TDateTimePicker>(form.get(), "Picker", TRect{10, 10, 196, 31});
    picker->SetDate(EncodeDate(2026, 12, 31));
    picker->OnChange = MakeEvent<TNotifyEvent, &TChoices::DateChanged>(&choices);

    auto* combo = Add<TComboBox>(form.get(), "Long", TRect{10, 40, 130, 61});
    combo->SetStyle(csDropDownList);
    for (int i = 1; i <= 30; ++i) combo->Items()->Add("Item" + std::to_string(i));
    combo->OnChange = MakeEvent<TNotifyEvent, &TChoices::Chose>(&choices);

    auto* open = Add<TButton>(form.get(), "OpenButton", TRect{10, 80, 85, 105});
    open->SetCaption("Open...");
    open->OnClick = MakeEvent<TNotifyEvent, &TChoices::Open>(&choices);

    RunScreenWindow(form.get(), form->Caption());
    return 0;
  } catch (const Exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
