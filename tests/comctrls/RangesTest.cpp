// Progress bars, track bars and up-down buttons: their pictures, and the
// mouse and the keys on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// The pixels of one row of a bitmap from x1 to x2, as 'H' (highlight), '.'
// (face) or '?' (anything else).
std::string RowPattern(const TBitmap& b, int y, int x1, int x2) {
  std::string row;
  for (int x = x1; x < x2; ++x) {
    const TColor c = b.PixelColor(x, y);
    row += c == Rgb(clHighlight) ? 'H' : c == Rgb(clBtnFace) ? '.' : '?';
  }
  return row;
}

TEST(ProgressBarTest, BlocksFillThePartThePositionHasCome) {
  Owned<TProgressBar> bar(Construct<TProgressBar>(nullptr));
  bar->SetBounds(0, 0, 104, 16);
  bar->SetPosition(45);
  TBitmap picture;
  Paint(bar.get(), picture);
  // Inside the edge and a pixel of room: 100 pixels, 45 of them filled.
  const TRect filled = bar->FilledRect();
  EXPECT_EQ(filled, (TRect{2, 2, 47, 14}));
  const int y = 8;
  // Blocks of 8 (two thirds of 12) two pixels apart; the fifth, begun at 40, is whole.
  EXPECT_EQ(RowPattern(picture, y, 2, 54), "HHHHHHHH..HHHHHHHH..HHHHHHHH..HHHHHHHH..HHHHHHHH....");
  EXPECT_EQ(RowPattern(picture, y, 54, 102), std::string(48, '.'));
  EXPECT_EQ(picture.PixelColor(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(picture.PixelColor(103, 15), Rgb(clBtnHighlight));

  bar->SetSmooth(true);
  Paint(bar.get(), picture);
  EXPECT_EQ(RowPattern(picture, y, 2, 54), std::string(45, 'H') + std::string(7, '.'));

  bar->SetOrientation(pbVertical);
  bar->SetBounds(0, 0, 16, 104);
  Paint(bar.get(), picture);
  EXPECT_EQ(picture.PixelColor(8, 101), Rgb(clHighlight)) << "a vertical bar fills from the bottom";
  EXPECT_EQ(picture.PixelColor(8, 4), Rgb(clBtnFace));
}

struct ChangeCount : TObject {
  int changes = 0;
  void Changed(TObject*) { ++changes; }
};

class TrackBarTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    track = Add<TTrackBar>("Track", form.get(), TRect{10, 10, 160, 55});
    track->OnChange = MakeEvent<TNotifyEvent, &ChangeCount::Changed>(&count);
  }
  TTrackBar* track = nullptr;
  ChangeCount count;
};

TEST_F(TrackBarTest, TheThumbFollowsADragAndLandsOnTheNearestPosition) {
  const TRect thumb = track->ThumbRect();
  const TPoint grab = CenterPoint(thumb);
  Mouse(TMessageKind::MouseMove, track, grab);
  Mouse(TMessageKind::MouseDown, track, grab);
  const TRect channel = track->ChannelRect();
  // The thumb's centre runs over the channel less the thumb's breadth.
  const int first = channel.Left + thumb.Width() / 2, span = channel.Width() - thumb.Width() - 1;
  Mouse(TMessageKind::MouseMove, track, TPoint{first + span * 7 / 10 + 1, grab.Y}, TShiftState{ssLeft});
  EXPECT_EQ(track->Position(), 7);
  // Dragged past the end it stops at Max.
  Mouse(TMessageKind::MouseMove, track, TPoint{track->Width() + 40, grab.Y + 30}, TShiftState{ssLeft});
  EXPECT_EQ(track->Position(), 10);
  Mouse(TMessageKind::MouseUp, track, TPoint{first + span * 3 / 10, grab.Y});
  EXPECT_EQ(track->Position(), 3);
  EXPECT_EQ(count.changes, 3);
  // Released, the mouse moves it no more.
  Mouse(TMessageKind::MouseMove, track, TPoint{first, grab.Y});
  EXPECT_EQ(track->Position(), 3);
  EXPECT_TRUE(track->Focused());
}

TEST_F(TrackBarTest, APressBesideTheThumbPagesAndTheKeysStep) {
  const TRect channel = track->ChannelRect();
  Click(track, TPoint{channel.Right - 2, CenterPoint(channel).Y});
  EXPECT_EQ(track->Position(), 2);
  struct Step {
    Word key;
    int position;
  };
  for (const Step s : {Step{VK_RIGHT, 3}, Step{VK_DOWN, 4}, Step{VK_NEXT, 6}, Step{VK_UP, 5}, Step{VK_LEFT, 4},
                       Step{VK_PRIOR, 2}, Step{VK_END, 10}, Step{VK_RIGHT, 10}, Step{VK_HOME, 0}}) {
    Key(s.key);
    EXPECT_EQ(track->Position(), s.position) << "key " << s.key;
  }
}

