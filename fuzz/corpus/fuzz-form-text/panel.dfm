object Panel1: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 120
  Caption = 'Panel'
  TabOrder = 0
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = '&Go'
    TabOrder = 0
  end
  object Label1: TLabel
    Left = 8
    Top = 40
    Caption = 'Name'
  end
  object Edit1: TEdit
    Left = 8
    Top = 60
    Width = 120
    Height = 21
    TabOrder = 1
    Text = 'Value'
  end
  object Images: TImageList
    Left = 160
    Top = 8
  end
  object Tree: TTreeView
    Left = 8
    Top = 84
    Width = 120
    Height = 30
    TabOrder = 2
  end
end
