// The binary form: every value kind, property kind and component flag
// through the real writer and reader, defaults and stored tests, the
// streaming hooks, bindings, and refusal of bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Fixtures.h"
#include "ObjectText.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Fixture for the tests that read or write whole components. The reader turns class names in a
// layout back into classes, so the sample classes must be registered first. StreamingLog is one
// shared object that the sample classes write to, so it is emptied here; otherwise entries from an
// earlier test would be compared too.
class Streaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registering in SetUp, before each test, also restores TSample after the test that
    // unregisters it.
    RegisterClasses({TSample::StaticClass(), TSampleRoot::StaticClass(), TSampleRoot1::StaticClass(),
                     TSampleRoot2::StaticClass()});
    StreamingLog::Get().Clear();
  }
};

// A root with two samples; the first has every property away from its default.
Owned<TSampleRoot> MakeRoot() {
  // The caller owns the root and the root owns both samples, so freeing the root frees them. The
  // names First and Second match the published fields of TSampleRoot, which is how a test can
  // reach a sample as root->First after reading.
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  root->SetName("Root");
  root->Level = 3;
  auto* a = Construct<TSample>(root.get());
  a->SetName("First");
  auto* b = Construct<TSample>(root.get());
  b->SetName("Second");
  // Below the 16-bit minimum of -32768, so the value needs the 32-bit kind.
  a->Count = -70000;
  a->Limit = 1000;
  a->Shade = shDark;
  a->Shades = {shLight, shDark};
  a->Active = true;
  // 301 characters do not fit the one length byte of a short string, which ends at 255, so the
  // long form with a four-byte length is used.
  a->Caption = std::string(300, 'x') + "!";
  a->Wide = "caf\xC3\xA9 \xE6\x97\xA5";  // UTF-8, beyond Latin-1
  a->Letter = 'Q';
  a->Ratio = 0.125;
  a->Scale = 2.5f;
  // One third has no exact binary form, so a detour through double anywhere on the way would lose
  // mantissa bits and fail the comparison.
  a->Precise = 1.0L / 3;
  a->Money = 12.3456L;
  a->When = 45000.75;
  // Bit 40 lies outside 32 bits, so a reader or writer that narrows the value would return 0.
  a->Big = std::int64_t(1) << 40;
  a->Small = 200;
  a->Paint = pnGreen;
  a->Look()->Face = "Sans";
  a->Look()->Size = 12;
  a->Lines()->SetText("one\r\ntwo\r\n");
  auto* item = static_cast<TSampleItem*>(a->Items()->Add());
  item->Caption = "column";
  item->Width = 80;
  // The second item stays at its defaults. It must still come back as an item, with Width 50, so
  // that an item with nothing to store does not vanish from the count.
  a->Items()->Add();
  // b is written after a, so when the reader meets this name no such component exists yet. The
  // reference has to be kept and resolved after b has been read.
  a->Buddy = b;  // a reference to a component read later
  a->OnPing = MakeEvent<TNotifyEvent, &TSampleRoot::Ping>(root.get());
  // The length is given because the data starts with a zero byte, at which a plain literal would
  // end. It counts four binary bytes plus the seven characters of " binary".
  a->Blob = std::string("\0\1\2\xFF binary", 11);
  // Two 16-bit halves in one integer: 10 in the low half, stored under the name Left, and 20 in
  // the high half. They are written as defined properties, after the published ones.
  a->SetDesignInfo((20 << 16) | 10);
  return root;
}

TEST_F(Streaming, RoundTripKeepsEveryPropertyKind) {
  Owned<TSampleRoot> source = MakeRoot();
  // Source and copy are separate object trees, so a pointer in the copy that still led into the
  // source would show up in the checks on Buddy and OnPing.
  std::string bytes = WriteLayout(source.get());

  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(bytes, root.get());

  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Level, 3);
  ASSERT_EQ(root->ComponentCount(), 2);
  TSample* a = root->First;  // bound through the published field
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "First");
  EXPECT_EQ(root->Second, root->Components(1));
  EXPECT_EQ(a->Count, -70000);
  EXPECT_EQ(a->Limit, 1000);
  EXPECT_EQ(a->Shade, shDark);
  EXPECT_EQ(a->Shades, (TShades{shLight, shDark}));
  EXPECT_TRUE(a->Active);
  EXPECT_EQ(a->Caption, std::string(300, 'x') + "!");
  EXPECT_EQ(a->Wide, "caf\xC3\xA9 \xE6\x97\xA5");
  EXPECT_EQ(a->Letter, 'Q');
  EXPECT_EQ(a->Ratio, 0.125);
  EXPECT_EQ(a->Scale, 2.5f);
  EXPECT_EQ(a->Precise, 1.0L / 3);  // vaExtended keeps all 64 bits of the mantissa
  EXPECT_EQ(a->Money, 12.3456L);
  EXPECT_EQ(a->When, 45000.75);
  EXPECT_EQ(a->Big, std::int64_t(1) << 40);
  EXPECT_EQ(a->Small, 200);
  EXPECT_EQ(a->Paint, pnGreen);
  EXPECT_EQ(a->Look()->Face, "Sans");
  EXPECT_EQ(a->Look()->Size, 12);
  EXPECT_EQ(a->Lines()->Text(), "one\r\ntwo\r\n");
  ASSERT_EQ(a->Items()->Count(), 2);
  EXPECT_EQ(static_cast<TSampleItem*>(a->Items()->Items(0))->Caption, "column");
  EXPECT_EQ(static_cast<TSampleItem*>(a->Items()->Items(0))->Width, 80);
  // The item was written without a Width, so 50 comes from the constructor of the item and not
  // from the stream.
  EXPECT_EQ(static_cast<TSampleItem*>(a->Items()->Items(1))->Width, 50);
  EXPECT_EQ(a->Buddy, root->Second);
  EXPECT_EQ(a->Blob, std::string("\0\1\2\xFF binary", 11));
  EXPECT_EQ(a->DesignInfo(), (20 << 16) | 10);

  // A method is stored by name and looked up again in the root being read. ASSERT stops here
  // because calling an unassigned event below would have no target.
  ASSERT_TRUE(a->OnPing.Assigned());
  EXPECT_EQ(a->OnPing.Data, root.get());  // bound to the root that was read into
  // Calling the event proves that the code pointer is right as well as the data pointer: Ping
  // records its sender in the new root.
  a->OnPing(a);
  EXPECT_EQ(root->pinged, a);

  // Writing what was read gives the same bytes.
  EXPECT_EQ(WriteLayout(root.get()), bytes);
}

