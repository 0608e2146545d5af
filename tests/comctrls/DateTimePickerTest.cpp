// Date-time pickers: the calendar arithmetic, the fields shown, and keys
// and clicks that change them.
#include <gtest/gtest.h>

#include "ComCtrls.h"
#include "Support.h"

namespace {

TEST(CalendarTest, DatesCountDaysFromTheEndOf1899) {
  struct Case {
    int year, month, day;
    double value;
  };
  for (const Case c : {Case{1899, 12, 30, 0}, Case{1900, 1, 1, 2}, Case{1899, 12, 29, -1}, Case{2000, 2, 29, 36585},
                       Case{2026, 12, 21, 46377}}) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value) << c.year << "-" << c.month << "-" << c.day;
    int y, m, d;
    DecodeDate(c.value + 0.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.value;
  }
  int h, m, s;
  DecodeTime(46377 + EncodeTime(13, 5, 59), h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 130559);
}

class DateTimePickerTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    picker = Add<TDateTimePicker>("Picker", form.get(), TRect{10, 10, 196, 31});
    picker->SetDateTime(EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 30));
    picker->SetFocus();
  }
  TDateTimePicker* picker = nullptr;
};

TEST_F(DateTimePickerTest, DateAndTimeEachSetTheirPartOfTheValue) {
  EXPECT_EQ(picker->DisplayText(), "12/31/2026");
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
  picker->SetDate(EncodeDate(2029, 5, 5));
  EXPECT_EQ(picker->DateTime(), EncodeDate(2030, 1, 1) + 0.25) << "kept from MinDate";
}

TEST_F(DateTimePickerTest, ArrowsChooseAndCountTheFocusedFieldRoundItsRange) {
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "1/31/2026") << "the month wraps; the year stays";
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "1/1/2026");
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(picker->DisplayText(), "1/1/2025");
  Key(VK_HOME);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "11/2/2025");
  picker->SetKind(dtkTime);
  Key(VK_END);
  Key(VK_UP);
  EXPECT_EQ(picker->DisplayText(), "23:59:31");
}

TEST_F(DateTimePickerTest, DigitsTypeTheFieldAndMoveOnWhenItIsFull) {
  Chars("7");
  EXPECT_EQ(picker->DisplayText(), "7/31/2026");
  EXPECT_EQ(picker->FocusedField(), 0);
  Chars("/4");
  EXPECT_EQ(picker->FocusedField(), 1);
  Chars("2");
  EXPECT_EQ(picker->DisplayText(), "7/31/2026") << "day 42 is kept within July";
  EXPECT_EQ(picker->FocusedField(), 2);
  Chars("1999");
  EXPECT_EQ(picker->DisplayText(), "7/31/1999");
}

TEST_F(DateTimePickerTest, AClickFocusesAFieldAndTheSpinButtonsCountIt) {
  picker->SetKind(dtkTime);
  TCanvas measure;
  measure.Font()->Assign(picker->Font());
  // The fields start two pixels in: a click inside the seconds.
  Click(picker, TPoint{2 + measure.TextWidth("23:59:") + 3, 8});
  EXPECT_EQ(picker->FocusedField(), 2);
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
  Paint(picker, picture);
  EXPECT_EQ(marked(0, 20), 0);
  EXPECT_GT(marked(20, middle), 0);
  // The drop-down button at the right.
  EXPECT_EQ(picture.PixelColor(picker->Width() - 2 - ScrollBarSize, 2), Rgb(clBtnHighlight));
}

}  // namespace
