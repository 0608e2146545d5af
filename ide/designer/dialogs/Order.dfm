object OrderDialog: TOrderDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Order'
  ClientHeight = 212
  ClientWidth = 300
  object Items: TListBox
    Left = 8
    Top = 8
    Width = 200
    Height = 196
    TabOrder = 0
  end
  object UpButton: TButton
    Left = 217
    Top = 8
    Width = 75
    Height = 25
    Caption = '&Up'
    TabOrder = 1
  end
  object DownButton: TButton
    Left = 217
    Top = 39
    Width = 75
    Height = 25
    Caption = '&Down'
    TabOrder = 2
  end
  object OkButton: TButton
    Left = 217
    Top = 148
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object CancelButton: TButton
    Left = 217
    Top = 179
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 4
  end
end
