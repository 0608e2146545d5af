object Values: TValues
  Color = clBtnFace
  Dotted = a.b
  Underscored = _a1b
  Yes = True
  No = False
  Nothing = nil
  UpperYes = TRUE
  LowerNo = false
  UpperNil = NIL
  EmptySet = []
  OneSet = [ akLeft ]
  Anchors = [akLeft, akTop, akRight]
  EmptyList = ()
  SpacedEmptyList = (  )
  Strings.Strings = (
    'one'
    'two'
    #233)
  Mixed = ($10 'a' [x] <> () 1.5 True nil ident {0A})
  Nested = ((1) (2 (3 ())) [a])
  EmptyCollection = <>
  SpacedEmptyCollection = < >
  Items = <
    item
      Caption = 'first'
      Width = 64
    end
    item
    end
    item
      SubItems = <
        item
          Value = (1 2)
        end
        item
        end>
      Data = {01 02}
    end>
  EmptyBinary = {}
  ShortBinary = {0102ff}
  SpacedBinary = { 00 01
    0203 }
  LineBinary = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
  }
  LongBinary = {
    000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f
    202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f
    40414243444546474849
  }
end