TEST_F(Streaming, ReadingCreatesTheRootWhenNoneIsGiven) {
  Owned<TSampleRoot> source = MakeRoot();
  TStringStream stream(WriteLayout(source.get()));
  // With no root passed in, the reader picks the class by the name in the stream, creates the
  // object and hands it to the caller, so it goes straight into an Owned.
  Owned<TComponent> root(stream.ReadComponent(nullptr));
  ASSERT_TRUE(Is<TSampleRoot>(root.get()));
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->ComponentCount(), 2);
}

// Builds expected bytes from numbers. Each int is cut to its low eight bits, so 0xFF becomes one
// byte whether char is signed or not.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

// The format's short string without a kind byte: one length byte, then the text, so "Root" becomes
// 4 R o o t. Texts must stay within 255 characters, or the length byte wraps.
std::string Short(std::string_view s) { return char(s.size()) + std::string(s); }

// A layout of root "Root" holding what `children` writes.
std::string BuildLayout(const std::function<void(TWriter&)>& children) {
  // Writes by hand what WriteLayout would produce, so tests can store things a real component
  // could not.
  TStringStream stream;
  TWriter w(&stream);
  w.WriteSignature();
  w.WriteStr("TSampleRoot");
  w.WriteStr("Root");
  // Closes the root's property list, which stays empty. The children follow at once, and the list
  // end after them closes the list of children; leaving either out would make the reader take
  // later bytes for the wrong thing.
  w.WriteListEnd();
  children(w);
  w.WriteListEnd();
  return stream.DataString();
}

// Writes one component without a prefix: class, name, properties, and an empty list of children.
// `props` must write complete name and value pairs and no list end, because both ends are written
// here.
void Child(TWriter& w, std::string_view cls, std::string_view name, const std::function<void(TWriter&)>& props = {}) {
  w.WriteStr(cls);
  w.WriteStr(name);
  // An empty std::function throws when called, and the default argument is one.
  if (props) props(w);
  w.WriteListEnd();
  w.WriteListEnd();
}

// The exact bytes pin the format: only what differs from its default is
// written, a property without default always, one whose stored test says no
// never.
TEST_F(Streaming, WritesOnlyWhatDiffersFromDefaults) {
  // Each case starts from a fresh TSample, changes it with `set` and names the bytes expected
  // between the component's name and the two closing list ends. The split into three parts follows
  // the order of writing: published properties before Items, Items itself, then defined
  // properties.
  struct Case {
    const char* name;
    std::function<void(TSample&)> set;
    std::string before;  // the published values up to Items
    std::string items;   // a collection is always written, also when empty
    std::string after;   // the defined properties
  };
  // Limit has no default, so even its initial value 10 is written. It therefore appears in each
  // case below.
  const std::string limit = Short("Limit") + Bytes({vaInt8, 10});
  // An empty collection is its kind byte followed directly by a list end.
  const std::string items = Short("Items") + Bytes({vaCollection, 0});
  // Integers take the smallest kind that holds them, low byte first: 300 is 0x012C and becomes
  // vaInt16, 2C, 01. Enumeration values go by name, and a set is its element names closed by an
  // empty one, which is the single 0 after shDark. In the last case 7 fills only the low half of
  // the design position, so Left appears and nothing for the high half.
  const Case cases[] = {
      {"defaults", [](TSample&) {}, limit, items, ""},
      {"count", [](TSample& s) { s.Count = 5; }, Short("Count") + Bytes({vaInt8, 5}) + limit, items, ""},
      {"stored test says no",
       [](TSample& s) {
         // Hidden is true in this case and the next. With Count at 99 its stored test says no and
         // it is left out, although it differs from its default.
         s.Count = 99;
         s.Hidden = true;
       },
       Short("Count") + Bytes({vaInt8, 99}) + limit, items, ""},
      {"stored test says yes", [](TSample& s) { s.Hidden = true; }, limit + Short("Hidden") + Bytes({vaTrue}), items, ""},
      {"enum and set",
       [](TSample& s) {
         s.Shade = shLight;
         s.Shades = {shDark};
       },
       limit + Short("Shade") + Bytes({vaIdent}) + Short("shLight") + Short("Shades") + Bytes({vaSet}) +
           Short("shDark") + Bytes({0}),
       items, ""},
      {"identifier for an integer", [](TSample& s) { s.Paint = pnGreen; },
       limit + Short("Paint") + Bytes({vaIdent}) + Short("pnGreen"), items, ""},
      {"integer without identifier", [](TSample& s) { s.Paint = 300; },
       limit + Short("Paint") + Bytes({vaInt16, 0x2C, 0x01}), items, ""},
      {"sub-object", [](TSample& s) { s.Look()->Size = 9; }, limit + Short("Look.Size") + Bytes({vaInt8, 9}), items, ""},
      {"strings", [](TSample& s) { s.Lines()->Add("a"); },
       limit + Short("Lines.Strings") + Bytes({vaList, vaString}) + Short("a") + Bytes({0}), items, ""},
      {"collection item", [](TSample& s) { s.Items()->Add(); }, limit,
       Short("Items") + Bytes({vaCollection, vaList, 0, 0}), ""},
      {"design position", [](TSample& s) { s.SetDesignInfo(7); }, limit, items,
       Short("Left") + Bytes({vaInt8, 7})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without an owner the sample is itself the root of the layout.
    Owned<TSample> sample(Construct<TSample>(nullptr));
    sample->SetName("S");
    c.set(*sample);
    // The two zeros at the end close the property list and the empty list of children. Comparing
    // the whole string also catches extra bytes and a changed order.
    EXPECT_EQ(WriteLayout(sample.get()),
              "TPF0" + Short("TSample") + Short("S") + c.before + c.items + c.after + Bytes({0, 0}));
  }
}

// One value through the writer and back through the reader.
TEST(ValueKinds, EachKindRoundTrips) {
  // `write` puts one value into an empty stream, `kind` is the kind byte that must come first, and
  // `check` reads the value back. The kind is tested apart from the value because a wider kind
  // would read back equally well and hide a wrong choice.
  struct Case {
    const char* name;
    std::function<void(TWriter&)> write;
    TValueType kind;
    std::function<void(TReader&)> check;
  };
  // The integers sit on the limits: -128 is the last to fit int8, -129 needs int16, and 32768 is
  // one past its maximum. Currency is compared after scaling by 10000, its four decimals, so that
  // binary rounding of -7.0001 does not matter. WriteIdent turns true, in any letter case tried
  // here, and nil into kinds of their own, and a character is stored as a string of length one.
  const Case cases[] = {
      {"int8", [](TWriter& w) { w.WriteInteger(-128); }, vaInt8, [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -128); }},
      {"int16", [](TWriter& w) { w.WriteInteger(-129); }, vaInt16, [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -129); }},
      {"int32", [](TWriter& w) { w.WriteInteger(32768); }, vaInt32, [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 32768); }},
      {"int64", [](TWriter& w) { w.WriteInteger(INT64_MIN); }, vaInt64,
       [](TReader& r) { EXPECT_EQ(r.ReadInt64(), INT64_MIN); }},
      {"extended", [](TWriter& w) { w.WriteFloat(-2.75L); }, vaExtended,
       [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -2.75L); }},
      {"single", [](TWriter& w) { w.WriteSingle(0.5f); }, vaSingle, [](TReader& r) { EXPECT_EQ(r.ReadSingle(), 0.5f); }},
      {"double", [](TWriter& w) { w.WriteDouble(1e300); }, vaDouble, [](TReader& r) { EXPECT_EQ(r.ReadFloat(), (long double)1e300); }},
      {"currency", [](TWriter& w) { w.WriteCurrency(-7.0001L); }, vaCurrency,
       [](TReader& r) { EXPECT_EQ(std::llround(r.ReadCurrency() * 10000), -70001); }},
      {"date", [](TWriter& w) { w.WriteDate(36526.5); }, vaDate, [](TReader& r) { EXPECT_EQ(r.ReadDate(), 36526.5); }},
      {"short string", [](TWriter& w) { w.WriteString("abc"); }, vaString,
       [](TReader& r) { EXPECT_EQ(r.ReadString(), "abc"); }},
      {"long string", [](TWriter& w) { w.WriteString(std::string(256, 'z')); }, vaLString,
       [](TReader& r) { EXPECT_EQ(r.ReadString(), std::string(256, 'z')); }},
      {"wide string", [](TWriter& w) { w.WriteWideString("\xC3\xA9t\xF0\x9F\x98\x80"); }, vaWString,
       [](TReader& r) { EXPECT_EQ(r.ReadString(), "\xC3\xA9t\xF0\x9F\x98\x80"); }},
      {"utf-8 string", [](TWriter& w) { w.WriteUTF8String("na\xC3\xAFve"); }, vaUTF8String,
       [](TReader& r) { EXPECT_EQ(r.ReadString(), "na\xC3\xAFve"); }},
      {"string beyond ASCII", [](TWriter& w) { w.WriteString("\xD0\x9F"); }, vaWString,
       [](TReader& r) { EXPECT_EQ(r.ReadString(), "\xD0\x9F"); }},
      {"identifier", [](TWriter& w) { w.WriteIdent("clRed"); }, vaIdent,
       [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "clRed"); }},
      {"false", [](TWriter& w) { w.WriteBoolean(false); }, vaFalse, [](TReader& r) { EXPECT_FALSE(r.ReadBoolean()); }},
      {"true", [](TWriter& w) { w.WriteIdent("TRUE"); }, vaTrue, [](TReader& r) { EXPECT_TRUE(r.ReadBoolean()); }},
      {"nil", [](TWriter& w) { w.WriteIdent("nil"); }, vaNil, [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "nil"); }},
      {"char", [](TWriter& w) { w.WriteChar('#'); }, vaString, [](TReader& r) { EXPECT_EQ(r.ReadChar(), '#'); }},
      {"list", [](TWriter& w) {
         w.WriteListBegin();
         w.WriteInteger(1);
         w.WriteListEnd();
       },
       vaList,
       [](TReader& r) {
         r.ReadListBegin();
         EXPECT_FALSE(r.EndOfList());
         EXPECT_EQ(r.ReadInteger(), 1);
         EXPECT_TRUE(r.EndOfList());
         r.ReadListEnd();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream stream;
    TWriter writer(&stream);
    c.write(writer);
    // Writer and reader share the stream, which stands at its end after writing.
    stream.SetPosition(0);
    TReader reader(&stream);
    // NextValue only looks ahead: the kind byte is still there for the check that follows.
    EXPECT_EQ(reader.NextValue(), c.kind);
    c.check(reader);
    // Bytes left over would be taken for the start of the next value in a real layout.
    EXPECT_EQ(reader.Position(), stream.Size()) << "the whole value was read";
  }
}

