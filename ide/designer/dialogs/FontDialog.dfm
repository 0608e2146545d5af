object DesignerFontDialog: TDesignerFontDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Font'
  ClientHeight = 304
  ClientWidth = 424
  object FamilyLabel: TLabel
    Left = 8
    Top = 8
    Width = 200
    Height = 16
    Caption = 'Font:'
  end
  object FamilyEdit: TEdit
    Left = 8
    Top = 26
    Width = 200
    Height = 21
    TabOrder = 0
  end
  object FamilyList: TListBox
    Left = 8
    Top = 50
    Width = 200
    Height = 146
    ItemHeight = 16
    TabOrder = 1
  end
  object StyleGroup: TRadioGroup
    Left = 216
    Top = 8
    Width = 112
    Height = 112
    Caption = 'Font style'
    Items.Strings = (
      'Regular'
      'Italic'
      'Bold'
      'Bold Italic')
    TabOrder = 2
  end
  object UnderlineBox: TCheckBox
    Left = 216
    Top = 128
    Width = 112
    Height = 17
    Caption = 'Underline'
    TabOrder = 3
  end
  object StrikeOutBox: TCheckBox
    Left = 216
    Top = 152
    Width = 112
    Height = 17
    Caption = 'Strikeout'
    TabOrder = 4
  end
  object SizeLabel: TLabel
    Left = 336
    Top = 8
    Width = 80
    Height = 16
    Caption = 'Size:'
  end
  object SizeEdit: TEdit
    Left = 336
    Top = 26
    Width = 80
    Height = 21
    TabOrder = 5
  end
  object SizeList: TListBox
    Left = 336
    Top = 50
    Width = 80
    Height = 146
    ItemHeight = 16
    Items.Strings = (
      '8'
      '9'
      '10'
      '11'
      '12'
      '14'
      '16'
      '18'
      '20'
      '24'
      '28'
      '36'
      '48'
      '72')
    TabOrder = 6
  end
  object SampleBox: TGroupBox
    Left = 8
    Top = 204
    Width = 320
    Height = 92
    Caption = 'Sample'
    object Sample: TLabel
      Left = 8
      Top = 20
      Width = 304
      Height = 64
      AutoSize = False
      Caption = 'AaBbYyZz'
    end
  end
  object OkButton: TButton
    Left = 341
    Top = 212
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 7
  end
  object CancelButton: TButton
    Left = 341
    Top = 244
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 8
  end
end
