// Date-time pickers, and the calendar arithmetic they need.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "ComCtrls.h"
#include "ComCtrlsInternal.h"
#include "Messages.h"

// Keeps a picker's value as one number, whole days since DayZero plus a fraction for the time, and
// edits it as three fields. Fields splits value_ into them; the arrow keys, spin buttons and typed
// digits change one entry and hand the list to SetFields, which goes through SetDate or SetTime to
// SetDateTime, where limits, repaint and OnChange sit. FieldTexts, Separator and FieldRect serve
// both painting and mouse hits, so the two agree. SetDroppedDown opens a popup calendar that calls
// SetDate on the picker once a day is chosen.
DEFINE_FLOAT_TYPEINFO(TDate, ftDouble)
DEFINE_FLOAT_TYPEINFO(TTime, ftDouble)
DEFINE_ENUM_TYPEINFO(TDateTimeKind, "dtkDate", "dtkTime")
DEFINE_ENUM_TYPEINFO(TDTDateMode, "dmComboBox", "dmUpDown")
DEFINE_ENUM_TYPEINFO(TDTDateFormat, "dfShort", "dfLong")
DEFINE_ENUM_TYPEINFO(TDTCalAlignment, "dtaLeft", "dtaRight")

// ---------------------------------------------------------------------------
// Calendar

namespace {
using namespace std::chrono;

// Day 0 of the count, so 1 January 1900 is day 2. Every conversion between a day number and a
// calendar date in these sources adds or subtracts it.
constexpr sys_days DayZero = sys_days{year{1899} / December / 30};
constexpr int SecondsPerDay = 24 * 60 * 60;

// Takes the last day of the month from the calendar library, leap years included: 29 for February
// 2024, 28 for February 2023. The month must be 1 to 12.
int DaysInMonth(int y, int m) {
  return int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
}

// Local time, not UTC. The C library counts years from 1900 and months from 0, hence the two
// additions before EncodeDate.
TDateTime Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

// The day and the second of the day a value names (times count from its day's start).
int DayOf(TDateTime v) { return int(std::floor(v)); }
// Rounds to the nearest second, since a fraction such as 1/86400 has no exact binary form and
// cutting it off could lose a second. The clamp holds a value just short of midnight at 23:59:59;
// without it the rounding would give 86400, an hour of 24.
int SecondOf(TDateTime v) {
  return std::clamp(int(std::lround((v - std::floor(v)) * SecondsPerDay)), 0, SecondsPerDay - 1);
}

// Indexed by month minus one.
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// Indexed by the weekday's C encoding, where Sunday is 0. The calendar's columns follow the same
// order.
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}  // namespace

// The month must be 1 to 12. A day past the month's end is not refused but counts on into the next
// month, 31 April becoming 1 May, so SetFields and StepMonth limit the day before they call this.
TDateTime EncodeDate(int y, int m, int d) {
  return TDateTime((sys_days{year{y} / month{unsigned(m)} / day{unsigned(d)}} - DayZero).count());
}

// Uses the floor of the value, so the time of day has no effect and a negative value still lands
// on the day it belongs to: -0.25 is day -1, 29 December 1899, at 18:00.
void DecodeDate(TDateTime value, int& y, int& m, int& d) {
  const year_month_day date{DayZero + days{DayOf(value)}};
  y = int(date.year());
  m = int(unsigned(date.month()));
  d = int(unsigned(date.day()));
}

// The sum becomes a TDateTime before the division; divided as integers it would be 0 for any time
// within the day. 6:00:00 gives 21600 / 86400 = 0.25.
TDateTime EncodeTime(int hour, int minute, int second) {
  return TDateTime(hour * 3600 + minute * 60 + second) / SecondsPerDay;
}

// Splits the rounded second of the day: 3725 gives hour 1, minute 3725 / 60 % 60 = 2 and second 5.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second) {
  const int s = SecondOf(value);
  hour = s / 3600;
  minute = s / 60 % 60;
  second = s % 60;
}

// ---------------------------------------------------------------------------
// TDateTimePicker