TEST(ValueKinds, ExtendedIsTheTenByteX87Format) {
  TStringStream stream;
  TWriter writer(&stream);
  writer.WriteFloat(1.0L);
  // Ten bytes after the kind, low byte first. The 64-bit mantissa stores its leading 1 explicitly,
  // hence seven zeros and 0x80; the exponent of 1.0 is the bias 16383, 0x3FFF, stored as FF 3F
  // with the sign bit clear.
  EXPECT_EQ(stream.DataString(), Bytes({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
}

TEST(ValueKinds, WrongKindIsRefused) {
  TStringStream stream(Bytes({vaString, 1, 'x'}));
  TReader reader(&stream);
  EXPECT_THROW(reader.ReadInteger(), EReadError);
}

// Strings read as UTF-8: single-byte text that is no UTF-8 is Latin-1 (a
// sequence cut short by the end of the value too), a lone surrogate of a
// wide string is U+FFFD; no character becomes '?'.
TEST(ValueKinds, EveryStringKindReadsAsUTF8) {
  // In the first case 0x80 cannot start a sequence and becomes U+0080, C2 80, while the final C3
  // lacks its second byte and becomes U+00C3, C3 83. In the wide case the units D83D and DE00 form
  // one pair and give one four-byte character; D83D alone gives EF BF BD. The first expected text
  // is split in two literals because "\x80b" would be read as one hex escape.
  const struct {
    std::string Bytes, Text;
  } cases[] = {
      {Bytes({vaUTF8String, 4, 0, 0, 0, 'a', 0x80, 'b', 0xC3}), "a\xC2\x80" "b\xC3\x83"},
      {Bytes({vaString, 3, 'c', 0xC3, 0xA9}), "c\xC3\xA9"},
      {Bytes({vaString, 2, 'c', 0xE9}), "c\xC3\xA9"},
      {Bytes({vaWString, 3, 0, 0, 0, 0x1F, 0x04, 0x3D, 0xD8, 0x00, 0xDE}), "\xD0\x9F\xF0\x9F\x98\x80"},
      {Bytes({vaWString, 1, 0, 0, 0, 0x3D, 0xD8}), "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    TStringStream stream(c.Bytes);
    TReader reader(&stream);
    EXPECT_EQ(reader.ReadString(), c.Text);
  }
}

// SkipValue passes over a value of each kind whole, nested ones too.
TEST(ValueKinds, SkipValuePassesOverEachKind) {
  TStringStream stream;
  {
    // The block writes twenty values and then 42 as a marker. SkipValue must consume each value
    // exactly, or the marker is not where the reader looks for it.
    TWriter w(&stream);
    w.WriteInteger(5);
    w.WriteInteger(300);
    w.WriteInteger(70000);
    w.WriteInteger(std::int64_t(1) << 40);
    w.WriteFloat(2.5L);
    w.WriteSingle(1.5f);
    w.WriteDouble(0.25);
    w.WriteCurrency(1.5L);
    w.WriteDate(2.0);
    w.WriteString("short");
    w.WriteString(std::string(300, 'l'));
    w.WriteWideString("\xD0\x9F");
    w.WriteUTF8String("\xC3\xA9");
    w.WriteIdent("clRed");
    w.WriteBoolean(true);
    w.WriteIdent("nil");
    // A set has no single writer call here: kind byte, element names, then an empty name as the
    // end.
    w.WriteValue(vaSet);
    w.WriteStr("shLight");
    w.WriteStr("");
    w.WriteValue(vaBinary);
    // Binary data carries a four-byte count before its bytes. The three bytes are arbitrary, so
    // skipping must go by the count and not by their content.
    const std::int32_t three = 3;
    w.Write(&three, 4);
    w.Write("abc", 3);
    // A list inside a list: skipping must match each end to its own beginning and not stop at the
    // first one.
    w.WriteListBegin();
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteValue(vaCollection);
    // An integer may stand before an item's list. Skipping has to allow for it, and for the second
    // item, which has none and is empty. The last list end closes the collection itself.
    w.WriteInteger(2);  // an item's order
    w.WriteListBegin();
    w.WriteStr("Caption");
    w.WriteString("x");
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteInteger(42);
  }
  stream.SetPosition(0);
  TReader reader(&stream);
  // Twenty is the number of top-level values written above, with set, binary, outer list and
  // collection counting once each. Adding a value there means raising it here.
  for (int i = 0; i < 20; ++i) reader.SkipValue();
  EXPECT_EQ(reader.ReadInteger(), 42);
  // A kind byte that stands for nothing gives no length to skip by, so it must raise an error and
  // not be passed over as one byte.
  TStringStream unknown(Bytes({0x40}));
  TReader bad(&unknown);
  EXPECT_THROW(bad.SkipValue(), EReadError);
}

TEST(ValueKinds, PrefixCarriesFlagsAndChildPosition) {
  TStringStream stream;
  TWriter writer(&stream);
  // The flags are bits in the low half of a byte whose high half is F: inherited 1, child position
  // 2, inline 4, together F7. The position follows as an ordinary integer value, here 300 as
  // vaInt16 2C 01, because ffChildPos is set.
  writer.WritePrefix(TFilerFlags{ffInherited, ffChildPos, ffInline}, 300);
  writer.WritePrefix(TFilerFlags{}, 5);  // no flags: nothing written
  EXPECT_EQ(stream.DataString(), Bytes({0xF7, vaInt16, 0x2C, 0x01}));
  stream.SetPosition(0);
  TReader reader(&stream);
  TFilerFlags flags;
  // -1 is a position that is not in the stream, so a reader that left the variable alone would be
  // noticed.
  int position = -1;
  reader.ReadPrefix(flags, position);
  EXPECT_EQ(flags, (TFilerFlags{ffInherited, ffChildPos, ffInline}));
  EXPECT_EQ(position, 300);
}

// The reader reads ahead; skipping, its position and the stream's once it
// goes all count only what it consumed.
TEST(ValueKinds, ReaderSkipsAndLeavesTheStreamWhereItStopped) {
  // 10000 filler bytes, a two-byte integer and one byte more. The filler is long so that one
  // read-ahead does not cover it.
  TStringStream stream(std::string(10000, '\0') + Bytes({vaInt8, 7, vaNull}));
  {
    TReader reader(&stream);
    reader.Skip(3);
    reader.Skip(9997);  // past what was read ahead
    EXPECT_EQ(reader.Position(), 10000);
    EXPECT_EQ(reader.ReadInteger(), 7);
    // One byte is left after the integer, so a skip of two fails. The failed skip must not count:
    // the stream ends up at 10002 and not at 10003.
    EXPECT_THROW(reader.Skip(2), EReadError);
  }
  // The inner block has ended the reader, which puts the stream back from where it had read ahead
  // to where it stopped consuming.
  EXPECT_EQ(stream.Position(), 10002);
}

TEST_F(Streaming, LoadedRunsOnceOnEachComponentAfterTheWholeLayout) {
  Owned<TSampleRoot> source = MakeRoot();
  std::string bytes = WriteLayout(source.get());
  // Whatever building and writing the source logged must not count as part of the read.
  StreamingLog::Get().Clear();
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(bytes, root.get());
  // The root first, then each component as its reading completed.
  EXPECT_THAT(StreamingLog::Get().Loaded, ElementsAre("Root", "First", "Second"));
  for (TComponent* c : {static_cast<TComponent*>(root.get()), root->Components(0), root->Components(1)}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
  }
}

TEST_F(Streaming, ComponentsAreLoadingFromCreationAndReadingWhileRead) {
  // Setting Probe makes the sample log its component state at that moment, which is the only way
  // to see the state in the middle of a read.
  std::string bytes = BuildLayout([](TWriter& w) {
    Child(w, "TSample", "First", [](TWriter& v) {
      v.WriteStr("Probe");
      v.WriteInteger(1);
    });
  });
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(bytes, root.get());
  // Exactly one entry, from the sample the reader created: it was already loading inside its
  // construction, before any property was set.
  EXPECT_EQ(StreamingLog::Get().CreatedLoading, std::vector<bool>{true});
  ASSERT_EQ(StreamingLog::Get().ProbeStates.size(), 1u);
  EXPECT_TRUE(StreamingLog::Get().ProbeStates[0].Contains(csLoading));
  EXPECT_TRUE(StreamingLog::Get().ProbeStates[0].Contains(csReading));
}

TEST_F(Streaming, ChildClassesAreFoundThroughTheRootsFields) {
  // With the registration gone, the class can be found only through the fields. The child is
  // called Other, which no field is named, so it is the field's class that counts and not its
  // name.
  UnRegisterClass(TSample::StaticClass());
  std::string bytes = BuildLayout([](TWriter& w) { Child(w, "TSample", "Other"); });
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(bytes, root.get());  // TSampleRoot's fields are of class TSample
  ASSERT_EQ(root->ComponentCount(), 1);
  EXPECT_TRUE(Is<TSample>(root->Components(0)));
}

TEST_F(Streaming, WriterAsksTheRootForItsChildren) {
  Owned<TSampleRoot> root = MakeRoot();
  WriteLayout(root.get());
  // One entry means the root was asked once in the whole write, and that building it with MakeRoot
  // asked nothing.
  EXPECT_THAT(StreamingLog::Get().ChildrenAsked, ElementsAre("Root@Root"));
}

TEST_F(Streaming, PublishedFieldsFollowNamesAndOwnership) {
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  auto* sample = Construct<TSample>(root.get());
  sample->SetName("First");
  EXPECT_EQ(root->First, sample);
  // Renaming must release the old field before taking the new one, or First would go on pointing
  // at a component with another name.
  sample->SetName("Second");
  EXPECT_EQ(root->First, nullptr);
  EXPECT_EQ(root->Second, sample);
  // Freeing the component clears the field too, so no published field is left dangling.
  sample->Free();
  EXPECT_EQ(root->Second, nullptr);
  // A component of another class cannot take a field's name.
  auto* other = Construct<TSampleRoot>(root.get());
  // The field is typed as a TSample pointer, so binding a TSampleRoot to it would give a pointer
  // of the wrong type. The name is refused and the field stays null.
  EXPECT_THROW(other->SetName("First"), EComponentError);
  EXPECT_EQ(root->First, nullptr);
}

// ---------------------------------------------------------------------------
// Inherited layouts: the descendant's layout holds only what differs, a new
// component before the inherited ones carries its position.

class InheritedLayouts : public Streaming {
 protected:
  // Builds an ancestor with children A and B and a descendant with C, A and B, where only A's
  // Count and the root's Level are changed. Both are written, the descendant against the ancestor,
  // and registered as resources named after their classes in upper case, where
  // InitInheritedComponent finds them.
  void SetUp() override {
    Streaming::SetUp();
    Owned<TSampleRoot1> ancestor(Construct<TSampleRoot1>(nullptr));
    ancestor->SetName("Ancestor");
    for (const char* name : {"A", "B"}) Construct<TSample>(ancestor.get())->SetName(name);
    ancestorLayout = WriteLayout(ancestor.get());

    Owned<TSampleRoot2> descendant(Construct<TSampleRoot2>(nullptr));
    descendant->SetName("Descendant");
    for (const char* name : {"C", "A", "B"}) Construct<TSample>(descendant.get())->SetName(name);
    static_cast<TSample*>(descendant->FindComponent("A"))->Count = 4;
    descendant->Level = 2;
    StreamingLog::Get().Clear();
    // Passing the ancestor is what makes this a layout of differences: inherited children are
    // matched to the ancestor's by name, and equal ones are dropped.
    descendantLayout = WriteLayout(descendant.get(), ancestor.get());
    // An entry holds a pointer into the string's buffer, not a copy. The strings are therefore
    // members, and must not be changed while the resources are registered.
    resources[0] = {TResourceType::RCData, "TSAMPLEROOT1", 0,
                    reinterpret_cast<const unsigned char*>(ancestorLayout.data()), ancestorLayout.size()};
    resources[1] = {TResourceType::RCData, "TSAMPLEROOT2", 0,
                    reinterpret_cast<const unsigned char*>(descendantLayout.data()), descendantLayout.size()};
    RegisterModuleResources(FindClassHInstance(TSampleRoot2::StaticClass()), resources);
    StreamingLog::Get().Clear();
  }
  // Runs before the members are destroyed, so the registration never outlives the strings and the
  // array it points to.
  void TearDown() override { UnregisterModuleResources(FindClassHInstance(TSampleRoot2::StaticClass())); }

  std::string ancestorLayout, descendantLayout;
  TResourceEntry resources[2];
};

TEST_F(InheritedLayouts, DescendantLayoutHoldsOnlyTheDifferences) {
  // B is unchanged and left out; C comes before A and carries its position.
  EXPECT_EQ(descendantLayout.find(Short("B")), std::string::npos);
  // F2 is the prefix with ffChildPos alone, followed by position 0 as vaInt8. C is new, so it is
  // not marked as inherited.
  EXPECT_NE(descendantLayout.find(Bytes({0xF2, vaInt8, 0}) + Short("TSample") + Short("C")), std::string::npos);
  // F1 marks A as inherited. It has no position, since the inherited children keep their order
  // among themselves.
  EXPECT_NE(descendantLayout.find(Bytes({0xF1}) + Short("TSample") + Short("A")), std::string::npos);
}

TEST_F(InheritedLayouts, InitInheritedComponentReadsBaseMostFirst) {
  Owned<TSampleRoot2> root(Construct<TSampleRoot2>(nullptr));
  // The given class is the limit and is itself left out: the layout of TSampleRoot1 is read first
  // and creates A and B, then that of TSampleRoot2 changes A and adds C. In the other order A
  // would have nothing to change.
  ASSERT_TRUE(InitInheritedComponent(root.get(), TSampleRoot::StaticClass()));
  EXPECT_EQ(root->Name(), "Descendant");
  EXPECT_EQ(root->Level, 2);
  ASSERT_EQ(root->ComponentCount(), 3);
  EXPECT_EQ(root->Components(0)->Name(), "C");  // moved there by SetChildOrder
  EXPECT_EQ(root->Components(1)->Name(), "A");
  EXPECT_EQ(root->Components(2)->Name(), "B");
  EXPECT_EQ(static_cast<TSample*>(root->Components(1))->Count, 4);
  // Only C carried a position, so the order was set once. Loaded below goes by creation, A, B, C,
  // and not by the final order of the children.
  EXPECT_THAT(StreamingLog::Get().ChildOrder, ElementsAre(std::pair<std::string, int>("C", 0)));
  // Loaded once on each, after both layouts (the root has its final name by then).
  EXPECT_THAT(StreamingLog::Get().Loaded, ElementsAre("Descendant", "A", "B", "C"));
}

TEST_F(InheritedLayouts, RootAncestorLimitsTheLayoutsRead) {
  // Only TSampleRoot2's layout: its inherited components have no ancestor.
  Owned<TSampleRoot2> root(Construct<TSampleRoot2>(nullptr));
  try {
    // Stopping at TSampleRoot1 leaves out the layout that creates A, so the entry marked as
    // inherited finds no component of that name.
    InitInheritedComponent(root.get(), TSampleRoot1::StaticClass());
    FAIL() << "read a descendant layout without its ancestor";
  } catch (const EReadError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("'A'"));
  }
  // C was created before the failure at A and must be freed again.
  EXPECT_EQ(root->ComponentCount(), 0);

  Owned<TSampleRoot> plain(Construct<TSampleRoot>(nullptr));
  // No resource is registered under the name of TSampleRoot, so nothing is read and the call
  // answers false, without raising an error.
  EXPECT_FALSE(InitInheritedComponent(plain.get(), TComponent::StaticClass()));
  EXPECT_TRUE(StreamingLog::Get().Loaded.empty());
}

// A component that reads its own layout while the layout holding it is read.
TEST_F(Streaming, NestedLayoutsShareOneLoadingPass) {
  // The outer layout names this class, and no field of the root has it, so it must be registered
  // while the layout is read.
  RegisterClass(TSampleBox1::StaticClass());
  Owned<TComponent> designed(CreateComponent(TSampleBox::StaticClass(), nullptr));
  designed->SetName("SampleBox1");
  Construct<TSample>(designed.get())->SetName("Inner");
  const std::string boxLayout = WriteLayout(designed.get());
  // The entry points into boxLayout, so both must live until the resources are unregistered below.
  const TResourceEntry entries[] = {{TResourceType::RCData, "TSAMPLEBOX1", 0,
                                     reinterpret_cast<const unsigned char*>(boxLayout.data()), boxLayout.size()}};
  HMODULE module = FindClassHInstance(TSampleBox1::StaticClass());
  RegisterModuleResources(module, entries);
  std::string formLayout = BuildLayout([](TWriter& w) {
    Child(w, "TSampleBox1", "Box");
    Child(w, "TSample", "First");
  });
  StreamingLog::Get().Clear();

  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(formLayout, root.get());
  // Done before the first ASSERT, since a failing ASSERT returns at once and would leave the
  // entries registered with a pointer to a dead string.
  UnregisterModuleResources(module);

  ASSERT_EQ(root->ComponentCount(), 2);
  TComponent* box = root->Components(0);
  // The box's own layout calls it SampleBox1; the outer layout's name is applied later and wins.
  EXPECT_EQ(box->Name(), "Box");  // the outer layout names it
  ASSERT_EQ(box->ComponentCount(), 1);
  EXPECT_EQ(box->Components(0)->Name(), "Inner");
  // Every component loaded once, after the outermost layout was read.
  EXPECT_THAT(StreamingLog::Get().Loaded, ElementsAre("Root", "Box", "Inner", "First"));
  UnRegisterClass(TSampleBox1::StaticClass());
}

// ---------------------------------------------------------------------------
// Bad input

std::function<void(TWriter&)> Prop(std::string name, std::function<void(TWriter&)> value) {
  // Name and value writer are captured by copy, because the result is called after the arguments
  // are gone.
  return [=](TWriter& w) {
    w.WriteStr(name);
    value(w);
  };
}

// Instances of one class that list their properties differently: fewer,
// in another order, in another letter case, or one the class defines.
TEST_F(Streaming, EachInstanceGetsItsOwnListWhateverTheOthersListed) {
  auto integer = [](std::int64_t v) { return [=](TWriter& w) { w.WriteInteger(v); }; };
  auto text = [](const char* s) { return [=](TWriter& w) { w.WriteString(s); }; };
  auto props = [](std::initializer_list<std::function<void(TWriter&)>> list) {
    // The list is copied into a vector because the array behind an initializer_list does not live
    // on with the closure.
    return [list = std::vector(list)](TWriter& w) {
      for (const auto& p : list) p(w);
    };
  };
  // One layout holds all five, so whatever the reader remembers of one instance's property order
  // is applied to the next. B skips the first property, C reverses the order, D uses other letter
  // case, and E puts the defined property Left between two published ones.
  TStringStream stream(BuildLayout([&](TWriter& w) {
    Child(w, "TSample", "A", props({Prop("Count", integer(1)), Prop("Limit", integer(2)), Prop("Caption", text("a"))}));
    Child(w, "TSample", "B", props({Prop("Limit", integer(3)), Prop("Caption", text("b"))}));
    Child(w, "TSample", "C", props({Prop("Caption", text("c")), Prop("Count", integer(4))}));
    Child(w, "TSample", "D", props({Prop("count", integer(5)), Prop("LIMIT", integer(6))}));
    Child(w, "TSample", "E", props({Prop("Count", integer(7)), Prop("Left", integer(8)), Prop("Limit", integer(9))}));
  }));
  Owned<TComponent> root(stream.ReadComponent(nullptr));
  struct Expected {
    const char* name;
    std::int32_t count, limit;
    const char* caption;
  };
  // Properties an instance did not list must show the constructor's values and not those of the
  // instance before: Count 0, Limit 10 and an empty Caption.
  for (const Expected& e : {Expected{"A", 1, 2, "a"}, Expected{"B", 0, 3, "b"}, Expected{"C", 4, 10, "c"},
                            Expected{"D", 5, 6, ""}, Expected{"E", 7, 9, ""}}) {
    SCOPED_TRACE(e.name);
    auto* sample = DynCast<TSample>(root->FindComponent(e.name));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Count, e.count);
    EXPECT_EQ(sample->Limit, e.limit);
    EXPECT_EQ(sample->Caption, e.caption);
  }
  // Left is kept in the low 16 bits of the design info.
  EXPECT_EQ(DynCast<TSample>(root->FindComponent("E"))->DesignInfo() & 0xFFFF, 8);
}

TEST_F(Streaming, BadLayoutsAreRefusedCleanly) {
  // TLook is registered so that the case "not a component" gets past the class lookup and fails
  // because of what the class is.
  RegisterClass(TLook::StaticClass());
  auto ident = [](const char* s) { return [=](TWriter& w) { w.WriteIdent(s); }; };
  auto integer = [](std::int64_t v) { return [=](TWriter& w) { w.WriteInteger(v); }; };
  // `children` writes the faulty part, `mentions` must occur in the message, so that a user can
  // find the spot, and `classNotFound` marks the case that expects EClassNotFound in place of a
  // read or method error.
  struct Case {
    const char* name;
    std::function<void(TWriter&)> children;
    const char* mentions;
    bool classNotFound = false;
  };
  // The values are chosen to fail for one reason each. 256 is the first integer too big for the
  // byte-sized Small, and 1e300 is a valid extended value far above the largest single, about
  // 3.4e38. Root and Resize do exist, so those two cases reach the type check and do not stop at
  // the lookup. The reader must not bind them by name alone.
  const Case cases[] = {
      {"unknown class", [](TWriter& w) { Child(w, "TNoSuchThing", "X"); }, "TNoSuchThing", true},
      {"not a component", [](TWriter& w) { Child(w, "TLook", "X"); }, "TLook"},
      {"unknown property", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Nothing", integer(1))); }, "Nothing"},
      {"unknown nested property", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Look.Colour", integer(1))); },
       "Colour"},
      {"unknown enumeration value", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Shade", ident("shNone"))); },
       "Shade"},
      {"unknown set element",
       [&](TWriter& w) {
         Child(w, "TSample", "X", Prop("Shades", [](TWriter& v) {
                 v.WriteValue(vaSet);
                 v.WriteStr("shPale");
                 v.WriteStr("");
               }));
       },
       "Shades"},
      {"unknown integer identifier", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Paint", ident("pnBlue"))); },
       "Paint"},
      {"value out of the type's range", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Small", integer(256))); },
       "Small"},
      {"float too big for a single",
       [&](TWriter& w) { Child(w, "TSample", "X", Prop("Scale", [](TWriter& v) { v.WriteFloat(1e300L); })); },
       "Scale"},
      {"wrong value kind", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Count", ident("many"))); }, "Count"},
      {"unknown reference", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Buddy", ident("Nobody"))); }, "Nobody"},
      {"reference of the wrong class", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Buddy", ident("Root"))); },
       "Buddy"},
      {"nil for a sub-object", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Look", ident("nil"))); }, "Look"},
      {"unknown method", [&](TWriter& w) { Child(w, "TSample", "X", Prop("OnPing", ident("Pong"))); }, "Pong"},
      {"method of another event type", [&](TWriter& w) { Child(w, "TSample", "X", Prop("OnPing", ident("Resize"))); },
       "Resize"},
      {"duplicate name",
       [](TWriter& w) {
         Child(w, "TSample", "Twin");
         Child(w, "TSample", "Twin");
       },
       "Twin"},
      {"name that is no identifier", [](TWriter& w) { Child(w, "TSample", "1st"); }, "1st"},
      {"binary property without binary data", [&](TWriter& w) { Child(w, "TSample", "X", Prop("Blob", integer(1))); },
       "Blob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = BuildLayout([&](TWriter& w) {
      Child(w, "TSample", "Earlier");  // read before the fault, freed after it
      c.children(w);
    });
    // The root exists before the read and must survive the failure; only what the read created is
    // freed.
    Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
    try {
      ReadLayout(bytes, root.get());
      ADD_FAILURE() << "accepted";
    } catch (const EFilerError& e) {
      EXPECT_THAT(e.Message(), HasSubstr(c.mentions));
      EXPECT_EQ(Is<EClassNotFound>(&e), c.classNotFound) << e.ClassName();
      if (!c.classNotFound) {
        EXPECT_TRUE(Is<EReadError>(&e) || Is<EMethodNotFound>(&e)) << e.ClassName();
      }
    }
    // After a failure the caller's root is as empty as before: no children, no field pointing at a
    // freed one, and no loading or reading flag left that would disturb later use.
    EXPECT_EQ(root->ComponentCount(), 0);
    EXPECT_EQ(root->First, nullptr);
    EXPECT_FALSE(root->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root->ComponentState().Contains(csReading));
  }
  UnRegisterClass(TLook::StaticClass());
}

TEST_F(Streaming, TruncatedLayoutIsRefusedAtEveryLength) {
  Owned<TSampleRoot> source = MakeRoot();
  std::string bytes = WriteLayout(source.get());
  // n stops one short of the full size, so even a layout that lacks nothing but its last list end
  // is refused.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
    EXPECT_THROW(ReadLayout(bytes.substr(0, n), root.get()), EReadError) << "length " << n;
    EXPECT_EQ(root->ComponentCount(), 0) << "length " << n;
  }
}

// A stream with room for so many bytes and no more.
class TShortStream : public TStringStream {
 public:
  explicit TShortStream(std::int64_t room) : room_(room) {}
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    // Takes as much as still fits and returns that number, as a full disk would: with room for 5,
    // position 3 and 4 bytes to write, 2 are written. The lower bound 0 covers a position past the
    // room. `count` must not be negative, because clamp needs its bounds in order.
    return TStringStream::Write(buffer, std::clamp<std::int64_t>(room_ - Position(), 0, count));
  }

 private:
  std::int64_t room_;
};

TEST_F(Streaming, WriteCutShortLeavesNoComponentWriting) {
  Owned<TSampleRoot> root = MakeRoot();
  const std::string bytes = WriteLayout(root.get());
  // Each length below the full one is tried, so the write breaks off once at every byte, within
  // the root as well as within a child.
  for (std::size_t room = 0; room < bytes.size(); ++room) {
    TShortStream stream{std::int64_t(room)};
    EXPECT_THROW(stream.WriteComponent(root.get()), EWriteError) << "room " << room;
    // The flag is set on the components for the time of writing, so an error has to take it back
    // from the root and from children already reached.
    EXPECT_FALSE(root->ComponentState().Contains(csWriting)) << "room " << room;
    for (int i = 0; i < root->ComponentCount(); ++i)
      EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csWriting)) << "room " << room;
  }
  // The same bytes after all the failed attempts show that none of them changed the components.
  EXPECT_EQ(WriteLayout(root.get()), bytes);
}

TEST_F(Streaming, CorruptBytesNeverCrashOrLeak) {
  Owned<TSampleRoot> source = MakeRoot();
  const std::string bytes = WriteLayout(source.get());
  // Each byte is replaced in turn by 0, which can end a list or empty a name, and by the large
  // values 7F and FF, which can turn a length or kind into nonsense.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    for (char replacement : {'\x00', '\x7F', '\xFF'}) {
      std::string corrupt = bytes;
      corrupt[i] = replacement;
      Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
      try {
        // Success is allowed: a changed character in a caption is still a well-formed layout. If
        // the read fails, it must be with the library's own Exception, as another type would
        // escape the handler and fail the test.
        ReadLayout(corrupt, root.get());
      } catch (const Exception&) {
        EXPECT_EQ(root->ComponentCount(), 0) << "byte " << i;
      }
    }
}

