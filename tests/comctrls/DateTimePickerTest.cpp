// Date-time pickers: the calendar arithmetic, the fields shown, and keys
// and clicks that change them.
#include <gtest/gtest.h>

#include "ChangeCounter.h"
#include "ComCtrls.h"
#include "Support.h"

namespace {

// Tests the date arithmetic, then the picker built on it, then its drop-down calendar. The
// fixtures build on each other: DateTimePickerTest puts a focused picker on a form at the last day
// of a year, and CalendarDropDownTest adds counters for the drop and close events and helpers that
// find the open pop-up and read its highlighted day from painted pixels. Input goes in as keys,
// characters and clicks, and the checks read the displayed text, the value or the picture. The
// expected values follow from that one starting moment, so changing it changes nearly every test.
TEST(CalendarTest, DatesCountDaysFromTheEndOf1899) {
  struct Case {
    int year, month, day;
    double value;
  };
  for (const Case c : {Case{1899, 12, 30, 0}, Case{1900, 1, 1, 2}, Case{1899, 12, 29, -1}, Case{2000, 2, 29, 36585},
                       Case{2026, 12, 21, 46377}}) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value) << c.year << "-" << c.month << "-" << c.day;
    int y, m, d;
    // Three quarters of a day must not change the date, even before day 0: -1 + 0.75 is -0.25,
    // which still belongs to December 29. Cutting off the fraction instead of rounding down would
    // give 0, the 30th.
    DecodeDate(c.value + 0.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.value;
  }
  int h, m, s;
  // The whole days in front must be ignored, and the fraction, which is not exact, must still come
  // out as 59 seconds and not 58.
  DecodeTime(46377 + EncodeTime(13, 5, 59), h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 130559);
}

class DateTimePickerTest : public FormFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first because it provides the form that the picker is placed on.
    FormFixture::SetUp();
    picker = Add<TDateTimePicker>("Picker", form.get(), TRect{10, 10, 196, 31});
    // Month, day, hour and minute all stand at their highest value, so a step that wrongly carried
    // into the next field would show.
    picker->SetDateTime(EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 30));
    // Without the focus, the keys and characters the tests send would not reach the picker.
    picker->SetFocus();
  }
  TDateTimePicker* picker = nullptr;
};

TEST_F(DateTimePickerTest, DateAndTimeEachSetTheirPartOfTheValue) {
  EXPECT_EQ(picker->DisplayText(), "12/31/2026");
  // The quarter day is dropped: SetDate takes the whole days and leaves 23:59:30 alone.
  picker->SetDate(EncodeDate(2027, 1, 2) + 0.25);
  EXPECT_EQ(picker->DateTime(), EncodeDate(2027, 1, 2) + EncodeTime(23, 59, 30));
  picker->SetTime(EncodeTime(6, 0, 0));
  EXPECT_EQ(picker->DateTime(), EncodeDate(2027, 1, 2) + 0.25);
  picker->SetDateFormat(dfLong);
  EXPECT_EQ(picker->DisplayText(), "Saturday, January 2, 2027");
  picker->SetKind(dtkTime);
  EXPECT_EQ(picker->DisplayText(), "6:00:00");
  picker->SetMinDate(EncodeDate(2030, 1, 1));
  picker->SetKind(dtkDate);
  // The date is raised to MinDate, but the time of day, 0.25 or 6:00, is kept.
  picker->SetDate(EncodeDate(2029, 5, 5));
  EXPECT_EQ(picker->DateTime(), EncodeDate(2030, 1, 1) + 0.25) << "kept from MinDate";
}

TEST_F(DateTimePickerTest, ArrowsChooseAndCountTheFocusedFieldRoundItsRange) {
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "1/31/2026") << "the month wraps; the year stays";
  Key(VK_RIGHT);
  // The day wraps from 31 to 1 and leaves the month alone, as the month did with the year.
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "1/1/2026");
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(picker->DisplayText(), "1/1/2025");
  // Home returns to the month, where two steps down go from 1 through 12 to 11; the day then
  // counts from 1 to 2.
  Key(VK_HOME);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "11/2/2025");
  picker->SetKind(dtkTime);
  // End chooses the last field, the seconds, which go from 30 to 31. The time is as SetUp left it,
  // since the date keys did not touch it.
  Key(VK_END);
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "23:59:31");
}