struct TDateTimePicker::Published {
  using P = TDateTimePicker;
  // Color and TabStop name the same values that Create sets, clWindow and true; change them
  // together.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      OrdProperty<&P::CalAlignment, &P::SetCalAlignment>("CalAlignment", TypeInfo(TDTCalAlignment), dtaLeft),
      Publish::Constraints(),
      // Date and Time both read the whole value, and both are written, as
      // the platform writes them.
      FloatProperty<&P::Date, &P::SetDate>("Date", TypeInfo(TDate)),
      StrProperty<&P::Format, &P::SetFormat>("Format", TypeInfo(AnsiString)),
      FloatProperty<&P::Time, &P::SetTime>("Time", TypeInfo(TTime)),
      OrdProperty<&P::ShowCheckbox, &P::SetShowCheckbox>("ShowCheckbox", TypeInfo(Boolean), false),
      OrdProperty<&P::Checked, &P::SetChecked>("Checked", TypeInfo(Boolean), true),
      Publish::Color(clWindow),
      OrdProperty<&P::DateFormat, &P::SetDateFormat>("DateFormat", TypeInfo(TDTDateFormat), dfShort),
      OrdProperty<&P::DateMode, &P::SetDateMode>("DateMode", TypeInfo(TDTDateMode), dmComboBox),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      FloatProperty<&P::MaxDate, &P::SetMaxDate>("MaxDate", TypeInfo(TDate)),
      FloatProperty<&P::MinDate, &P::SetMinDate>("MinDate", TypeInfo(TDate)),
      OrdProperty<&P::Kind, &P::SetKind>("Kind", TypeInfo(TDateTimeKind), dtkDate),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      OrdProperty<&P::ParseInput, &P::SetParseInput>("ParseInput", TypeInfo(Boolean), false),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
      Publish::OnClick(),
      EventProperty<&P::OnCloseUp>("OnCloseUp", TypeInfo(TNotifyEvent)),
      EventProperty<&P::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnContextPopup(),
      EventProperty<&P::OnDropDown>("OnDropDown", TypeInfo(TNotifyEvent)),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TDateTimePicker, "ComCtrls")

void TDateTimePicker::Create(TComponent* owner) {
  inherited::Create(owner);
  SetColor(clWindow);
  SetBounds(Left(), Top(), 186, 21);
  SetTabStop(true);
  // Written straight to the field, so a new picker starts at the present moment without passing
  // the limits or raising OnChange.
  value_ = Now();
}

// Holds the day within the limits and keeps the time of day: with a MinDate of 100, 98.25 becomes
// 100.25. A limit of 0 means none. The comparison is by whole days, so any time on the last
// allowed day passes. A time picker has no limits, and while the component is being read the value
// passes as it is, since value and limits arrive one after another.
TDateTime TDateTimePicker::Clamped(TDateTime v) const {
  if (kind_ != dtkDate || ComponentState().Contains(csReading)) return v;
  if (minDate_ != 0 && DayOf(v) < DayOf(minDate_)) v = DayOf(minDate_) + (v - std::floor(v));
  // Tested after the minimum, so MaxDate wins if the two limits cross.
  if (maxDate_ != 0 && DayOf(v) > DayOf(maxDate_)) v = DayOf(maxDate_) + (v - std::floor(v));
  return v;
}

// The setters for date, time and limits all end here. The value is limited before it is compared,
// so an attempt to go past a limit already reached neither repaints nor raises OnChange. Reading
// the component changes the value without the event.
void TDateTimePicker::SetDateTime(TDateTime v) {
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  Invalidate();
  if (OnChange.Assigned() && !ComponentState().Contains(csReading)) OnChange(this);
}

TDate TDateTimePicker::Date() const { return value_; }
TTime TDateTimePicker::Time() const { return value_; }

void TDateTimePicker::SetDate(TDate v) { SetDateTime(std::floor(v) + (value_ - std::floor(value_))); }
void TDateTimePicker::SetTime(TTime v) { SetDateTime(std::floor(value_) + (v - std::floor(v))); }

