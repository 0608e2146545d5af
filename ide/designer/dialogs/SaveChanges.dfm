object SaveChangesDialog: TSaveChangesDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Save Changes'
  ClientHeight = 88
  ClientWidth = 300
  object Question: TLabel
    Left = 12
    Top = 16
    Width = 276
    Height = 16
    Caption = 'Save changes?'
  end
  object SaveButton: TButton
    Left = 51
    Top = 48
    Width = 75
    Height = 25
    Caption = '&Save'
    Default = True
    ModalResult = 6
    TabOrder = 0
  end
  object DiscardButton: TButton
    Left = 132
    Top = 48
    Width = 75
    Height = 25
    Caption = '&Discard'
    ModalResult = 7
    TabOrder = 1
  end
  object StayButton: TButton
    Left = 213
    Top = 48
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Stay'
    ModalResult = 2
    TabOrder = 2
  end
end