// The root and 199 levels below it are read; far deeper nesting is refused.
TEST_F(Streaming, NestingIsReadTo200LevelsAndRefusedFarBeyond) {
  auto nested = [](int depth) {
    return BuildLayout([depth](TWriter& w) {
      // Starts at 1 because the root counts as the first level. Each sample is opened with an
      // empty property list and its list of children left open, so the next one lands inside it;
      // the second loop closes them all.
      for (int i = 1; i < depth; ++i) {
        w.WriteStr("TSample");
        w.WriteStr("S" + std::to_string(i));
        w.WriteListEnd();
      }
      for (int i = 1; i < depth; ++i) w.WriteListEnd();
    });
  };
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(nested(200), root.get());
  // All 199 are owned by the root, however deep they were nested.
  EXPECT_EQ(root->ComponentCount(), 199);
  Owned<TSampleRoot> refused(Construct<TSampleRoot>(nullptr));
  try {
    // 1000 is far above the limit, so the test does not depend on its exact value. Each level
    // takes a step of recursion, and the error has to come before the stack runs out.
    ReadLayout(nested(1000), refused.get());
    ADD_FAILURE() << "1000 levels were read";
  } catch (const EReadError& e) {
    EXPECT_TRUE(e.Message().starts_with("Stored layout nested deeper than ")) << e.Message();
  }
  EXPECT_EQ(refused->ComponentCount(), 0);
}

