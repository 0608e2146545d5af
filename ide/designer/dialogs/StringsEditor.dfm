object StringsEditorDialog: TStringsEditorDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'String List Editor'
  ClientHeight = 296
  ClientWidth = 400
  object CountLabel: TLabel
    Left = 8
    Top = 8
    Width = 384
    Height = 16
    Caption = '0 lines'
  end
  object Memo: TMemo
    Left = 8
    Top = 28
    Width = 384
    Height = 224
    ScrollBars = ssVertical
    WordWrap = False
    TabOrder = 0
  end
  object OkButton: TButton
    Left = 236
    Top = 262
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 317
    Top = 262
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
