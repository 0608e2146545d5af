/*
 * Builds a box of 100 components in plain code and exports it, along with class lookups and
 * registry calls, through C entry points. BuildBenchBoxInCode creates the box, has BuildPanel fill
 * eight panels and BuildNonVisual add the other twenty components, then fires OnCreate. The tables
 * of member pointers let those loops store each component in its numbered field.
 * ConstructionBench.cpp writes this box and the one read from the stored layout as text and skips
 * its measurement if they differ, so a value changed here must change there too. BenchModuleClass
 * works apart from this, filling static class records on demand.
 */
#include "BenchBoxes.h"

#include <cstdio>
#include <string>

#include "BenchEntries.h"
#include "Qzreg.h"
#include "SysInit.h"

// Ties the names of fields and handlers to the members of TBenchBox, so that they can be found by
// the text used in a layout. The strings are not checked against the members by the compiler, so a
// renamed member needs its string changed by hand.
struct TBenchBox::Published {
  // One entry for each of the 100 component fields: 8 panels, 24 labels, 24 edits, 16 check boxes,
  // 8 buttons, 10 timers, 5 popup menus and 5 image lists. A new component needs a member in the
  // class, an entry here, and a place in the matching pointer table below.
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TBenchBox::Panel1>("Panel1", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel2>("Panel2", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel3>("Panel3", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel4>("Panel4", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel5>("Panel5", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel6>("Panel6", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel7>("Panel7", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Panel8>("Panel8", &TPanel::ClassRecord),
      PublishedField<&TBenchBox::Label1>("Label1", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label2>("Label2", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label3>("Label3", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label4>("Label4", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label5>("Label5", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label6>("Label6", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label7>("Label7", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label8>("Label8", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label9>("Label9", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label10>("Label10", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label11>("Label11", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label12>("Label12", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label13>("Label13", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label14>("Label14", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label15>("Label15", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label16>("Label16", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label17>("Label17", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label18>("Label18", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label19>("Label19", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label20>("Label20", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label21>("Label21", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label22>("Label22", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label23>("Label23", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Label24>("Label24", &TLabel::ClassRecord),
      PublishedField<&TBenchBox::Edit1>("Edit1", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit2>("Edit2", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit3>("Edit3", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit4>("Edit4", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit5>("Edit5", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit6>("Edit6", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit7>("Edit7", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit8>("Edit8", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit9>("Edit9", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit10>("Edit10", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit11>("Edit11", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit12>("Edit12", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit13>("Edit13", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit14>("Edit14", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit15>("Edit15", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit16>("Edit16", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit17>("Edit17", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit18>("Edit18", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit19>("Edit19", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit20>("Edit20", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit21>("Edit21", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit22>("Edit22", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit23>("Edit23", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::Edit24>("Edit24", &TEdit::ClassRecord),
      PublishedField<&TBenchBox::CheckBox1>("CheckBox1", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox2>("CheckBox2", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox3>("CheckBox3", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox4>("CheckBox4", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox5>("CheckBox5", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox6>("CheckBox6", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox7>("CheckBox7", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox8>("CheckBox8", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox9>("CheckBox9", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox10>("CheckBox10", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox11>("CheckBox11", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox12>("CheckBox12", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox13>("CheckBox13", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox14>("CheckBox14", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox15>("CheckBox15", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::CheckBox16>("CheckBox16", &TCheckBox::ClassRecord),
      PublishedField<&TBenchBox::Button1>("Button1", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button2>("Button2", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button3>("Button3", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button4>("Button4", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button5>("Button5", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button6>("Button6", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button7>("Button7", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Button8>("Button8", &TButton::ClassRecord),
      PublishedField<&TBenchBox::Timer1>("Timer1", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer2>("Timer2", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer3>("Timer3", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer4>("Timer4", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer5>("Timer5", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer6>("Timer6", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer7>("Timer7", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer8>("Timer8", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer9>("Timer9", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::Timer10>("Timer10", &TTimer::ClassRecord),
      PublishedField<&TBenchBox::PopupMenu1>("PopupMenu1", &TPopupMenu::ClassRecord),
      PublishedField<&TBenchBox::PopupMenu2>("PopupMenu2", &TPopupMenu::ClassRecord),
      PublishedField<&TBenchBox::PopupMenu3>("PopupMenu3", &TPopupMenu::ClassRecord),
      PublishedField<&TBenchBox::PopupMenu4>("PopupMenu4", &TPopupMenu::ClassRecord),
      PublishedField<&TBenchBox::PopupMenu5>("PopupMenu5", &TPopupMenu::ClassRecord),
      PublishedField<&TBenchBox::ImageList1>("ImageList1", &TImageList::ClassRecord),
      PublishedField<&TBenchBox::ImageList2>("ImageList2", &TImageList::ClassRecord),
      PublishedField<&TBenchBox::ImageList3>("ImageList3", &TImageList::ClassRecord),
      PublishedField<&TBenchBox::ImageList4>("ImageList4", &TImageList::ClassRecord),
      PublishedField<&TBenchBox::ImageList5>("ImageList5", &TImageList::ClassRecord),
  };
  // The only handler listed is BoxCreate, under the event type it must match; BuildBenchBoxInCode
  // binds the same method directly, without going through its name.
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TBenchBox::BoxCreate>("BoxCreate", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TBenchBox, "BenchBoxes")

void TBenchBox::BoxCreate(TObject*) { ++CreateCalls; }

namespace {

// Position i holds the member numbered i + 1, in this table and in the seven after it, so the
// order of the entries matters: swapping two would compile and put components into the wrong
// fields.
constexpr TPanel* TBenchBox::*PanelFields[] = {
    &TBenchBox::Panel1, &TBenchBox::Panel2, &TBenchBox::Panel3, &TBenchBox::Panel4, &TBenchBox::Panel5,
    &TBenchBox::Panel6, &TBenchBox::Panel7, &TBenchBox::Panel8};
// Three labels for each panel: panel k fills positions 3k to 3k + 2.
constexpr TLabel* TBenchBox::*LabelFields[] = {
    &TBenchBox::Label1, &TBenchBox::Label2, &TBenchBox::Label3, &TBenchBox::Label4, &TBenchBox::Label5,
    &TBenchBox::Label6, &TBenchBox::Label7, &TBenchBox::Label8, &TBenchBox::Label9, &TBenchBox::Label10,
    &TBenchBox::Label11, &TBenchBox::Label12, &TBenchBox::Label13, &TBenchBox::Label14, &TBenchBox::Label15,
    &TBenchBox::Label16, &TBenchBox::Label17, &TBenchBox::Label18, &TBenchBox::Label19, &TBenchBox::Label20,
    &TBenchBox::Label21, &TBenchBox::Label22, &TBenchBox::Label23, &TBenchBox::Label24};
// Runs in step with LabelFields, as a label and the edit beside it share one number.
constexpr TEdit* TBenchBox::*EditFields[] = {
    &TBenchBox::Edit1, &TBenchBox::Edit2, &TBenchBox::Edit3, &TBenchBox::Edit4, &TBenchBox::Edit5,
    &TBenchBox::Edit6, &TBenchBox::Edit7, &TBenchBox::Edit8, &TBenchBox::Edit9, &TBenchBox::Edit10,
    &TBenchBox::Edit11, &TBenchBox::Edit12, &TBenchBox::Edit13, &TBenchBox::Edit14, &TBenchBox::Edit15,
    &TBenchBox::Edit16, &TBenchBox::Edit17, &TBenchBox::Edit18, &TBenchBox::Edit19, &TBenchBox::Edit20,
    &TBenchBox::Edit21, &TBenchBox::Edit22, &TBenchBox::Edit23, &TBenchBox::Edit24};
// Two for each panel, so panel k fills positions 2k and 2k + 1.
constexpr TCheckBox* TBenchBox::*CheckBoxFields[] = {
    &TBenchBox::CheckBox1, &TBenchBox::CheckBox2, &TBenchBox::CheckBox3, &TBenchBox::CheckBox4,
    &TBenchBox::CheckBox5, &TBenchBox::CheckBox6, &TBenchBox::CheckBox7, &TBenchBox::CheckBox8,
    &TBenchBox::CheckBox9, &TBenchBox::CheckBox10, &TBenchBox::CheckBox11, &TBenchBox::CheckBox12,
    &TBenchBox::CheckBox13, &TBenchBox::CheckBox14, &TBenchBox::CheckBox15, &TBenchBox::CheckBox16};
// One for each panel, at the panel's own index.
constexpr TButton* TBenchBox::*ButtonFields[] = {
    &TBenchBox::Button1, &TBenchBox::Button2, &TBenchBox::Button3, &TBenchBox::Button4, &TBenchBox::Button5,
    &TBenchBox::Button6, &TBenchBox::Button7, &TBenchBox::Button8};
// BuildNonVisual counts from 1 and subtracts 1 to index this table and the next two.
constexpr TTimer* TBenchBox::*TimerFields[] = {
    &TBenchBox::Timer1, &TBenchBox::Timer2, &TBenchBox::Timer3, &TBenchBox::Timer4, &TBenchBox::Timer5,
    &TBenchBox::Timer6, &TBenchBox::Timer7, &TBenchBox::Timer8, &TBenchBox::Timer9, &TBenchBox::Timer10};
constexpr TPopupMenu* TBenchBox::*PopupMenuFields[] = {
    &TBenchBox::PopupMenu1, &TBenchBox::PopupMenu2, &TBenchBox::PopupMenu3, &TBenchBox::PopupMenu4,
    &TBenchBox::PopupMenu5};
constexpr TImageList* TBenchBox::*ImageListFields[] = {
    &TBenchBox::ImageList1, &TBenchBox::ImageList2, &TBenchBox::ImageList3, &TBenchBox::ImageList4,
    &TBenchBox::ImageList5};

// Appends the decimal number with no padding or separator, so Numbered("Edit", 7) gives "Edit7";
// captions pass a prefix that ends in a space.
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// The box owns every control placed here, even when a panel is its parent; that is how the box's
// own component count reaches the 100 that the benchmark checks for. Left and top count from the
// parent, which is why all panels can use the same inner coordinates. The caller gets a pointer it
// must not free, since the owner does that.
template <class T>
T* Place(TBenchBox* box, TWinControl* parent, const char* prefix, int n, int left, int top, int width,
         int height) {
  T* control = Construct<T>(box);
  control->SetName(Numbered(prefix, n));
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The counterpart of Place for components that have no parent and no bounds; their position is
// kept only as design information.
template <class T>
T* PlaceNonVisual(TBenchBox* box, const char* prefix, int n, int left, int top) {
  T* component = Construct<T>(box);
  component->SetName(Numbered(prefix, n));
  // Packs both coordinates into one integer, left in the low 16 bits and top above them. Timer2 at
  // 40, 424 gives 40 + 424 * 65536 = 27787304. Left must stay within 0 to 65535, or its bits would
  // run into top.
  component->SetDesignInfo(left | (top << 16));
  return component;
}

// Builds one group of ten components, the panel and its nine children, for k from 0 to 7. The
// index counts from zero while names and captions count from one.
void BuildPanel(TBenchBox* box, int k) {
  // Panels lie in two columns and four rows, 8 pixels apart. For k = 3 the left is 8 + 1 * 312 =
  // 320 and the top 8 + 1 * 104 = 112, and the panel is named Panel4.
  TPanel* panel = Place<TPanel>(box, box, "Panel", k + 1, 8 + (k % 2) * 312, 8 + (k / 2) * 104, 304, 96);
  panel->SetCaption(Numbered("Group ", k + 1));
  panel->SetTabOrder(TTabOrder(k));
  box->*PanelFields[k] = panel;
  // Three rows, 24 pixels apart, each with a label and its edit.
  for (int r = 0; r < 3; ++r) {
    // Numbers run on from panel to panel: panel k = 2 gets 7, 8 and 9, and the last, k = 7 with r
    // = 2, gets 24, the size of both tables.
    const int n = 3 * k + r + 1;
    TLabel* label = Place<TLabel>(box, panel, "Label", n, 8, 8 + r * 24, 60, 13);
    label->SetCaption(Numbered("Field ", n));
    box->*LabelFields[n - 1] = label;
    // Starts 4 pixels above its label, so that the taller edit, 21 against 13, is centred on the
    // label's line.
    TEdit* edit = Place<TEdit>(box, panel, "Edit", n, 72, 4 + r * 24, 120, 21);
    // Tab order starts afresh in each panel: edits take 0 to 2, check boxes 3 and 4, and the
    // button 5.
    edit->SetTabOrder(TTabOrder(r));
    edit->SetText(Numbered("Value ", n));
    box->*EditFields[n - 1] = edit;
  }
  for (int c = 0; c < 2; ++c) {
    // For k = 2 this gives 5 and 6; k = 7 ends at 16.
    const int n = 2 * k + c + 1;
    TCheckBox* check = Place<TCheckBox>(box, panel, "CheckBox", n, 200, 8 + c * 24, 96, 17);
    check->SetCaption(Numbered("Option ", n));
    // The first of each pair is checked, that is the odd numbers; the second keeps its default.
    if (c == 0) check->SetChecked(true);
    check->SetTabOrder(TTabOrder(3 + c));
    box->*CheckBoxFields[n - 1] = check;
  }
  // Stands below the two check boxes in the same column: the second one ends at 32 + 17 = 49 and
  // the button starts at 60.
  TButton* button = Place<TButton>(box, panel, "Button", k + 1, 200, 60, 75, 25);
  button->SetCaption(Numbered("Apply ", k + 1));
  button->SetTabOrder(5);
  box->*ButtonFields[k] = button;
}

// Sets the twenty components out in one row at top 424, at steps of 32: timers from 8 to 296,
// menus from 328 to 456 and image lists from 488 to 616. Each group starts one step after the last
// place of the group before, so more timers or menus would need the later offsets moved.
void BuildNonVisual(TBenchBox* box) {
  for (int t = 1; t <= 10; ++t) {
    TTimer* timer = PlaceNonVisual<TTimer>(box, "Timer", t, (t - 1) * 32 + 8, 424);
    // Even-numbered timers are disabled and the odd ones left at their default, so the components
    // do not all carry the same set of values.
    if (t % 2 == 0) timer->SetEnabled(false);
    // Intervals rise from 100 for Timer1 to 1000 for Timer10.
    timer->SetInterval(Cardinal(100 * t));
    box->*TimerFields[t - 1] = timer;
  }
  for (int m = 1; m <= 5; ++m) {
    TPopupMenu* menu = PlaceNonVisual<TPopupMenu>(box, "PopupMenu", m, (m - 1) * 32 + 328, 424);
    if (m % 2 == 0) menu->SetAutoPopup(false);
    box->*PopupMenuFields[m - 1] = menu;
  }
  for (int i = 1; i <= 5; ++i) {
    TImageList* images = PlaceNonVisual<TImageList>(box, "ImageList", i, (i - 1) * 32 + 488, 424);
    images->SetHeight(24);
    images->SetWidth(24);
    box->*ImageListFields[i - 1] = images;
  }
}

// Records of container classes that live in this module's image.
TClassRecord ModuleRecords[ModuleClassCapacity];
// Static storage, because each record keeps a pointer to its name rather than the text. A name
// takes 10 letters, 4 digits and the terminator, 15 of the 24 bytes.
char ModuleRecordNames[ModuleClassCapacity][24];

}  // namespace

extern "C" {

// Hands out the class for the benchmark to create instances from; the exported name must stay
// equal to the string BenchBoxClassEntry holds in BenchEntries.h, as the lookup goes by that
// string.
TClass BenchBoxClass() { return TBenchBox::StaticClass(); }
TClass PlainBoxClass() { return TBox::StaticClass(); }

// What the stored layout holds, written as code: the design-instance flag
// keeps Create from reading the layout.
TComponent* BuildBenchBoxInCode() {
  // Created with no owner, so the caller must free the box. The cast holds because the class asked
  // for is TBenchBox itself.
  auto* box = static_cast<TBenchBox*>(
      CreateComponent(TBenchBox::StaticClass(), nullptr, [](TComponent& c) { c.SetDesignInstance(true); }));
  box->SetDesignInstance(false);
  box->SetName("BenchBox");
  box->SetBounds(0, 0, 640, 480);
  // Bound only after creation, so BoxCreate runs for this box through the explicit call further
  // down.
  box->OnCreate = MakeEvent<TNotifyEvent, &TBenchBox::BoxCreate>(box);
  // Panels come first and the non-visual components last, each in rising number, which fixes the
  // order in which the box gains its components.
  for (int k = 0; k < 8; ++k) BuildPanel(box, k);
  BuildNonVisual(box);
  // Called once everything is in place, so a handler would find all fields set; BoxCreate then
  // leaves CreateCalls at 1.
  box->OnCreate(box);
  return box;
}

void BenchRegisterContainer(TClass cls) { RegisterCustomContainer(cls); }
void BenchUnRegisterContainer(TClass cls) { UnRegisterCustomContainer(cls); }
// Takes a pointer and a length so that the text need not end in a null; the view copies nothing,
// so the text must stay valid during the call.
TClass BenchContainerByName(const char* name, std::size_t length) {
  return GetCustomContainerClass(std::string_view(name, length));
}
TClass BenchContainerByIndex(int index) { return GetCustomContainerClass(index); }
int BenchContainerCount() { return GetCustomContainerClassListCount(); }

// Fills a record on its first request and returns the same address for that number from then on.
// The number must be from 0 to ModuleClassCapacity - 1, as it indexes both arrays unchecked. The
// class is only described here: registering it is left to a separate call of
// BenchRegisterContainer.
TClass BenchModuleClass(int number) {
  TClassRecord& record = ModuleRecords[number];
  // Static records start out zeroed, so a null name marks one not yet filled.
  if (!record.Name) {
    // Padding to four digits gives all names in range the same length: number 7 becomes
    // TModuleBox0007.
    std::snprintf(ModuleRecordNames[number], sizeof ModuleRecordNames[number], "TModuleBox%04d", number);
    record.Name = ModuleRecordNames[number];
    record.Parent = TBox::StaticClass();
    record.UnitName = "BenchBoxes";
  }
  return &record;
}

}  // extern "C"

// The package definition below lists this unit together with CompositeBox, whose own file closes
// with the same macro.
DEFINE_EMPTY_UNIT(BenchBoxes)

DEFINE_PACKAGE("Kalbrin benchmarks", ("kalbrin70"), BenchBoxes, CompositeBox)