TEST_F(Streaming, LengthBeyondTheStreamIsRefusedWithoutAllocating) {
  std::string bytes = BuildLayout([](TWriter& w) {
    Child(w, "TSample", "X", [](TWriter& v) {
      v.WriteStr("Caption");
      v.WriteValue(vaLString);
      // 2147483632, a positive 32-bit number, so a check for negative lengths would let it pass.
      // It has to be compared with the few bytes left in the stream.
      std::int32_t huge = 0x7FFFFFF0;
      v.Write(&huge, 4);
    });
  });
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  EXPECT_THROW(ReadLayout(bytes, root.get()), EReadError);
}

TEST_F(Streaming, CreatedRootIsFreedWhenReadingFails) {
  std::string bytes = BuildLayout([](TWriter& w) { Child(w, "TNoSuchThing", "X"); });
  TStringStream stream(bytes);
  // The root had been created when the child's class could not be found. The caller gets an
  // exception and no pointer, so freeing it is up to ReadComponent.
  EXPECT_THROW(stream.ReadComponent(nullptr), EClassNotFound);  // ASan reports the root if it leaks
}

TEST_F(Streaming, WrongSignatureIsRefused) {
  // Everything after the signature is a correct empty root, so nothing else can cause the error.
  TStringStream stream("TPF1" + Short("TSampleRoot") + Short("Root") + Bytes({0, 0}));
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  EXPECT_THROW(stream.ReadComponent(root.get()), EReadError);
}

