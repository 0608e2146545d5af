#include "DesignerForm.h"

DEFINE_PLAIN_CLASS(TDesignerForm, "DesignerForm")

void TDesignerForm::Create(TComponent* owner) {
  inherited::Create(owner);
  SetKeyPreview(true);
  OnCloseQuery = MakeEvent<TCloseQueryEvent, &TDesignerForm::QueryClose>(this);
}

void TDesignerForm::QueryClose(TObject*, bool& canClose) { canClose = !MayClose || MayClose(); }

void TDesignerForm::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  if (key != 0 && OnKeyPreview) OnKeyPreview(key);
}