void TDateTimePicker::SetKind(TDateTimeKind v) {
  kind_ = v;
  // The same field number means something else in the other kind, and digits typed for the old
  // field must not run on into the new one.
  field_ = 0;
  typed_.clear();
  Invalidate();
}

void TDateTimePicker::SetDateMode(TDTDateMode v) { SetAndRepaint(this, dateMode_, v); }

void TDateTimePicker::SetDateFormat(TDTDateFormat v) { SetAndRepaint(this, dateFormat_, v); }

void TDateTimePicker::SetMinDate(TDate v) {
  minDate_ = v;
  // Sends the present value through the limits again, so a date now out of range moves to the new
  // limit at once, with OnChange if it did move.
  SetDateTime(value_);
}

void TDateTimePicker::SetMaxDate(TDate v) {
  maxDate_ = v;
  SetDateTime(value_);
}

void TDateTimePicker::SetShowCheckbox(bool v) { SetAndRepaint(this, showCheckbox_, v); }

void TDateTimePicker::SetChecked(bool v) { SetAndRepaint(this, checked_, v); }

void TDateTimePicker::SetFormat(const std::string& v) {
  format_ = v;
  Invalidate();
}

// Fields: month, day, year for a date (the long form names the month and
// the weekday); hour, minute, second for a time.

std::vector<TDateTimePicker::TField> TDateTimePicker::Fields() const {
  // Each entry is a number and the least digits it shows with. The order is a contract: SetFields,
  // StepField and KeyPress address the entries by position, with the year at 2 and the month at 0.
  if (kind_ == dtkTime) {
    int h, m, s;
    DecodeTime(value_, h, m, s);
    return {{h, 1}, {m, 2}, {s, 2}};
  }
  int y, m, d;
  DecodeDate(value_, y, m, d);
  return {{m, 1}, {d, 1}, {y, 4}};
}

static std::string Padded(int value, int width) {
  // Pads with zeros and never cuts: 5 in width 2 is "05", 12 in width 1 stays "12". The max
  // matters because a negative count turned into size_t would ask for a huge string.
  std::string digits = std::to_string(value);
  return std::string(std::size_t(std::max(0, width - int(digits.size()))), '0') + digits;
}

std::vector<std::string> TDateTimePicker::FieldTexts() const {
  const std::vector<TField> fields = Fields();
  std::vector<std::string> texts;
  // In the long form the month shows by name; its number is 1 to 12 and the table starts at 0.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (kind_ == dtkDate && dateFormat_ == dfLong && i == 0) texts.push_back(MonthNames[fields[0].Value - 1]);
    else texts.push_back(Padded(fields[i].Value, fields[i].Width));
  return texts;
}

// What goes before field i.
static std::string Separator(TDateTimeKind kind, TDTDateFormat format, std::size_t i, TDateTime value) {
  // Together with the field texts this builds 9:05:00, 3/5/2024 or, in the long form, "Tuesday,
  // March 5, 2024". The weekday is part of the first separator, so it is shown but can't be
  // focused or edited.
  if (kind == dtkTime) return i == 0 ? "" : ":";
  if (format == dfShort) return i == 0 ? "" : "/";
  if (i == 0) {
    const weekday w{sys_days{DayZero + days{DayOf(value)}}};
    return std::string(DayNames[w.c_encoding()]) + ", ";
  }
  return i == 1 ? " " : ", ";
}

std::string TDateTimePicker::DisplayText() const {
  std::string text;
  const std::vector<std::string> texts = FieldTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) text += Separator(kind_, dateFormat_, i, value_) + texts[i];
  return text;
}

// Client pixels kept at the left for the check box, which is drawn from 2 to 15. FieldRect starts
// the text after them and MouseDown takes a click within them as a toggle.
static constexpr int CheckboxRoom = 18;
static constexpr int EdgeWidth = 2;

TRect TDateTimePicker::GetClientRect() const {
  // The sunken edge takes two pixels on each side, so the initial 186 by 21 leaves 182 by 17. A
  // control smaller than its edges gets an empty client area, not a negative one.
  return TRect{0, 0, std::max(0, Width() - 2 * EdgeWidth), std::max(0, Height() - 2 * EdgeWidth)};
}