// ---------------------------------------------------------------------------
// The reader's hooks, through which an IDE reads layouts written elsewhere

// With an error hook that ignores, each property that cannot be read is
// passed over whole and the rest of the layout reads on.
TEST_F(Streaming, TheErrorHookPassesOverWhatCannotBeRead) {
  // Nine lines cannot be read, and among them are values that need care to skip: a collection with
  // an item, a set, binary data and a list with a wide string. Count stands after eight of them,
  // so it gets its 5 only if each was skipped to its exact end.
  const std::string text =
      "object Root: TSampleRoot\n"
      "  object X: TSample\n"
      "    Nothing = <\n      item\n        Caption = 'x'\n      end>\n"
      "    Look.Colour = 1\n"
      "    Shade = shNone\n"
      "    Shades = [shPale]\n"
      "    Paint = pnBlue\n"
      "    Small = 256\n"
      "    Unknown.Data = {0A0B}\n"
      "    Many = (\n      'a'\n      #1055)\n"
      "    Count = 5\n"
      "    Buddy = Nobody\n"
      "  end\n"
      "end\n";
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  TStringStream stream(ObjectTextToBinary(text));
  TReader reader(&stream);
  std::vector<std::string> messages;
  reader.OnError = [&](TReader&, const std::string& message, bool& handled) {
    messages.push_back(message);
    // Setting `handled` tells the reader to drop the property and go on.
    handled = true;
  };
  reader.ReadRootComponent(root.get());
  ASSERT_EQ(root->ComponentCount(), 1);
  auto* x = static_cast<TSample*>(root->Components(0));
  EXPECT_EQ(x->Count, 5);
  EXPECT_EQ(x->Buddy, nullptr);
  // Eight errors while reading properties and one for Buddy, whose name is looked up once the
  // components are there. That is why it comes last.
  EXPECT_EQ(messages.size(), 9u);
  EXPECT_EQ(messages.front(), "Error reading X.Nothing: Property Nothing does not exist");
  EXPECT_EQ(messages.back(), "Error reading X.Buddy: Invalid reference Nobody");

  // A hook that declines leaves the read as strict as without one.
  Owned<TSampleRoot> strict(Construct<TSampleRoot>(nullptr));
  TStringStream again(ObjectTextToBinary(text));
  TReader declining(&again);
  // Leaves `handled` as it was passed in, which counts as not handled.
  declining.OnError = [](TReader&, const std::string&, bool&) {};
  EXPECT_THROW(declining.ReadRootComponent(strict.get()), EReadError);
  EXPECT_EQ(strict->ComponentCount(), 0);
}

