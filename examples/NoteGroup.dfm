object NoteGroup: TNoteGroup
  Left = 0
  Top = 0
  Width = 281
  Height = 81
  Caption = 'Note'
  object NoteEdit: TEdit
    Left = 12
    Top = 20
    Width = 257
    Height = 21
    TabOrder = 0
  end
  object UrgentCheck: TCheckBox
    Left = 12
    Top = 52
    Width = 97
    Height = 17
    Caption = 'Urgent'
    TabOrder = 1
  end
end
