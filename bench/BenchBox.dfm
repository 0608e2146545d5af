object BenchBox: TBenchBox
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  OnCreate = BoxCreate
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 304
    Height = 96
    Caption = 'Group 1'
    TabOrder = 0
    object Label1: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 1'
    end
    object Edit1: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 1'
    end
    object Label2: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 2'
    end
    object Edit2: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 2'
    end
    object Label3: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 3'
    end
    object Edit3: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 3'
    end
    object CheckBox1: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 1'
      Checked = True
      TabOrder = 3
    end
    object CheckBox2: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 2'
      TabOrder = 4
    end
    object Button1: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 1'
      TabOrder = 5
    end
  end
  object Panel2: TPanel
    Left = 320
    Top = 8
    Width = 304
    Height = 96
    Caption = 'Group 2'
    TabOrder = 1
    object Label4: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 4'
    end
    object Edit4: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 4'
    end
    object Label5: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 5'
    end
    object Edit5: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 5'
    end
    object Label6: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 6'
    end
    object Edit6: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 6'
    end
    object CheckBox3: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 3'
      Checked = True
      TabOrder = 3
    end
    object CheckBox4: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 4'
      TabOrder = 4
    end
    object Button2: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 2'
      TabOrder = 5
    end
  end
  object Panel3: TPanel
    Left = 8
    Top = 112
    Width = 304
    Height = 96
    Caption = 'Group 3'
    TabOrder = 2
    object Label7: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 7'
    end
    object Edit7: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 7'
    end
    object Label8: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 8'
    end
    object Edit8: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 8'
    end
    object Label9: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 9'
    end
    object Edit9: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 9'
    end
    object CheckBox5: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 5'
      Checked = True
      TabOrder = 3
    end
    object CheckBox6: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 6'
      TabOrder = 4
    end
    object Button3: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 3'
      TabOrder = 5
    end
  end
  object Panel4: TPanel
    Left = 320
    Top = 112
    Width = 304
    Height = 96
    Caption = 'Group 4'
    TabOrder = 3
    object Label10: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 10'
    end
    object Edit10: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 10'
    end
    object Label11: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 11'
    end
    object Edit11: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 11'
    end
    object Label12: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 12'
    end
    object Edit12: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 12'
    end
    object CheckBox7: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 7'
      Checked = True
      TabOrder = 3
    end
    object CheckBox8: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 8'
      TabOrder = 4
    end
    object Button4: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 4'
      TabOrder = 5
    end
  end
  object Panel5: TPanel
    Left = 8
    Top = 216
    Width = 304
    Height = 96
    Caption = 'Group 5'
    TabOrder = 4
    object Label13: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 13'
    end
    object Edit13: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 13'
    end
    object Label14: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 14'
    end
    object Edit14: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 14'
    end
    object Label15: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 15'
    end
    object Edit15: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 15'
    end
    object CheckBox9: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 9'
      Checked = True
      TabOrder = 3
    end
    object CheckBox10: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 10'
      TabOrder = 4
    end
    object Button5: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 5'
      TabOrder = 5
    end
  end
  object Panel6: TPanel
    Left = 320
    Top = 216
    Width = 304
    Height = 96
    Caption = 'Group 6'
    TabOrder = 5
    object Label16: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 16'
    end
    object Edit16: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 16'
    end
    object Label17: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 17'
    end
    object Edit17: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 17'
    end
    object Label18: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 18'
    end
    object Edit18: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 18'
    end
    object CheckBox11: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 11'
      Checked = True
      TabOrder = 3
    end
    object CheckBox12: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 12'
      TabOrder = 4
    end
    object Button6: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 6'
      TabOrder = 5
    end
  end
  object Panel7: TPanel
    Left = 8
    Top = 320
    Width = 304
    Height = 96
    Caption = 'Group 7'
    TabOrder = 6
    object Label19: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 19'
    end
    object Edit19: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 19'
    end
    object Label20: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 20'
    end
    object Edit20: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 20'
    end
    object Label21: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 21'
    end
    object Edit21: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 21'
    end
    object CheckBox13: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 13'
      Checked = True
      TabOrder = 3
    end
    object CheckBox14: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 14'
      TabOrder = 4
    end
    object Button7: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 7'
      TabOrder = 5
    end
  end
  object Panel8: TPanel
    Left = 320
    Top = 320
    Width = 304
    Height = 96
    Caption = 'Group 8'
    TabOrder = 7
    object Label22: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = 'Field 22'
    end
    object Edit22: TEdit
      Left = 72
      Top = 4
      Width = 120
      Height = 21
      TabOrder = 0
      Text = 'Value 22'
    end
    object Label23: TLabel
      Left = 8
      Top = 32
      Width = 60
      Height = 13
      Caption = 'Field 23'
    end
    object Edit23: TEdit
      Left = 72
      Top = 28
      Width = 120
      Height = 21
      TabOrder = 1
      Text = 'Value 23'
    end
    object Label24: TLabel
      Left = 8
      Top = 56
      Width = 60
      Height = 13
      Caption = 'Field 24'
    end
    object Edit24: TEdit
      Left = 72
      Top = 52
      Width = 120
      Height = 21
      TabOrder = 2
      Text = 'Value 24'
    end
    object CheckBox15: TCheckBox
      Left = 200
      Top = 8
      Width = 96
      Height = 17
      Caption = 'Option 15'
      Checked = True
      TabOrder = 3
    end
    object CheckBox16: TCheckBox
      Left = 200
      Top = 32
      Width = 96
      Height = 17
      Caption = 'Option 16'
      TabOrder = 4
    end
    object Button8: TButton
      Left = 200
      Top = 60
      Width = 75
      Height = 25
      Caption = 'Apply 8'
      TabOrder = 5
    end
  end
  object Timer1: TTimer
    Interval = 100
    Left = 8
    Top = 424
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 200
    Left = 40
    Top = 424
  end
  object Timer3: TTimer
    Interval = 300
    Left = 72
    Top = 424
  end
  object Timer4: TTimer
    Enabled = False
    Interval = 400
    Left = 104
    Top = 424
  end
  object Timer5: TTimer
    Interval = 500
    Left = 136
    Top = 424
  end
  object Timer6: TTimer
    Enabled = False
    Interval = 600
    Left = 168
    Top = 424
  end
  object Timer7: TTimer
    Interval = 700
    Left = 200
    Top = 424
  end
  object Timer8: TTimer
    Enabled = False
    Interval = 800
    Left = 232
    Top = 424
  end
  object Timer9: TTimer
    Interval = 900
    Left = 264
    Top = 424
  end
  object Timer10: TTimer
    Enabled = False
    Interval = 1000
    Left = 296
    Top = 424
  end
  object PopupMenu1: TPopupMenu
    Left = 328
    Top = 424
  end
  object PopupMenu2: TPopupMenu
    AutoPopup = False
    Left = 360
    Top = 424
  end
  object PopupMenu3: TPopupMenu
    Left = 392
    Top = 424
  end
  object PopupMenu4: TPopupMenu
    AutoPopup = False
    Left = 424
    Top = 424
  end
  object PopupMenu5: TPopupMenu
    Left = 456
    Top = 424
  end
  object ImageList1: TImageList
    Height = 24
    Width = 24
    Left = 488
    Top = 424
  end
  object ImageList2: TImageList
    Height = 24
    Width = 24
    Left = 520
    Top = 424
  end
  object ImageList3: TImageList
    Height = 24
    Width = 24
    Left = 552
    Top = 424
  end
  object ImageList4: TImageList
    Height = 24
    Width = 24
    Left = 584
    Top = 424
  end
  object ImageList5: TImageList
    Height = 24
    Width = 24
    Left = 616
    Top = 424
  end
end
