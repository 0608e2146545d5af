#include "StandardComponents.h"

#include "ActnList.h"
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
                             TGroupBox::StaticClass(),   TRadioGroup::StaticClass(), TPanel::StaticClass(),
                             TMainMenu::StaticClass(),   TActionList::StaticClass()};
  const TClass additional[] = {TBitBtn::StaticClass(), TImage::StaticClass(), TBevel::StaticClass(),
                               TScrollBox::StaticClass(), TStaticText::StaticClass()};
  const TClass win32[] = {TImageList::StaticClass(), TTreeView::StaticClass(), TStatusBar::StaticClass()};
  const TClass system[] = {TTimer::StaticClass()};
  palette.Add("Standard", standard);
  palette.Add("Additional", additional);
  palette.Add("Win32", win32);
  palette.Add("System", system);
}
