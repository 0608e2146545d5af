inherited Main: TMainForm
  Left = 10
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  object Panel1: TPanel
    Align = alTop
    inline Frame1: TFrame1 [2]
      inherited Button1: TButton [0]
        Caption = 'OK'
      end
      object Label1: TLabel [300]
      end
      object Label2: TLabel [-1]
      end
      object Label3: TLabel [70000]
      end
    end
  end
  object TTimer
  end
  Object Lower: TBox
    Item = 1
    _a9.b_ = 2
    Inherited Deep: TBox [ $10 ]
      INLINE Deeper: TBox
        object Deepest: TBox
        END
      end
    end
  end
end
