object CompositeBox: TCompositeBox
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  object Label1: TLabel
    Left = 2
    Top = 4
    Width = 60
    Height = 13
    Caption = 'Field 1'
  end
  object Edit1: TEdit
    Left = 66
    Top = 4
    Width = 60
    Height = 21
    Text = 'Value 1'
  end
  object Button1: TButton
    Left = 130
    Top = 4
    Width = 60
    Height = 25
    Caption = 'Apply 1'
  end
  object Label2: TLabel
    Left = 194
    Top = 4
    Width = 60
    Height = 13
    Caption = 'Field 2'
  end
  object Edit2: TEdit
    Left = 258
    Top = 4
    Width = 60
    Height = 21
    Text = 'Value 2'
  end
  object Button2: TButton
    Left = 322
    Top = 4
    Width = 60
    Height = 25
    Caption = 'Apply 2'
  end
  object Label3: TLabel
    Left = 386
    Top = 4
    Width = 60
    Height = 13
    Caption = 'Field 3'
  end
  object Edit3: TEdit
    Left = 450
    Top = 4
    Width = 60
    Height = 21
    Text = 'Value 3'
  end
  object Button3: TButton
    Left = 514
    Top = 4
    Width = 60
    Height = 25
    Caption = 'Apply 3'
  end
  object Label4: TLabel
    Left = 578
    Top = 4
    Width = 60
    Height = 13
    Caption = 'Field 4'
  end
  object Edit4: TEdit
    Left = 2
    Top = 52
    Width = 60
    Height = 21
    Text = 'Value 4'
  end
  object Button4: TButton
    Left = 66
    Top = 52
    Width = 60
    Height = 25
    Caption = 'Apply 4'
  end
  object Label5: TLabel
    Left = 130
    Top = 52
    Width = 60
    Height = 13
    Caption = 'Field 5'
  end
  object Edit5: TEdit
    Left = 194
    Top = 52
    Width = 60
    Height = 21
    Text = 'Value 5'
  end
  object Button5: TButton
    Left = 258
    Top = 52
    Width = 60
    Height = 25
    Caption = 'Apply 5'
  end
  object Label6: TLabel
    Left = 322
    Top = 52
    Width = 60
    Height = 13
    Caption = 'Field 6'
  end
  object Edit6: TEdit
    Left = 386
    Top = 52
    Width = 60
    Height = 21
    Text = 'Value 6'
  end
  object Button6: TButton
    Left = 450
    Top = 52
    Width = 60
    Height = 25
    Caption = 'Apply 6'
  end
  object Label7: TLabel
    Left = 514
    Top = 52
    Width = 60
    Height = 13
    Caption = 'Field 7'
  end
  object Edit7: TEdit
    Left = 578
    Top = 52
    Width = 60
    Height = 21
    Text = 'Value 7'
  end
  object Button7: TButton
    Left = 2
    Top = 100
    Width = 60
    Height = 25
    Caption = 'Apply 7'
  end
  object Label8: TLabel
    Left = 66
    Top = 100
    Width = 60
    Height = 13
    Caption = 'Field 8'
  end
  object Edit8: TEdit
    Left = 130
    Top = 100
    Width = 60
    Height = 21
    Text = 'Value 8'
  end
  object Button8: TButton
    Left = 194
    Top = 100
    Width = 60
    Height = 25
    Caption = 'Apply 8'
  end
  object Label9: TLabel
    Left = 258
    Top = 100
    Width = 60
    Height = 13
    Caption = 'Field 9'
  end
  object Edit9: TEdit
    Left = 322
    Top = 100
    Width = 60
    Height = 21
    Text = 'Value 9'
  end
  object Button9: TButton
    Left = 386
    Top = 100
    Width = 60
    Height = 25
    Caption = 'Apply 9'
  end
  object Label10: TLabel
    Left = 450
    Top = 100
    Width = 60
    Height = 13
    Caption = 'Field 10'
  end
  object Edit10: TEdit
    Left = 514
    Top = 100
    Width = 60
    Height = 21
    Text = 'Value 10'
  end
  object Button10: TButton
    Left = 578
    Top = 100
    Width = 60
    Height = 25
    Caption = 'Apply 10'
  end
  object Label11: TLabel
    Left = 2
    Top = 148
    Width = 60
    Height = 13
    Caption = 'Field 11'
  end
  object Edit11: TEdit
    Left = 66
    Top = 148
    Width = 60
    Height = 21
    Text = 'Value 11'
  end
  object Button11: TButton
    Left = 130
    Top = 148
    Width = 60
    Height = 25
    Caption = 'Apply 11'
  end
  object Label12: TLabel
    Left = 194
    Top = 148
    Width = 60
    Height = 13
    Caption = 'Field 12'
  end
  object Edit12: TEdit
    Left = 258
    Top = 148
    Width = 60
    Height = 21
    Text = 'Value 12'
  end
  object Button12: TButton
    Left = 322
    Top = 148
    Width = 60
    Height = 25
    Caption = 'Apply 12'
  end
  object Label13: TLabel
    Left = 386
    Top = 148
    Width = 60
    Height = 13
    Caption = 'Field 13'
  end
  object Edit13: TEdit
    Left = 450
    Top = 148
    Width = 60
    Height = 21
    Text = 'Value 13'
  end
  object Button13: TButton
    Left = 514
    Top = 148
    Width = 60
    Height = 25
    Caption = 'Apply 13'
  end
  object Label14: TLabel
    Left = 578
    Top = 148
    Width = 60
    Height = 13
    Caption = 'Field 14'
  end
  object Edit14: TEdit
    Left = 2
    Top = 196
    Width = 60
    Height = 21
    Text = 'Value 14'
  end
  object Button14: TButton
    Left = 66
    Top = 196
    Width = 60
    Height = 25
    Caption = 'Apply 14'
  end
  object Label15: TLabel
    Left = 130
    Top = 196
    Width = 60
    Height = 13
    Caption = 'Field 15'
  end
  object Edit15: TEdit
    Left = 194
    Top = 196
    Width = 60
    Height = 21
    Text = 'Value 15'
  end
  object Button15: TButton
    Left = 258
    Top = 196
    Width = 60
    Height = 25
    Caption = 'Apply 15'
  end
  object Label16: TLabel
    Left = 322
    Top = 196
    Width = 60
    Height = 13
    Caption = 'Field 16'
  end
  object Edit16: TEdit
    Left = 386
    Top = 196
    Width = 60
    Height = 21
    Text = 'Value 16'
  end
  object Button16: TButton
    Left = 450
    Top = 196
    Width = 60
    Height = 25
    Caption = 'Apply 16'
  end
  object Label17: TLabel
    Left = 514
    Top = 196
    Width = 60
    Height = 13
    Caption = 'Field 17'
  end
  object Edit17: TEdit
    Left = 578
    Top = 196
    Width = 60
    Height = 21
    Text = 'Value 17'
  end
  object Button17: TButton
    Left = 2
    Top = 244
    Width = 60
    Height = 25
    Caption = 'Apply 17'
  end
  object Label18: TLabel
    Left = 66
    Top = 244
    Width = 60
    Height = 13
    Caption = 'Field 18'
  end
  object Edit18: TEdit
    Left = 130
    Top = 244
    Width = 60
    Height = 21
    Text = 'Value 18'
  end
  object Button18: TButton
    Left = 194
    Top = 244
    Width = 60
    Height = 25
    Caption = 'Apply 18'
  end
  object Label19: TLabel
    Left = 258
    Top = 244
    Width = 60
    Height = 13
    Caption = 'Field 19'
  end
  object Edit19: TEdit
    Left = 322
    Top = 244
    Width = 60
    Height = 21
    Text = 'Value 19'
  end
  object Button19: TButton
    Left = 386
    Top = 244
    Width = 60
    Height = 25
    Caption = 'Apply 19'
  end
  object Label20: TLabel
    Left = 450
    Top = 244
    Width = 60
    Height = 13
    Caption = 'Field 20'
  end
  object Edit20: TEdit
    Left = 514
    Top = 244
    Width = 60
    Height = 21
    Text = 'Value 20'
  end
  object Button20: TButton
    Left = 578
    Top = 244
    Width = 60
    Height = 25
    Caption = 'Apply 20'
  end
  object Label21: TLabel
    Left = 2
    Top = 292
    Width = 60
    Height = 13
    Caption = 'Field 21'
  end
  object Edit21: TEdit
    Left = 66
    Top = 292
    Width = 60
    Height = 21
    Text = 'Value 21'
  end
  object Button21: TButton
    Left = 130
    Top = 292
    Width = 60
    Height = 25
    Caption = 'Apply 21'
  end
  object Label22: TLabel
    Left = 194
    Top = 292
    Width = 60
    Height = 13
    Caption = 'Field 22'
  end
  object Edit22: TEdit
    Left = 258
    Top = 292
    Width = 60
    Height = 21
    Text = 'Value 22'
  end
  object Button22: TButton
    Left = 322
    Top = 292
    Width = 60
    Height = 25
    Caption = 'Apply 22'
  end
  object Label23: TLabel
    Left = 386
    Top = 292
    Width = 60
    Height = 13
    Caption = 'Field 23'
  end
  object Edit23: TEdit
    Left = 450
    Top = 292
    Width = 60
    Height = 21
    Text = 'Value 23'
  end
  object Button23: TButton
    Left = 514
    Top = 292
    Width = 60
    Height = 25
    Caption = 'Apply 23'
  end
  object Label24: TLabel
    Left = 578
    Top = 292
    Width = 60
    Height = 13
    Caption = 'Field 24'
  end
  object Edit24: TEdit
    Left = 2
    Top = 340
    Width = 60
    Height = 21
    Text = 'Value 24'
  end
  object Button24: TButton
    Left = 66
    Top = 340
    Width = 60
    Height = 25
    Caption = 'Apply 24'
  end
  object Label25: TLabel
    Left = 130
    Top = 340
    Width = 60
    Height = 13
    Caption = 'Field 25'
  end
  object Edit25: TEdit
    Left = 194
    Top = 340
    Width = 60
    Height = 21
    Text = 'Value 25'
  end
  object Button25: TButton
    Left = 258
    Top = 340
    Width = 60
    Height = 25
    Caption = 'Apply 25'
  end
  object Label26: TLabel
    Left = 322
    Top = 340
    Width = 60
    Height = 13
    Caption = 'Field 26'
  end
  object Edit26: TEdit
    Left = 386
    Top = 340
    Width = 60
    Height = 21
    Text = 'Value 26'
  end
  object Button26: TButton
    Left = 450
    Top = 340
    Width = 60
    Height = 25
    Caption = 'Apply 26'
  end
  object Label27: TLabel
    Left = 514
    Top = 340
    Width = 60
    Height = 13
    Caption = 'Field 27'
  end
  object Edit27: TEdit
    Left = 578
    Top = 340
    Width = 60
    Height = 21
    Text = 'Value 27'
  end
  object Button27: TButton
    Left = 2
    Top = 388
    Width = 60
    Height = 25
    Caption = 'Apply 27'
  end
  object Label28: TLabel
    Left = 66
    Top = 388
    Width = 60
    Height = 13
    Caption = 'Field 28'
  end
  object Edit28: TEdit
    Left = 130
    Top = 388
    Width = 60
    Height = 21
    Text = 'Value 28'
  end
  object Button28: TButton
    Left = 194
    Top = 388
    Width = 60
    Height = 25
    Caption = 'Apply 28'
  end
  object Label29: TLabel
    Left = 258
    Top = 388
    Width = 60
    Height = 13
    Caption = 'Field 29'
  end
  object Edit29: TEdit
    Left = 322
    Top = 388
    Width = 60
    Height = 21
    Text = 'Value 29'
  end
  object Button29: TButton
    Left = 386
    Top = 388
    Width = 60
    Height = 25
    Caption = 'Apply 29'
  end
  object Label30: TLabel
    Left = 450
    Top = 388
    Width = 60
    Height = 13
    Caption = 'Field 30'
  end
  object Edit30: TEdit
    Left = 514
    Top = 388
    Width = 60
    Height = 21
    Text = 'Value 30'
  end
  object Button30: TButton
    Left = 578
    Top = 388
    Width = 60
    Height = 25
    Caption = 'Apply 30'
  end
  object Label31: TLabel
    Left = 2
    Top = 436
    Width = 60
    Height = 13
    Caption = 'Field 31'
  end
  object Edit31: TEdit
    Left = 66
    Top = 436
    Width = 60
    Height = 21
    Text = 'Value 31'
  end
  object Button31: TButton
    Left = 130
    Top = 436
    Width = 60
    Height = 25
    Caption = 'Apply 31'
  end
  object Label32: TLabel
    Left = 194
    Top = 436
    Width = 60
    Height = 13
    Caption = 'Field 32'
  end
  object Edit32: TEdit
    Left = 258
    Top = 436
    Width = 60
    Height = 21
    Text = 'Value 32'
  end
  object Button32: TButton
    Left = 322
    Top = 436
    Width = 60
    Height = 25
    Caption = 'Apply 32'
  end
  object Label33: TLabel
    Left = 386
    Top = 436
    Width = 60
    Height = 13
    Caption = 'Field 33'
  end
  object Edit33: TEdit
    Left = 450
    Top = 436
    Width = 60
    Height = 21
    Text = 'Value 33'
  end
  object Button33: TButton
    Left = 514
    Top = 436
    Width = 60
    Height = 25
    Caption = 'Apply 33'
  end
  object Label34: TLabel
    Left = 578
    Top = 436
    Width = 60
    Height = 13
    Caption = 'Field 34'
  end
end