TPoint TDateTimePicker::ClientOffset() const { return TPoint{EdgeWidth, EdgeWidth}; }

// Walks the text from the left, adding each separator and field width until it reaches the one
// asked for. It measures on a canvas of its own, so mouse input can use it outside painting. The
// rectangle leaves out the separator and spans the client height; a number with no field gives an
// empty one.
TRect TDateTimePicker::FieldRect(int field) const {
  TCanvas measure;
  measure.Font()->Assign(Font());
  const std::vector<std::string> texts = FieldTexts();
  int x = 2 + (showCheckbox_ ? CheckboxRoom : 0);
  for (int i = 0; i < int(texts.size()); ++i) {
    x += measure.TextWidth(Separator(kind_, dateFormat_, std::size_t(i), value_));
    const int w = measure.TextWidth(texts[std::size_t(i)]);
    if (i == field) return TRect{x, 0, x + w, ClientHeight()};
    x += w;
  }
  return TRect{};
}

TRect TDateTimePicker::ButtonRect() const {
  TRect client = ClientRect();
  // The strip at the right that holds either the drop-down button or the two spin buttons;
  // painting and MouseDown both take it from here.
  return TRect{client.Right - ScrollBarSize, client.Top, client.Right, client.Bottom};
}

// Expects three values in the order Fields gives them. Year and month are limited first because
// the length of the month depends on both: 31 January with the month changed to 2 in 2024 becomes
// 29 February.
void TDateTimePicker::SetFields(const std::vector<int>& v) {
  if (kind_ == dtkTime) return SetTime(EncodeTime(v[0], v[1], v[2]));
  const int y = std::clamp(v[2], 1, 9999), m = std::clamp(v[0], 1, 12);
  SetDate(EncodeDate(y, m, std::clamp(v[1], 1, DaysInMonth(y, m))));
}

// Up and Down count the focused field round within its range, as the
// platform's picker does; the other fields stay.
void TDateTimePicker::StepField(int delta) {
  std::vector<int> values;
  for (const TField& f : Fields()) values.push_back(f.Value);
  int lo = 0, hi = 59;
  if (kind_ == dtkTime) hi = field_ == 0 ? 23 : 59;
  else if (field_ == 0) lo = 1, hi = 12;
  else if (field_ == 1) lo = 1, hi = DaysInMonth(values[2], values[0]);
  else lo = 1, hi = 9999;
  // Number of values in the range, so that the top value is followed by the lowest one.
  const int span = hi - lo + 1;
  // Shifts the range to start at 0, wraps, and shifts back. In C++ the remainder of a negative
  // number is negative, hence the added span: January less one gives (0 - 1) % 12 = -1, plus 12 is
  // 11, so December. December plus one gives 12 % 12 = 0, so January.
  values[std::size_t(field_)] = lo + ((values[std::size_t(field_)] - lo + delta) % span + span) % span;
  SetFields(values);
}

void TDateTimePicker::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // Tested before the switch, or Alt+Down would step the field instead of opening the calendar.
  // Setting the key to 0 marks it as used.
  if (key == VK_F4 || (key == VK_DOWN && shift.Contains(ssAlt))) {
    SetDroppedDown(true);
    key = 0;
    return;
  }
  const int last = int(Fields().size()) - 1;
  switch (key) {
    case VK_LEFT: field_ = std::max(0, field_ - 1); break;
    case VK_RIGHT: field_ = std::min(last, field_ + 1); break;
    case VK_HOME: field_ = 0; break;
    case VK_END: field_ = last; break;
    case VK_UP: StepField(1); break;
    case VK_DOWN: StepField(-1); break;
    default: return;
  }
  // Each handled key ends a number being typed, so the next digit starts afresh. Other keys return
  // above and leave both the digits and the key untouched.
  typed_.clear();
  key = 0;
  Invalidate();
}

