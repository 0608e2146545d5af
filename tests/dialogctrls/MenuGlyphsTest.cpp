// Pictures in menus: an item's image of the menu's list, its own bitmap,
// and items the program measures and paints itself.
#include <gtest/gtest.h>

#include <string>

#include "ActnList.h"
#include "ImgList.h"
#include "Menus.h"
#include "Messages.h"
#include "ObjectText.h"

namespace {

// Opens pop-up menus, paints them into bitmaps and reads single pixels back to tell what was drawn
// beside each caption. The fixture supplies a data module with a pop-up menu and a one-picture
// image list; tests append items, then open the menu to get its window and a picture that is
// addressed by row. Items are set up before opening, because the picture is a snapshot and later
// changes show only after painting again. Two tests open nothing: one asks which image list an
// item resolves to, the other streams the items out and back.
Owned<TBitmap> Solid(int width, int height, TColor colour) {
  Owned<TBitmap> b(new TBitmap);
  b->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->SetPixelColor(x, y, colour);
  return b;
}

// What the owner-drawn items were asked, and how they answer.
struct OwnerDrawing : TObject {
  // Asks for a row much taller than a plain one, so the row height alone tells whether this
  // handler was called.
  void Measure(TObject*, TCanvas*, int& width, int& height) {
    width = 200;
    height = 40;
  }
  // Logs the item, then fills the whole rectangle it was given, green or lime by selection, so one
  // pixel shows which state was painted. The cast is unchecked: only menu items may be wired to
  // this.
  void Draw(TObject* sender, TCanvas* canvas, TRect r, bool selected) {
    drawn.push_back(static_cast<TMenuItem*>(sender)->Name() + (selected ? " selected" : ""));
    canvas->Brush()->SetColor(selected ? clLime : clGreen);
    canvas->FillRect(r);
  }
  // In order of painting, so the last entry belongs to the latest paint.
  std::vector<std::string> drawn;
};

// `root` owns the menu, the image list and the items; the raw pointers are good only as long as it
// lives.
class MenuGlyphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(Construct<TDataModule>(nullptr));
    root->SetName("Root");
    menu = Construct<TPopupMenu>(root.get());
    menu->SetName("Menu");
    images = Construct<TImageList>(root.get());
    images->SetName("Images");
    // The list's only picture, hence image index 0 in the tests.
    Owned<TBitmap> blue = Solid(16, 16, clBlue);
    images->Add(blue.get(), nullptr);
  }
  // Runs before the fixture's members are destroyed, so no pop-up is left open when its menu goes.
  void TearDown() override { CloseAllPopups(); }

  // Items become rows in the order they are added, which gives the row numbers used with At. Being
  // owned by the root, they can also be found by name after streaming.
  TMenuItem* AddItem(const char* name) {
    auto* item = Construct<TMenuItem>(root.get());
    item->SetName(name);
    item->SetCaption(name);
    menu->Items()->Add(item);
    return item;
  }
  // The menu opened, and its picture.
  TPopupWindow* Open(TBitmap& picture) {
    menu->Popup(100, 100);
    // The last open pop-up is the one just opened.
    TPopupWindow* popup = OpenPopups().back();
    PaintControlTree(popup, &picture);
    return popup;
  }
  // The colour at (dx, dy) from the top left of row `i`'s picture column.
  static TColor At(const TBitmap& picture, TPopupWindow* popup, int i, int dx, int dy) {
    const TRect r = popup->ItemRect(i);
    return picture.PixelColor(r.Left + dx, r.Top + dy);
  }

  Owned<TDataModule> root;
  TPopupMenu* menu = nullptr;
  TImageList* images = nullptr;
};