// A class nothing registers: the hook names one to stand in, and may create
// it itself; the names read are there while it runs. The stand-in is asked
// for each time, not kept for the name.
TEST_F(Streaming, ClassHooksStandInForAClassNothingRegisters) {
  // Y and Z share an unknown class and differ in who creates them, the reader or the hook. W is
  // marked as inherited although the root has no such child.
  const std::string text =
      "object Root: TSampleRoot\n"
      "  object Y: TNoSuchThing\n    Count = 3\n  end\n"
      "  object Z: TNoSuchThing\n    Count = 4\n  end\n"
      "  inherited W: TSample\n    Count = 6\n  end\n"
      "end\n";
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  TStringStream stream(ObjectTextToBinary(text));
  TReader reader(&stream);
  std::vector<std::string> asked;
  reader.OnFindComponentClass = [&](TReader& r, const std::string& className, TComponentClass& cls) {
    asked.push_back(className + " " + r.ClassNameRead() + " " + r.ComponentNameRead());
    cls = TSample::StaticClass();
  };
  reader.OnCreateComponent = [&](TReader& r, TComponentClass cls, TComponent*& component) {
    // Returning without setting `component` leaves the creation to the reader, as happens for Y.
    if (r.ComponentNameRead() != "Z") return;
    // The hook must create the component under the reader's owner, or it would not belong to the
    // root. Tag 77 shows later that the reader used this very object.
    component = CreateComponent(cls, r.Owner());
    component->SetTag(77);
  };
  reader.OnAncestorNotFound = [&](TReader& r, const std::string& name, TComponentClass cls, TComponent*& component) {
    component = CreateComponent(cls, r.Owner());
    // The component stands in for an ancestor that should already be there under its name, so the
    // hook names it itself.
    component->SetName(name);
  };
  reader.ReadRootComponent(root.get());
  // Two questions for the same class name show that the first answer was not kept. W is missing
  // here because TSample is a registered class.
  EXPECT_EQ(asked, (std::vector<std::string>{"TNoSuchThing TNoSuchThing Y", "TNoSuchThing TNoSuchThing Z"}));
  ASSERT_EQ(root->ComponentCount(), 3);
  const auto* y = static_cast<TSample*>(root->FindComponent("Y"));
  const auto* z = static_cast<TSample*>(root->FindComponent("Z"));
  const auto* w = static_cast<TSample*>(root->FindComponent("W"));
  // Ends the test if a lookup returned null, before the pointers are used below.
  ASSERT_TRUE(y && z && w);
  EXPECT_EQ(y->Count, 3);
  EXPECT_EQ(z->Count, 4);
  EXPECT_EQ(z->Tag(), 77);
  EXPECT_EQ(w->Count, 6);
}

}  // namespace
