object DialBox: TDialBox
  Left = 0
  Top = 0
  Width = 240
  Height = 160
  object Dial1: TKnobDial
    Left = 16
    Top = 16
    Width = 160
    Height = 100
    Sweep = 270
    object Caption1: TLabel
      Left = 8
      Top = 8
      Width = 40
      Height = 13
      Caption = 'Volume'
    end
  end
  object Source1: TSignalSource
    Rate = 44100
  end
end