// Digits type the focused field; once it holds as many as the field shows
// at most, the next field is focused. A separator character moves on too.
void TDateTimePicker::KeyPress(char& key) {
  inherited::KeyPress(key);
  const int last = int(Fields().size()) - 1;
  // Four for the year, two for the others. As typed_ is emptied at this length and whenever the
  // focused field changes, the number passed to stoi stays small.
  const int maxDigits = kind_ == dtkDate && field_ == 2 ? 4 : 2;
  if (key >= '0' && key <= '9') {
    typed_ += key;
    std::vector<int> values;
    for (const TField& f : Fields()) values.push_back(f.Value);
    // The number comes from all digits typed so far, not from the field's value, which may have
    // been limited meanwhile: in the month, "0" shows 1, and a following "5" makes "05", which is
    // 5. Each digit is applied at once, so OnChange can come before the number is complete.
    values[std::size_t(field_)] = std::stoi(typed_);
    SetFields(values);
    if (int(typed_.size()) >= maxDigits) {
      typed_.clear();
      field_ = std::min(last, field_ + 1);
    }
  } else if (key == '/' || key == ':' || key == '.' || key == ' ') {
    typed_.clear();
    field_ = std::min(last, field_ + 1);
  } else {
    // Any other character keeps its value in key, and nothing is repainted.
    return;
  }
  key = 0;
  Invalidate();
}

void TDateTimePicker::DoExit() {
  // A half-typed number must not go on when the focus comes back. What was typed is already in the
  // value; the repaint takes the highlight off the field.
  typed_.clear();
  Invalidate();
  inherited::DoExit();
}

void TDateTimePicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (CanFocus()) SetFocus();
  // Comes before the field test, whose margin of two pixels reaches into the check box's room.
  if (showCheckbox_ && x < CheckboxRoom) return SetChecked(!checked_);
  if (const TRect b = ButtonRect(); PtInRect(b, TPoint{x, y})) {
    // The same condition as in PaintSelf, so a click acts on the buttons that are drawn. With spin
    // buttons the upper half counts up and the lower half down.
    const bool spin = kind_ == dtkTime || dateMode_ == dmUpDown;
    if (spin) StepField(y < (b.Top + b.Bottom) / 2 ? 1 : -1);
    else SetDroppedDown(!DroppedDown());
    return;
  }
  // Two pixels on either side of a field still count as the field. Where two margins meet, the
  // left field wins, as the loop stops at the first hit.
  for (int i = 0; i < int(Fields().size()); ++i)
    if (const TRect r = FieldRect(i); x >= r.Left - 2 && x < r.Right + 2) {
      field_ = i;
      typed_.clear();
      Invalidate();
      return;
    }
}

// ---------------------------------------------------------------------------
// The drop-down calendar: a title with the month's name between two arrow
// buttons, a row of weekday names, then the month's days in weeks from
// Sunday, the focused day highlighted.

namespace {
// Sizes in pixels shared by drawing and hit tests.
constexpr int DayWidth = 24, DayHeight = 16, TitleHeight = 22;
// Comes to 170 by 136 with the frame. Six rows of weeks are always kept, since a 31-day month
// starting on a Saturday takes 6 + 31 = 37 cells, more than five rows hold.
constexpr int CalendarWidth = 7 * DayWidth + 2, CalendarHeight = 1 + TitleHeight + DayHeight + 6 * DayHeight + 1;
}  // namespace

