object AlignDialog: TAlignDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Align'
  ClientHeight = 204
  ClientWidth = 316
  object HorizontalGroup: TRadioGroup
    Left = 8
    Top = 8
    Width = 146
    Height = 153
    Caption = 'Horizontal'
    ItemIndex = 0
    Items.Strings = (
      'No change'
      'Left sides'
      'Centers'
      'Right sides'
      'Space equally'
      'Center in window')
    TabOrder = 0
  end
  object VerticalGroup: TRadioGroup
    Left = 162
    Top = 8
    Width = 146
    Height = 153
    Caption = 'Vertical'
    ItemIndex = 0
    Items.Strings = (
      'No change'
      'Tops'
      'Centers'
      'Bottoms'
      'Space equally'
      'Center in window')
    TabOrder = 1
  end
  object OkButton: TButton
    Left = 152
    Top = 171
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object CancelButton: TButton
    Left = 233
    Top = 171
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
