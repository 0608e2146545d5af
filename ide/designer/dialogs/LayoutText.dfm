object LayoutTextDialog: TLayoutTextDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'As Text'
  ClientHeight = 440
  ClientWidth = 560
  KeyPreview = True
  object Memo: TMemo
    Left = 8
    Top = 8
    Width = 544
    Height = 368
    Font.Name = 'Courier New'
    ScrollBars = ssBoth
    TabOrder = 0
  end
  object Refusal: TLabel
    Left = 8
    Top = 384
    Width = 544
    Height = 16
    Font.Color = clMaroon
  end
  object OkButton: TButton
    Left = 396
    Top = 407
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 477
    Top = 407
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