// The popup keeps one piece of state, the focused day number; the month shown, its first weekday
// and its length are worked out from it on each use. Moving the focus past a month's end therefore
// turns the page by itself.
class TDateTimeCalendar : public TPopupWindow {
  DECLARE_CLASS(TDateTimeCalendar, TPopupWindow)
 public:
  // Called before the popup shows. It takes over the picker's name, by which named input finds the
  // days, and reduces the picker's value to its day.
  void Fill(TDateTimePicker* picker) {
    SetName(picker->Name());
    SetFont(picker->Font());
    SetBounds(Left(), Top(), CalendarWidth, CalendarHeight);
    focused_ = DayOf(picker->Date());
  }
  // The days of the month shown, for the named input ("item Picker 15").
  int ItemCount() const override {
    int y, m, d;
    DecodeDate(focused_, y, m, d);
    return DaysInMonth(y, m);
  }
  std::string ItemText(int i) const override { return std::to_string(i + 1); }
  TRect ItemRect(int i) const override {
    // Cells count from the Sunday of the first row. In a month that begins on a Wednesday, the
    // 15th is i = 14 and cell 17: column 3, row 2, at x = 73 and y = 71.
    const int cell = FirstWeekday() + i;
    const int x = 1 + cell % 7 * DayWidth, y = 1 + TitleHeight + DayHeight + cell / 7 * DayHeight;
    return TRect{x, y, x + DayWidth, y + DayHeight};
  }
  void PopupKeyDown(Word key, TShiftState shift) override {
    switch (key) {
      // Arrow keys add days or weeks to the day number and leave the limits to Focus.
      case VK_LEFT: return Focus(focused_ - 1);
      case VK_RIGHT: return Focus(focused_ + 1);
      case VK_UP: return Focus(focused_ - 7);
      case VK_DOWN: return Focus(focused_ + 7);
      case VK_PRIOR: return StepMonth(-1);
      case VK_NEXT: return StepMonth(1);
      case VK_RETURN: return Choose(focused_);
      default: return inherited::PopupKeyDown(key, shift);
    }
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    inherited::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    const TPoint p{x, y};
    if (PtInRect(ArrowRect(false), p)) return StepMonth(-1);
    if (PtInRect(ArrowRect(true), p)) return StepMonth(1);
    // Item i is day i + 1, and MonthStart is the number of day 1, so their sum is the day hit.
    // Cells before the first and after the last day match nothing.
    for (int i = 0; i < ItemCount(); ++i)
      if (PtInRect(ItemRect(i), p)) return Choose(MonthStart() + i);
  }

 protected:
  void Paint() override {
    TCanvas* canvas = Canvas();
    TRect frame{0, 0, Width(), Height()};
    Frame3D(canvas, frame, clWindowFrame, clWindowFrame, 1);
    FillWithColor(canvas, TRect{1, 1, Width() - 1, 1 + TitleHeight}, clBtnFace);
    FillWithColor(canvas, TRect{1, 1 + TitleHeight, Width() - 1, Height() - 1}, clWindow);
    canvas->SetFont(Font());
    for (bool next : {false, true}) {
      // The triangle is four columns of 1, 3, 5 and 7 pixels; the tip lies two pixels right of the
      // centre for the next month and two left for the one before.
      const TPoint c = CenterPoint(DrawButtonFace(canvas, ArrowRect(next)));
      // A small triangle pointing to the month before or after.
      for (int i = 0; i < 4; ++i)
        for (int j = -i; j <= i; ++j) canvas->SetPixels(c.X + (next ? 2 - i : i - 2), c.Y + j, clBtnText);
    }
    int y, m, d;
    DecodeDate(focused_, y, m, d);
    const TTextFormat centred{tfCenter, tfVerticalCenter, tfSingleLine};
    // Text is drawn without a background of its own, so the fills beneath it stay visible.
    canvas->Brush()->SetStyle(bsClear);
    TRect title{1, 1, Width() - 1, 1 + TitleHeight};
    canvas->TextRect(title, std::string(MonthNames[m - 1]) + " " + std::to_string(y), centred);
    for (int w = 0; w < 7; ++w) {
      TRect r{1 + w * DayWidth, 1 + TitleHeight, 1 + (w + 1) * DayWidth, 1 + TitleHeight + DayHeight};
      canvas->TextRect(r, std::string(DayNames[w], 2), centred);
    }
    FillWithColor(canvas, TRect{3, TitleHeight + DayHeight, Width() - 3, TitleHeight + DayHeight + 1}, clBtnShadow);
    for (int i = 0; i < ItemCount(); ++i) {
      TRect r = ItemRect(i);
      const bool focused = MonthStart() + i == focused_;
      if (focused) FillWithColor(canvas, r, clHighlight);
      canvas->Font()->SetColor(focused ? clHighlightText : Font()->Color());
      // Set again for each day, as filling a highlight may leave another brush behind.
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextRect(r, ItemText(i), centred);
    }
  }

