/*
 * Fills a palette with the stock component classes, grouped into five named pages. Each group is
 * an array of class records passed to the palette in one call, so a new component needs its header
 * included above and its class in one of the arrays.
 */
#include "StandardComponents.h"

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Grids.h"
#include "ImgList.h"
#include "Mask.h"
#include "Menus.h"
#include "Spin.h"
#include "StdCtrls.h"

// Does not look at what the palette already holds, so call it once for each palette.
void RegisterStandardComponents(TComponentPalette& palette) {
  const TClass standard[] = {TPopupMenu::StaticClass(),  TLabel::StaticClass(),    TEdit::StaticClass(),
                             TMemo::StaticClass(),       TButton::StaticClass(),   TCheckBox::StaticClass(),
                             TRadioButton::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                             TScrollBar::StaticClass(),  TGroupBox::StaticClass(), TRadioGroup::StaticClass(),
                             TPanel::StaticClass()};
  const TClass additional[] = {TBitBtn::StaticClass(),    TSpeedButton::StaticClass(), TMaskEdit::StaticClass(),
                               TStringGrid::StaticClass(), TDrawGrid::StaticClass(),    TImage::StaticClass(),
                               TShape::StaticClass(),      TBevel::StaticClass(),       TScrollBox::StaticClass(),
                               TCheckListBox::StaticClass(), TSplitter::StaticClass(),  TStaticText::StaticClass()};
  const TClass win32[] = {TImageList::StaticClass(), TTreeView::StaticClass(), TStatusBar::StaticClass()};
  const TClass system[] = {TTimer::StaticClass()};
  const TClass samples[] = {TSpinEdit::StaticClass()};
  // The arrays end with this function, so the palette must not hold on to their storage, only to
  // the class pointers in them.
  palette.Add("Standard", standard);
  palette.Add("Additional", additional);
  palette.Add("Win32", win32);
  palette.Add("System", system);
  palette.Add("Samples", samples);
}
