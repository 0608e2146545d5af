object Host: TPanel
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  BevelOuter = bvNone
  TabOrder = 0
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 289
    Height = 193
    ActivePage = Second
    TabOrder = 0
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
      ImageIndex = 1
      object OnSecond: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        Caption = 'OnSecond'
        TabOrder = 0
      end
    end
  end
  object Count: TEdit
    Left = 8
    Top = 208
    Width = 121
    Height = 21
    TabOrder = 1
    Text = '5'
  end
  object Spin: TUpDown
    Left = 129
    Top = 208
    Width = 16
    Height = 21
    Associate = Count
    Max = 10
    Position = 5
    TabOrder = 2
  end
  object When: TDateTimePicker
    Left = 160
    Top = 208
    Width = 186
    Height = 21
    Date = 46377.500000000000000000
    Time = 46377.500000000000000000
    Kind = dtkTime
    TabOrder = 3
  end
  object Tools: TToolBar
    Left = 0
    Top = 0
    Width = 400
    Height = 29
    Caption = 'Tools'
    TabOrder = 4
    object Bold: TToolButton
      Left = 0
      Top = 2
      Caption = 'Bold'
      Grouped = True
      Style = tbsCheck
    end
    object Gap: TToolButton
      Left = 23
      Top = 2
      Width = 8
      Caption = 'Gap'
      Style = tbsSeparator
    end
  end
  object Level: TTrackBar
    Left = 8
    Top = 232
    Width = 150
    Height = 45
    Position = 3
    TabOrder = 5
  end
  object Done: TProgressBar
    Left = 160
    Top = 240
    Width = 150
    Height = 16
    Position = 40
    TabOrder = 6
  end
  object Files: TListView
    Left = 300
    Top = 8
    Width = 90
    Height = 150
    Columns = <
      item
        Caption = 'Name'
        Width = 60
      end
      item
        Caption = 'Size'
      end>
    Items = <
      item
        Caption = 'a.txt'
        SubItems.Strings = (
          '12')
      end>
    RowSelect = True
    TabOrder = 7
    ViewStyle = vsReport
  end
  object Status: TStatusBar
    Left = 0
    Top = 281
    Width = 400
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 50
      end
      item
        Width = 50
      end>
  end
end