TEST_F(TrackBarTest, TheThumbIsPaintedWhereThePositionIsWithTicksBelow) {
  track->SetPosition(5);
  TBitmap picture;
  Paint(track, picture);
  const TRect thumb = track->ThumbRect();
  EXPECT_EQ(picture.PixelColor(thumb.Left, thumb.Top), Rgb(clBtnHighlight));
  EXPECT_EQ(picture.PixelColor(thumb.Right - 1, thumb.Bottom - 1), Rgb(cl3DDkShadow));
  // The channel's window-coloured inside shows beside the thumb, not under it.
  const TPoint middle = CenterPoint(track->ChannelRect());
  EXPECT_EQ(picture.PixelColor(track->ChannelRect().Left + 4, middle.Y), Rgb(clWindow));
  EXPECT_NE(picture.PixelColor(CenterPoint(thumb).X, middle.Y), Rgb(clWindow));
  // A tick for each of the 11 positions under the thumb's row.
  int ticks = 0;
  for (int x = 0; x < track->Width(); ++x) ticks += picture.PixelColor(x, thumb.Bottom + 3) == Rgb(clBtnText);
  EXPECT_EQ(ticks, 11);
}

class UpDownTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    edit = Add<TEdit>("Edit", form.get(), TRect{10, 10, 131, 31});
    edit->SetTabStop(true);
    spin = Add<TUpDown>("Spin", form.get(), TRect{200, 10, 216, 34});
    spin->SetMax(1200);
    spin->SetAssociate(edit);
  }
  TEdit* edit = nullptr;
  TUpDown* spin = nullptr;
};

TEST_F(UpDownTest, TheButtonsSitAgainstTheAssociateAndShowThePositionInIt) {
  EXPECT_EQ(spin->BoundsRect(), (TRect{131, 10, 147, 31}));
  EXPECT_EQ(edit->Text(), "0");
  spin->SetPosition(1000);
  EXPECT_EQ(edit->Text(), "1,000");
  spin->SetThousands(false);
  EXPECT_EQ(edit->Text(), "1000");
  spin->SetAlignButton(udLeft);
  EXPECT_EQ(spin->Left(), 10 - 16);
}

TEST_F(UpDownTest, ClicksOnTheHalvesCountFromWhatTheAssociateShows) {
  spin->SetIncrement(5);
  Click(spin, TPoint{8, 3});
  EXPECT_EQ(spin->Position(), 5);
  Click(spin, TPoint{8, spin->Height() - 3});
  EXPECT_EQ(spin->Position(), 0);
  Click(spin, TPoint{8, spin->Height() - 3});
  EXPECT_EQ(spin->Position(), 0) << "kept at Min";
  // Typed into the associate, the number is where counting goes on from.
  edit->SetText("1,100");
  Click(spin, TPoint{8, 3});
  EXPECT_EQ(edit->Text(), "1,105");
  spin->SetWrap(true);
  spin->SetPosition(1200);
  Click(spin, TPoint{8, 3});
  EXPECT_EQ(spin->Position(), 0) << "wrapped round past Max";
}

TEST_F(UpDownTest, TheArrowKeysOnTheFocusedAssociateStep) {
  edit->SetFocus();
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(edit->Text(), "1");
  spin->SetArrowKeys(false);
  Key(VK_UP);
  EXPECT_EQ(edit->Text(), "1");
}

TEST_F(UpDownTest, TheHeldButtonIsPaintedSunken) {
  TBitmap picture;
  Paint(spin, picture);
  EXPECT_EQ(picture.PixelColor(0, 0), Rgb(clBtnHighlight));
  Mouse(TMessageKind::MouseMove, spin, TPoint{8, 3});
  Mouse(TMessageKind::MouseDown, spin, TPoint{8, 3});
  Paint(spin, picture);
  EXPECT_EQ(picture.PixelColor(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(picture.PixelColor(0, spin->Height() - 5), Rgb(clBtnHighlight)) << "the other stays raised";
  Mouse(TMessageKind::MouseUp, spin, TPoint{8, 3});
  Paint(spin, picture);
  EXPECT_EQ(picture.PixelColor(0, 0), Rgb(clBtnHighlight));
}

}  // namespace