TEST_F(MenuGlyphsTest, ImagesAndBitmapsAreDrawnLeftOfTheCaption) {
  menu->SetImages(images);
  TMenuItem* listed = AddItem("Listed");
  listed->SetImageIndex(0);
  TMenuItem* own = AddItem("Own");
  // Red with a grey bottom-left pixel: the grey is transparent.
  Owned<TBitmap> red = Solid(12, 12, clRed);
  // Rows count down from the top, so y = 11 is the bottom row of a 12-pixel bitmap.
  red->SetPixelColor(0, 11, clGray);
  // A second grey pixel inside the red, where the menu's face should show through.
  red->SetPixelColor(5, 5, clGray);
  own->SetBitmap(red.get());
  TMenuItem* checked = AddItem("Checked");
  checked->SetImageIndex(0);
  checked->SetChecked(true);
  TMenuItem* disabled = AddItem("Disabled");
  disabled->SetBitmap(red.get());
  disabled->SetEnabled(false);
  AddItem("Plain");

  TBitmap picture;
  TPopupWindow* popup = Open(picture);
  // The column takes the list's width and the rows its height.
  const TRect row = popup->ItemRect(0);
  EXPECT_GE(row.Height(), 19);
  // The 16-pixel image with 2 pixels on either side, so list images start at x = 2.
  const int column = 16 + 4;
  // Centred, rounding down: a row of 19 gives (19 - 16) / 2 = 1.
  const int top = (row.Height() - 16) / 2;
  EXPECT_EQ(At(picture, popup, 0, 2 + 8, top + 8), ColorToRGB(clBlue)) << "no image of the list";
  // The smaller bitmap is centred in the same column: (20 - 12) / 2 = 4 from the left, and 3 from
  // the top in a row of 19.
  const int ownLeft = (column - 12) / 2, ownTop = (popup->ItemRect(1).Height() - 12) / 2;
  EXPECT_EQ(At(picture, popup, 1, ownLeft + 1, ownTop + 1), ColorToRGB(clRed)) << "no bitmap";
  EXPECT_EQ(At(picture, popup, 1, ownLeft + 5, ownTop + 5), ColorToRGB(clMenu)) << "the transparent colour drawn";
  // A checked item's picture is pushed in, and shows no tick.
  EXPECT_EQ(At(picture, popup, 2, 2 - 1, top - 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(picture, popup, 2, 2 + 8, top + 8), ColorToRGB(clBlue));
  // A disabled item's bitmap is embossed.
  EXPECT_EQ(At(picture, popup, 3, ownLeft + 1, ownTop + 1), ColorToRGB(clBtnShadow));
  // The captions all start after the column.
  for (int i = 0; i < popup->ItemCount(); ++i)
    for (int y = 0; y < popup->ItemRect(i).Height(); ++y)
      for (int x = 0; x < column; ++x)
        ASSERT_NE(At(picture, popup, i, x, y), ColorToRGB(clMenuText)) << "text in the column, row " << i;
}

TEST_F(MenuGlyphsTest, ASubMenusImagesAreItsParentsSubMenuImages) {
  // Without an owner, so that the test can destroy it while the parent item still refers to it.
  Owned<TImageList> other(Construct<TImageList>(nullptr));
  TMenuItem* parent = AddItem("Parent");
  auto* child = Construct<TMenuItem>(root.get());
  parent->Add(child);
  menu->SetImages(images);
  EXPECT_EQ(parent->ImageList(), images);
  EXPECT_EQ(child->ImageList(), images);
  parent->SetSubMenuImages(other.get());
  EXPECT_EQ(child->ImageList(), other.get());
  // Destroying the list must also clear the parent's reference, which lets the child fall back to
  // the menu's images.
  other.reset();
  EXPECT_EQ(child->ImageList(), images);
}

TEST_F(MenuGlyphsTest, ABitmapIsStoredWithTheItemAndReadBack) {
  TMenuItem* item = AddItem("Item");
  Owned<TBitmap> red = Solid(4, 4, clRed);
  red->SetPixelColor(0, 3, clGray);
  item->SetBitmap(red.get());
  AddItem("Empty");
  TStringStream written;
  written.WriteComponent(root.get());
  const std::string text = ObjectBinaryToText(written.DataString());
  // Bitmap.Data must come straight after the item's heading; the search for Empty below likewise
  // looks only at that place.
  ASSERT_NE(text.find("object Item: TMenuItem\n      Bitmap.Data = {"), std::string::npos) << text;
  EXPECT_EQ(text.find("object Empty: TMenuItem\n      Bitmap"), std::string::npos) << text;

  Owned<TComponent> copy(Construct<TDataModule>(nullptr));
  TStringStream input(written.DataString());
  input.ReadComponent(copy.get());
  auto* read = As<TMenuItem>(copy->FindComponent("Item"));
  ASSERT_EQ(read->Bitmap()->Width(), 4);
  EXPECT_EQ(read->Bitmap()->PixelColor(2, 1), ColorToRGB(clRed));
  // The bottom-left pixel keeps its own grey through streaming, though it marks the transparent
  // colour when drawn.
  EXPECT_EQ(read->Bitmap()->PixelColor(0, 3), ColorToRGB(clGray));
}

TEST_F(MenuGlyphsTest, AnActionsImageIsShownAndNotStoredWithTheItem) {
  menu->SetImages(images);
  auto* action = Construct<TAction>(root.get());
  action->SetName("Save");
  // The index is set on the action alone, so a blue pixel in the item's row can only come through
  // the link.
  action->SetImageIndex(0);
  TMenuItem* item = AddItem("Item");
  item->SetAction(action);
  TBitmap picture;
  TPopupWindow* popup = Open(picture);
  EXPECT_EQ(At(picture, popup, 0, 2 + 8, (popup->ItemRect(0).Height() - 16) / 2 + 8), ColorToRGB(clBlue));
  TStringStream written;
  written.WriteComponent(root.get());
  const std::string text = ObjectBinaryToText(written.DataString());
  // Cut to 80 characters from the item's heading, so that an ImageIndex written for another
  // object, such as the action, is not taken for the item's.
  const std::string own = text.substr(text.find("object Item: TMenuItem"), 80);
  EXPECT_EQ(own.find("ImageIndex"), std::string::npos) << own;
}

TEST_F(MenuGlyphsTest, AnOwnerDrawMenuAsksItsItemsToMeasureAndPaintThemselves) {
  OwnerDrawing drawing;
  TMenuItem* drawn = AddItem("Drawn");
  // Both events call into `drawing`, which must be alive whenever the menu is measured or painted.
  drawn->OnMeasureItem = MakeEvent<TMenuMeasureItemEvent, &OwnerDrawing::Measure>(&drawing);
  drawn->OnDrawItem = MakeEvent<TMenuDrawItemEvent, &OwnerDrawing::Draw>(&drawing);
  AddItem("Plain");
  TBitmap picture;
  {
    // Not asked while the menu is not OwnerDraw.
    TPopupWindow* popup = Open(picture);
    EXPECT_LT(popup->ItemRect(0).Height(), 40);
    EXPECT_TRUE(drawing.drawn.empty());
    // Closed first, so that the next pop-up is opened, and its rows measured, with OwnerDraw set.
    CloseAllPopups();
  }
  menu->SetOwnerDraw(true);
  TPopupWindow* popup = Open(picture);
  EXPECT_EQ(popup->ItemRect(0).Height(), 40);
  EXPECT_GE(popup->Width(), 200);
  EXPECT_EQ(At(picture, popup, 0, 1, 1), ColorToRGB(clGreen));
  // Near the far corner of the 200 by 40 area, which shows that the handler was given the full row
  // and not just a part.
  EXPECT_EQ(At(picture, popup, 0, 190, 38), ColorToRGB(clGreen));
  // The other item, without handlers, is painted as ever.
  EXPECT_EQ(popup->ItemRect(1).Top, popup->ItemRect(0).Bottom);
  EXPECT_EQ(At(picture, popup, 1, 1, 1), ColorToRGB(clMenu));
  // Selected by the keys, the item is painted as selected.
  popup->PopupKeyDown(VK_DOWN, {});
  // The key only moves the selection; the bitmap keeps the green row until it is painted again.
  PaintControlTree(popup, &picture);
  EXPECT_EQ(At(picture, popup, 0, 1, 1), ColorToRGB(clLime));
  EXPECT_EQ(drawing.drawn.back(), "Drawn selected");
}

}  // namespace
