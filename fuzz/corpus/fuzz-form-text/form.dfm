object LayoutForm: TForm
  Left = 10
  Top = 20
  AutoScroll = False
  BorderStyle = bsToolWindow
  Caption = 'Layout'
  ClientHeight = 100
  ClientWidth = 200
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Box: TScrollBox
    Left = 8
    Top = 8
    Width = 120
    Height = 60
    PopupMenu = Menu
    TabOrder = 1
  end
  object Strip: TScrollBox
    Left = 8
    Top = 70
    Width = 120
    Height = 20
    BorderStyle = bsNone
    TabOrder = 0
  end
  object Menu: TPopupMenu
  end
end
