object AddressBox: TAddressBox
  Left = 0
  Top = 0
  Width = 281
  Height = 129
  BevelOuter = bvLowered
  OnCreate = AddressBoxCreate
  OnDestroy = AddressBoxDestroy
  object NameLabel: TLabel
    Left = 8
    Top = 12
    Width = 28
    Height = 13
    Caption = 'Name'
  end
  object StreetLabel: TLabel
    Left = 8
    Top = 40
    Width = 28
    Height = 13
    Caption = 'Street'
  end
  object CityLabel: TLabel
    Left = 8
    Top = 68
    Width = 17
    Height = 13
    Caption = 'City'
  end
  object SummaryLabel: TLabel
    Left = 8
    Top = 100
    Width = 265
    Height = 13
    AutoSize = False
  end
  object NameEdit: TEdit
    Left = 56
    Top = 8
    Width = 217
    Height = 21
    TabOrder = 0
  end
  object StreetEdit: TEdit
    Left = 56
    Top = 36
    Width = 217
    Height = 21
    TabOrder = 1
  end
  object CityEdit: TEdit
    Left = 56
    Top = 64
    Width = 217
    Height = 21
    TabOrder = 2
  end
  object SummaryTimer: TTimer
    Interval = 500
    OnTimer = SummaryTimerTimer
    Left = 240
    Top = 92
  end
end