TEST_F(DateTimePickerTest, DigitsTypeTheFieldAndMoveOnWhenItIsFull) {
  // One digit does not fill the field, so the focus stays on the month until the separator moves
  // it on.
  Chars("7");
  EXPECT_EQ(picker->DisplayText(), "7/31/2026");
  EXPECT_EQ(picker->FocusedField(), 0);
  Chars("/4");
  EXPECT_EQ(picker->FocusedField(), 1);
  // The second digit fills the day and moves the focus to the year, even though 42 has to be cut
  // to July's 31.
  Chars("2");
  EXPECT_EQ(picker->DisplayText(), "7/31/2026") << "day 42 is kept within July";
  EXPECT_EQ(picker->FocusedField(), 2);
  Chars("1999");
  EXPECT_EQ(picker->DisplayText(), "7/31/1999");
}

TEST_F(DateTimePickerTest, AClickFocusesAFieldAndTheSpinButtonsCountIt) {
  picker->SetKind(dtkTime);
  TCanvas measure;
  // The click position is worked out from text widths, so the canvas has to use the picker's own
  // font.
  measure.Font()->Assign(picker->Font());
  // The fields start two pixels in: a click inside the seconds.
  Click(picker, TPoint{2 + measure.TextWidth("23:59:") + 3, 8});
  EXPECT_EQ(picker->FocusedField(), 2);
  // The upper half of the button strip counts up and the lower half down: 30 becomes 31, then two
  // clicks below make 29.
  Click(picker, TPoint{picker->ClientWidth() - 4, 3});
  EXPECT_EQ(picker->DisplayText(), "23:59:31");
  Click(picker, TPoint{picker->ClientWidth() - 4, picker->ClientHeight() - 3});
  Click(picker, TPoint{picker->ClientWidth() - 4, picker->ClientHeight() - 3});
  EXPECT_EQ(picker->DisplayText(), "23:59:29");
  Click(picker, TPoint{3, 8});
  EXPECT_EQ(picker->FocusedField(), 0);
}

TEST_F(DateTimePickerTest, TheFocusedFieldIsPaintedMarked) {
  TBitmap picture;
  Paint(picker, picture);
  // Counts the highlight-coloured pixels from x1 up to but not including x2, along the row at half
  // the picker's height.
  auto marked = [&](int x1, int x2) {
    int count = 0;
    for (int x = x1; x < x2; ++x) count += picture.PixelColor(x, picker->Height() / 2) == Rgb(clHighlight);
    return count;
  };
  const int middle = picker->Width() / 2;
  EXPECT_GT(marked(0, 20), 0) << "the month, first";
  EXPECT_EQ(marked(20, middle), 0);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  // The picture still holds the earlier painting, so it has to be painted again after the keys.
  Paint(picker, picture);
  EXPECT_EQ(marked(0, 20), 0);
  EXPECT_GT(marked(20, middle), 0);
  // The drop-down button at the right.
  EXPECT_EQ(picture.PixelColor(picker->Width() - 2 - ScrollBarSize, 2), Rgb(clBtnHighlight));
}

// The drop-down calendar, headless: a pop-up window under the picker that
// the named input reaches by the picker's name.
class CalendarDropDownTest : public DateTimePickerTest {
 protected:
  void SetUp() override {
    DateTimePickerTest::SetUp();
    picker->OnDropDown = dropped.Event();
    picker->OnCloseUp = closed.Event();
  }
  void TearDown() override {
    // Open pop-ups are kept in a list outside the form, so they are closed before the base fixture
    // takes its turn.
    CloseAllPopups();
    DateTimePickerTest::TearDown();
  }
  void Input(const std::string& line) { DispatchInput(form.get(), ParseInputEvent(line)); }
  // The last pop-up in the list, or null when none is open; tests check for null before using it.
  TPopupWindow* Calendar() const { return OpenPopups().empty() ? nullptr : OpenPopups().back(); }
  TPoint DropDownButton() const { return TPoint{picker->ClientWidth() - 4, picker->ClientHeight() / 2}; }
  // The day highlighted, as the calendar paints it.
  int HighlightedDay() {
    TBitmap picture;
    PaintControlTree(Calendar(), &picture);
    for (int i = 0; i < Calendar()->ItemCount(); ++i) {
      const TRect r = Calendar()->ItemRect(i);
      // One pixel in from the corner shows the cell's background, clear of the digits. Items count
      // from 0 and days from 1, hence the added one.
      if (picture.PixelColor(r.Left + 1, r.Top + 1) == Rgb(clHighlight)) return i + 1;
    }
    return 0;
  }
  TChangeCounter dropped, closed;
};