 private:
  TRect ArrowRect(bool next) const {
    // Both buttons are 20 wide and 16 high, inside the title: from 4 to 24 at the left, and from
    // 146 to 166 at the right of a 170 pixel window.
    const int left = next ? Width() - 4 - 20 : 4;
    return TRect{left, 4, left + 20, 4 + TitleHeight - 6};
  }
  int MonthStart() const {
    int y, m, d;
    DecodeDate(focused_, y, m, d);
    return DayOf(EncodeDate(y, m, 1));
  }
  // 0 for a month that begins on a Sunday.
  int FirstWeekday() const { return int(weekday{sys_days{DayZero + days{MonthStart()}}}.c_encoding()); }
  // The one place that moves the focused day. The picker's limits come first, with the maximum
  // winning as in Clamped; the last clamp keeps the year within 1 to 9999 whatever the limits are.
  void Focus(int day) {
    const TDateTimePicker* picker = Picker();
    if (picker && picker->MinDate() != 0) day = std::max(day, DayOf(picker->MinDate()));
    if (picker && picker->MaxDate() != 0) day = std::min(day, DayOf(picker->MaxDate()));
    focused_ = std::clamp(day, DayOf(EncodeDate(1, 1, 1)), DayOf(EncodeDate(9999, 12, 31)));
    Invalidate();
  }
  // The same day of the month before or after, or its last day when it has fewer.
  void StepMonth(int delta) {
    int y, m, d;
    DecodeDate(focused_, y, m, d);
    // Counts months from year 0 so that a step carries over the year: January 2024 less one is
    // 2024 * 12 + 0 - 1 = 24287, which is year 2023, month 11 + 1 = 12.
    const int months = y * 12 + m - 1 + delta;
    y = std::clamp(months / 12, 1, 9999);
    m = months % 12 + 1;
    Focus(DayOf(EncodeDate(y, m, std::min(d, DaysInMonth(y, m)))));
  }
  TDateTimePicker* Picker() const { return DynCast<TDateTimePicker>(Opener()); }
  void Choose(int day) {
    // Fetched before the popup closes, and no member is touched after ClosePopup, so this still
    // holds if closing ends the calendar's life.
    TDateTimePicker* picker = Picker();
    ClosePopup();
    if (picker) picker->SetDate(day);
  }

  int focused_ = 0;  // the day highlighted, whose month shows
};
DEFINE_PLAIN_CLASS(TDateTimeCalendar, "ComCtrls")

void TDateTimePicker::SetDroppedDown(bool v) {
  if (v == DroppedDown()) return;
  if (!v) return static_cast<TDateTimeCalendar*>(dropDown_)->ClosePopup();
  // Only an enabled, showing date picker in combo box mode has a calendar; otherwise the request
  // passes without effect.
  if (kind_ != dtkDate || dateMode_ != dmComboBox || !Showing() || !Enabled()) return;
  // Raised before the calendar is filled, so a date or limit the handler sets is the one the
  // calendar shows.
  if (OnDropDown.Assigned()) OnDropDown(this);
  CloseAllPopups();
  auto* calendar = Construct<TDateTimeCalendar>(nullptr);
  calendar->Fill(this);
  // Makes the picker follow the calendar's lifetime; Notification then clears dropDown_ when the
  // calendar goes.
  SetFollowedComponent(this, dropDown_, static_cast<TComponent*>(calendar));
  // The screen position of the control's outer corner: stepping back by the client offset leaves
  // the edge out of the reckoning.
  const TPoint at = ClientToScreen(TPoint{-ClientOffset().X, -ClientOffset().Y});
  // Aligned to the box's left edge, or with dtaRight to its right one.
  const int left = calAlignment_ == dtaRight ? at.X + Width() - CalendarWidth : at.X;
  // The anchor has the calendar's width but the picker's height, so Below places the calendar
  // under the whole box. With dtaRight and a width of 186 it starts 186 - 170 = 16 pixels further
  // right.
  calendar->PopupBeside(this, Bounds(left, at.Y, CalendarWidth, Height()), TPopupSide::Below);
}

