/*
 * Offers the class library's own component classes on the palette, page by page.
 * RegisterStandardComponents lists the classes of each page in an array and then hands the arrays
 * over with their page names. It passes class records only and creates no component.
 */
#include "StandardComponents.h"

#include "ActnList.h"
#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Grids.h"
#include "ImgList.h"
#include "Mask.h"
#include "Menus.h"
#include "Spin.h"
#include "StdCtrls.h"

// TPackageSession calls this before it loads a package, so FindRegisteredClass can fall back on
// the palette for a name such as TTimer.
void RegisterStandardComponents(TComponentPalette& palette) {
  // Pages mix controls with non-visual components such as TPopupMenu. Whether a component fits a
  // root is decided when the designer module validates it, not here.
  const TClass standard[] = {TPopupMenu::StaticClass(),  TLabel::StaticClass(),    TEdit::StaticClass(),
                             TMemo::StaticClass(),       TButton::StaticClass(),   TCheckBox::StaticClass(),
                             TRadioButton::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                             TScrollBar::StaticClass(),  TGroupBox::StaticClass(), TRadioGroup::StaticClass(),
                             TPanel::StaticClass(),      TMainMenu::StaticClass(), TActionList::StaticClass()};
  const TClass additional[] = {TBitBtn::StaticClass(),    TSpeedButton::StaticClass(), TMaskEdit::StaticClass(),
                               TStringGrid::StaticClass(), TDrawGrid::StaticClass(),    TImage::StaticClass(),
                               TShape::StaticClass(),      TBevel::StaticClass(),       TScrollBox::StaticClass(),
                               TCheckListBox::StaticClass(), TSplitter::StaticClass(),  TStaticText::StaticClass(),
                               TLabeledEdit::StaticClass()};
  // In the platform's order; tab sheets and tool buttons are made by their
  // page control and tool bar, not from the palette.
  const TClass win32[] = {TPageControl::StaticClass(), TImageList::StaticClass(),    TTrackBar::StaticClass(),
                          TProgressBar::StaticClass(), TUpDown::StaticClass(),       TDateTimePicker::StaticClass(),
                          TTreeView::StaticClass(),    TListView::StaticClass(),     TStatusBar::StaticClass(),
                          TToolBar::StaticClass()};
  // A page with a single class uses an array too, so that it is passed like the others and can be
  // extended in place.
  const TClass system[] = {TTimer::StaticClass()};
  const TClass dialogs[] = {TOpenDialog::StaticClass(), TSaveDialog::StaticClass()};
  const TClass samples[] = {TSpinEdit::StaticClass()};
  // A new page needs both an array above and a call here; an array alone offers nothing.
  palette.Add("Standard", standard);
  palette.Add("Additional", additional);
  palette.Add("Win32", win32);
  palette.Add("System", system);
  palette.Add("Dialogs", dialogs);
  palette.Add("Samples", samples);
}