TEST_F(CalendarDropDownTest, TheButtonDropsTheMonthUnderTheBoxAndAClickChoosesADay) {
  Click(picker, DropDownButton());
  ASSERT_TRUE(picker->DroppedDown());
  ASSERT_NE(Calendar(), nullptr);
  EXPECT_EQ(dropped.Count, 1);
  // Client coordinates start inside the border, so stepping back by the client offset gives the
  // outer corner of the box on the screen.
  const TPoint corner = picker->ClientToScreen(TPoint{-picker->ClientOffset().X, -picker->ClientOffset().Y});
  EXPECT_EQ(Calendar()->Left(), corner.X);
  EXPECT_EQ(Calendar()->Top(), corner.Y + picker->Height());
  EXPECT_EQ(Calendar()->ItemCount(), 31);
  EXPECT_EQ(HighlightedDay(), 31);
  // December 2026 begins on a Tuesday: two columns right of the first
  // Sunday (the 6th), a week above it.
  const TRect first = Calendar()->ItemRect(0), sunday = Calendar()->ItemRect(5);
  EXPECT_EQ(first.Left - sunday.Left, 2 * first.Width());
  EXPECT_EQ(sunday.Top, first.Bottom);

  Input("item Picker 14");  // the 15th: the named input counts the days from 0
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(picker->DateTime(), EncodeDate(2026, 12, 15) + EncodeTime(23, 59, 30)) << "the time stays";
  EXPECT_EQ(closed.Count, 1);

  picker->SetCalAlignment(dtaRight);
  Click(picker, DropDownButton());
  ASSERT_NE(Calendar(), nullptr);
  // Aligned right, the calendar's right edge meets that of the box, whatever the calendar's width.
  EXPECT_EQ(Calendar()->Left() + Calendar()->Width(), corner.X + picker->Width());
  Click(picker, DropDownButton());  // the button again closes it
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(picker->Date(), EncodeDate(2026, 12, 15) + EncodeTime(23, 59, 30));
}

TEST_F(CalendarDropDownTest, TheKeysMoveAmongTheDaysAndMonthsEnterChoosesEscapeCloses) {
  struct Step {
    Word key;
    TShiftState shift;
    int day;  // highlighted, 0 when closed
  } steps[] = {
      {VK_DOWN, {ssAlt}, 31}, {VK_LEFT, {}, 30}, {VK_DOWN, {}, 6},  // into January 2027
      {VK_PRIOR, {}, 6},      {VK_UP, {}, 29},   {VK_RETURN, {}, 0},
  };
  // The loop goes by reference because the failure message works out the step number from the
  // address of s. Left and Down go from December 31 to 30 and, a week on, to January 6; Page Up
  // gives December 6, and Up a week earlier, November 29.
  for (const Step& s : steps) {
    Key(s.key, s.shift);
    EXPECT_EQ(picker->DroppedDown() ? HighlightedDay() : 0, s.day) << "step " << &s - steps;
  }
  EXPECT_EQ(picker->DisplayText(), "11/29/2026");
  Input("key F4");
  Input("key Right");
  Input("key Escape");
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(picker->DisplayText(), "11/29/2026") << "Escape chooses nothing";
  // One close came from Enter and one from Escape, so the event is raised whether or not a day was
  // chosen.
  EXPECT_EQ(closed.Count, 2);
}

TEST_F(CalendarDropDownTest, TheArrowsBesideTheMonthsNameChangeTheMonth) {
  picker->SetMaxDate(EncodeDate(2027, 1, 20));
  Click(picker, DropDownButton());
  ASSERT_NE(Calendar(), nullptr);
  auto arrow = [&](bool next) {
    TWindowMessage m;
    // Both arrows are aimed at 10 pixels in from their side of the calendar and 11 down, in the
    // row with the month's name.
    m.Point = TPoint{next ? Calendar()->Width() - 10 : 10, 11};
    for (TMessageKind kind : {TMessageKind::MouseMove, TMessageKind::MouseDown, TMessageKind::MouseUp}) {
      m.Kind = kind;
      DispatchMessage(Calendar(), m);
    }
  };
  // November has no 31st, so the highlight drops to 30. It stays 30 through December, and in
  // January MaxDate cuts it to 20.
  arrow(false);
  EXPECT_EQ(Calendar()->ItemCount(), 30) << "November";
  EXPECT_EQ(HighlightedDay(), 30);
  arrow(true);
  arrow(true);
  EXPECT_EQ(HighlightedDay(), 20) << "January, no later than MaxDate";
  Input("key Enter");
  EXPECT_EQ(picker->DisplayText(), "1/20/2027");
}

TEST_F(CalendarDropDownTest, ATimeOrAnUpDownDateHasNoCalendar) {
  picker->SetKind(dtkTime);
  Input("key F4");
  Click(picker, DropDownButton());
  EXPECT_FALSE(picker->DroppedDown());
  picker->SetKind(dtkDate);
  picker->SetDateMode(dmUpDown);
  Input("key Alt+Down");
  EXPECT_FALSE(picker->DroppedDown());
  // The event must stay silent too, not just the calendar closed by the time of the check.
  EXPECT_EQ(dropped.Count, 0);
}

}  // namespace