void TDateTimePicker::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == dropDown_) {
    // Cleared before the event, so a handler of OnCloseUp does not meet a pointer to the calendar
    // that is going. A picker being destroyed itself raises no event.
    dropDown_ = nullptr;
    if (OnCloseUp.Assigned() && !ComponentState().Contains(csDestroying)) OnCloseUp(this);
  }
}

static void PaintSmallArrow(TCanvas* canvas, TPoint c, bool up) {
  // Three rows of 1, 3 and 5 pixels, with the tip one pixel above the centre for up and one below
  // it for down.
  for (int i = 0; i < 3; ++i)
    for (int j = -i; j <= i; ++j) canvas->SetPixels(c.X + j, up ? c.Y - 1 + i : c.Y + 1 - i, clBtnText);
}

void TDateTimePicker::PaintSelf(TCanvas* canvas) {
  const TRect inner = DrawClientEdge(canvas, TRect{0, 0, Width(), Height()});
  FillWithColor(canvas, inner, Color());
  // From here on in client coordinates.
  TCanvasStateSaver saved(canvas);
  // ButtonRect and FieldRect answer in client coordinates, so the origin moves inside the edge
  // before either is used; the saver puts it back at the end.
  canvas->MoveOrigin(inner.Left, inner.Top);
  canvas->IntersectClipRect(TRect{0, 0, inner.Width(), inner.Height()});
  const TRect button = ButtonRect();
  if (kind_ == dtkTime || dateMode_ == dmUpDown) {
    const int middle = (button.Top + button.Bottom) / 2;
    PaintSmallArrow(canvas, CenterPoint(DrawButtonFace(canvas, TRect{button.Left, button.Top, button.Right, middle})), true);
    PaintSmallArrow(canvas, CenterPoint(DrawButtonFace(canvas, TRect{button.Left, middle, button.Right, button.Bottom})), false);
  } else {
    PaintSmallArrow(canvas, CenterPoint(DrawButtonFace(canvas, button)), false);
  }
  if (showCheckbox_) {
    const int top = (inner.Height() - 13) / 2;
    TRect box = DrawClientEdge(canvas, TRect{2, top, 15, top + 13});
    FillWithColor(canvas, box, clWindow);
    // The tick: down three pixels, then up four, three pixels thick.
    if (checked_)
      for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 3; ++t) canvas->SetPixels(box.Left + 1 + i, box.Top + 2 + t + (i < 3 ? i : 6 - i), clWindowText);
  }
  canvas->Font()->Assign(Font());
  // A picker whose check box is off looks disabled, though its fields can still be focused and
  // changed.
  if (!Enabled() || (showCheckbox_ && !checked_)) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  const int textTop = (inner.Height() - canvas->TextHeight("Tg")) / 2;
  const std::vector<std::string> texts = FieldTexts();
  for (int i = 0; i < int(texts.size()); ++i) {
    const TRect r = FieldRect(i);
    const std::string separator = Separator(kind_, dateFormat_, std::size_t(i), value_);
    // FieldRect has already counted the separator's width, so it goes just left of the field.
    canvas->TextOut(r.Left - canvas->TextWidth(separator), textTop, separator);
    const bool marked = i == field_ && Focused();
    if (marked) {
      canvas->Brush()->SetColor(clHighlight);
      canvas->FillRect(TRect{r.Left, textTop, r.Right, textTop + canvas->TextHeight("Tg")});
      canvas->Brush()->SetStyle(bsClear);
    }
    // Remembered so that the next separator is drawn in the ordinary or grey colour again after a
    // highlighted field.
    const TColor ink = canvas->Font()->Color();
    if (marked) canvas->Font()->SetColor(clHighlightText);
    canvas->TextOut(r.Left, textTop, texts[std::size_t(i)]);
    canvas->Font()->SetColor(ink);
  }
}
