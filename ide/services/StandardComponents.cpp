#include "StandardComponents.h"

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"

void RegisterStandardComponents(TComponentPalette& palette) {
  const TClass standard[] = {TPopupMenu::StaticClass(),  TLabel::StaticClass(),    TEdit::StaticClass(),
                             TMemo::StaticClass(),       TButton::StaticClass(),   TCheckBox::StaticClass(),
                             TRadioButton::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                             TGroupBox::StaticClass(),   TRadioGroup::StaticClass(), TPanel::StaticClass()};
  const TClass additional[] = {TBitBtn::StaticClass(), TImage::StaticClass(), TBevel::StaticClass(),
                               TScrollBox::StaticClass(), TStaticText::StaticClass()};
  // In the platform's order; tab sheets and tool buttons are made by their
  // page control and tool bar, not from the palette.
  const TClass win32[] = {TPageControl::StaticClass(), TImageList::StaticClass(),    TTrackBar::StaticClass(),
                          TProgressBar::StaticClass(), TUpDown::StaticClass(),       TDateTimePicker::StaticClass(),
                          TTreeView::StaticClass(),    TListView::StaticClass(),     TStatusBar::StaticClass(),
                          TToolBar::StaticClass()};
  const TClass system[] = {TTimer::StaticClass()};
  palette.Add("Standard", standard);
  palette.Add("Additional", additional);
  palette.Add("Win32", win32);
  palette.Add("System", system);
}
