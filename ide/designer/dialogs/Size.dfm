object SizeDialog: TSizeDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Size'
  ClientHeight = 190
  ClientWidth = 316
  object WidthGroup: TRadioGroup
    Left = 8
    Top = 8
    Width = 146
    Height = 110
    Caption = 'Width'
    ItemIndex = 0
    Items.Strings = (
      'No change'
      'Shrink to smallest'
      'Grow to largest'
      'Width:')
    TabOrder = 0
  end
  object WidthEdit: TEdit
    Left = 24
    Top = 124
    Width = 130
    Height = 21
    TabOrder = 1
  end
  object HeightGroup: TRadioGroup
    Left = 162
    Top = 8
    Width = 146
    Height = 110
    Caption = 'Height'
    ItemIndex = 0
    Items.Strings = (
      'No change'
      'Shrink to smallest'
      'Grow to largest'
      'Height:')
    TabOrder = 2
  end
  object HeightEdit: TEdit
    Left = 178
    Top = 124
    Width = 130
    Height = 21
    TabOrder = 3
  end
  object OkButton: TButton
    Left = 152
    Top = 157
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
  end
  object CancelButton: TButton
    Left = 233
    Top = 157
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 5
  end
end
