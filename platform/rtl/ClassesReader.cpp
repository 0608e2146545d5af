// Classes: the binary form's reader, and reading stored layouts at construction.
#include "Classes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "ClassesInternal.h"
#include "RTLConsts.h"

using namespace classes_internal;

// ---------------------------------------------------------------------------
// TFiler, TReader

DEFINE_PLAIN_CLASS(TFiler, "Classes")
DEFINE_PLAIN_CLASS(TReader, "Classes")

namespace {

// The components read by the outermost read running on this thread: nested
// reads (a component whose constructor reads its own layout while a layout
// is being read) add to it, so Loaded runs once on each, at the end.
thread_local std::vector<TComponent*>* globalLoaded = nullptr;

// Loaded runs on each component long after it was read: in a read of many
// thousand components their memory is far from the caches by then. Each is
// asked for (the part a control's Loaded reads) two components ahead.
constexpr std::size_t LoadedAhead = 2;
constexpr std::size_t PrefetchedBytes = 768;

// Walks the object in steps of 64 bytes, 12 requests for 768 bytes. A prefetch is only a hint and
// does not fault, so an object smaller than that does no harm.
void Prefetch(const TComponent* component) {
  const auto* at = reinterpret_cast<const char*>(component);
  for (std::size_t offset = 0; offset < PrefetchedBytes; offset += 64) __builtin_prefetch(at + offset);
}

class LoadingSession {
 public:
  // The first session on the thread lends its list to all those opened while it lasts; they find
  // the pointer set and leave it as it is.
  LoadingSession() : outer_(globalLoaded == nullptr) {
    if (outer_) globalLoaded = &list_;
  }
  ~LoadingSession() {
    if (outer_) globalLoaded = nullptr;
  }
  LoadingSession(const LoadingSession&) = delete;
  LoadingSession& operator=(const LoadingSession&) = delete;
  std::vector<TComponent*>& List() { return *globalLoaded; }
  // Runs Loaded on each component once; only the outermost session does.
  void Notify() {
    if (!outer_) return;
    // The list is taken over and the pointer cleared before the first Loaded call, so that a
    // layout read from within a Loaded method starts a session of its own instead of adding to the
    // list being walked. List() must not be called on the outermost session after this.
    std::vector<TComponent*> list;
    list.swap(list_);
    globalLoaded = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i + LoadedAhead < list.size()) Prefetch(list[i + LoadedAhead]);
      list[i]->Loaded();
    }
  }

 private:
  bool outer_;
  std::vector<TComponent*> list_;
};

// Writes one code point in one to four bytes. 0xE9 takes two: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29
// gives 0xA9.
void AppendUTF8(std::string& s, std::uint32_t p) {
  if (p < 0x80) {
    s += char(p);
  } else if (p < 0x800) {
    s += char(0xC0 | (p >> 6));
    s += char(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    s += char(0xE0 | (p >> 12));
    s += char(0x80 | ((p >> 6) & 0x3F));
    s += char(0x80 | (p & 0x3F));
  } else {
    s += char(0xF0 | (p >> 18));
    s += char(0x80 | ((p >> 12) & 0x3F));
    s += char(0x80 | ((p >> 6) & 0x3F));
    s += char(0x80 | (p & 0x3F));
  }
}

// Whether the bytes are well-formed UTF-8 (overlong forms and surrogates
// are not).
bool IsUTF8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = std::uint8_t(s[i]);
    // The number of bytes that must follow the lead byte; 4 marks a byte that cannot lead. C0 and
    // C1 are left out because they could only start overlong forms.
    const std::size_t extra = b < 0x80                  ? 0
                              : b >= 0xC2 && b <= 0xDF  ? 1
                              : (b & 0xF0) == 0xE0      ? 2
                              : b >= 0xF0 && b <= 0xF4  ? 3
                                                        : 4;
    if (extra == 4 || i + extra >= s.size()) return false;
    std::uint32_t p = extra == 0 ? b : b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = std::uint8_t(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      p = (p << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
    // Least holds the smallest value that needs each length, which catches overlong forms: E0 80
    // 80 decodes to 0, below 0x800, and is refused.
    if (p < Least[extra] || p > 0x10FFFF || (p >= 0xD800 && p < 0xE000)) return false;
    i += extra + 1;
  }
  return true;
}

// Single-byte text is UTF-8 when it reads as such (the other toolkit's
// files), else Latin-1 (the older editions' files).
std::string TextOfBytes(std::string bytes) {
  if (IsUTF8(bytes)) return bytes;
  std::string s;
  s.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUTF8(s, std::uint8_t(c));
  return s;
}

// UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
std::string TextOfUnits(const std::vector<std::uint16_t>& units) {
  std::string s;
  s.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t u = units[i];
    // A high unit followed by a low one makes a single code point and uses up both: D83D DE00
    // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (u >= 0xD800 && u < 0xE000)
      u = 0xFFFD;
    AppendUTF8(s, u);
  }
  return s;
}

// A layout may only make components of classes that can be instantiated.
TClass CheckCreatable(TClass cls) {
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->Factory)
    throw EReadError(Format("Class %s cannot be created from a stored layout", {cls->Name}));
  return cls;
}

// Loaded runs once on each component, however often a read went into it.
// Entries before `from` are known not to be `c`.
void AddToLoaded(std::vector<TComponent*>* loaded, TComponent* c, std::size_t from = 0) {
  if (loaded && std::find(loaded->begin() + std::ptrdiff_t(from), loaded->end(), c) == loaded->end())
    loaded->push_back(c);
}

}  // namespace

class TReader::NestingGuard {
 public:
  explicit NestingGuard(TReader& reader) : reader_(reader) {
    // A constructor that throws gets no destructor call, so the level is taken back by hand before
    // the exception leaves. Level 256 still passes; level 257 is refused.
    if (++reader_.nesting_ > MaxLayoutNesting) {
      --reader_.nesting_;
      throw EReadError(Format("Stored layout nested deeper than %d levels", {MaxLayoutNesting}));
    }
  }
  ~NestingGuard() { --reader_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  TReader& reader_;
};

// A stream that was read can seek back over what it handed out.
TReader::~TReader() {
  if (bufferPos_ == bufferEnd_) return;
  // An exception must not leave a destructor, so a stream that cannot seek simply stays where it
  // is.
  try {
    stream_->Seek(-std::int64_t(bufferEnd_ - bufferPos_), soCurrent);
  } catch (...) {
  }
}

// Uses up the buffer first and seeks over the rest: with 10 unread bytes, Skip(25) drops those 10
// and moves the stream by 15. The check against Remaining() matters because a seek past the end
// need not fail by itself.
void TReader::Skip(std::int64_t count) {
  if (count < 0 || count > Remaining()) RaiseRes<EReadError>(SReadError);
  const std::size_t buffered = std::min(std::size_t(count), bufferEnd_ - bufferPos_);
  bufferPos_ += buffered;
  if (std::int64_t(buffered) < count) {
    stream_->Seek(count - std::int64_t(buffered), soCurrent);
    bufferPos_ = bufferEnd_ = 0;  // what the buffer holds lies behind the stream now
  }
}

// The stream runs ahead of the reader by the bytes buffered but not yet handed out, so these are
// subtracted.
std::int64_t TReader::Position() { return stream_->Position() - std::int64_t(bufferEnd_ - bufferPos_); }

std::int64_t TReader::Remaining() { return stream_->Size() - Position(); }

// Call only with the buffer used up, since whatever it holds is overwritten. A short read is fine;
// no bytes at all means the stream has ended.
void TReader::FillBuffer() {
  bufferPos_ = 0;
  bufferEnd_ = std::size_t(std::max<std::int64_t>(stream_->Read(buffer_.data(), BufferSize), 0));
  if (bufferEnd_ == 0) RaiseRes<EReadError>(SReadError);
}

void TReader::ReadAcross(void* buffer, std::int64_t count) {
  if (count < 0) RaiseRes<EReadError>(SReadError);
  auto* out = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    if (bufferPos_ == bufferEnd_) {
      // Once the buffer is empty, a request at least as large as the buffer goes straight to its
      // destination, which saves a copy.
      if (count >= std::int64_t(BufferSize)) {
        stream_->ReadBuffer(out, count);
        bufferPos_ = bufferEnd_ = 0;  // what the buffer holds lies behind the stream now
        return;
      }
      FillBuffer();
    }
    const std::size_t n = std::min(std::size_t(count), bufferEnd_ - bufferPos_);
    std::memcpy(out, buffer_.data() + bufferPos_, n);
    bufferPos_ += n;
    out += n;
    count -= std::int64_t(n);
  }
}

void TReader::PropValueError() const { RaiseRes<EReadError>(SInvalidPropertyValue); }

void TReader::PropertyError(const std::string& name) const { RaiseRes<EReadError>(SUnknownProperty, {name}); }

// Without a handler, or when the handler leaves handled unset, the answer is no and the caller
// raises its error.
bool TReader::Ignored(const std::string& message) {
  bool handled = false;
  if (OnError) OnError(*this, message, handled);
  return handled;
}

void TReader::SeekValue(std::int64_t position) {
  // The stream stands just behind the buffer's bytes, so the buffer covers the bufferEnd_ bytes
  // before that point. Going back within them only moves bufferPos_. This holds because each place
  // that moves the stream on its own also empties the buffer.
  const std::int64_t bufferStart = stream_->Position() - std::int64_t(bufferEnd_);
  if (position >= bufferStart && position <= bufferStart + std::int64_t(bufferEnd_)) {
    bufferPos_ = std::size_t(position - bufferStart);
    return;
  }
  stream_->Seek(position, soBeginning);
  bufferPos_ = bufferEnd_ = 0;
}

// Passes over one value of any kind without an instance to put it in. The sizes must match what
// the Read methods take for each tag, or the reader would go on in the middle of a value.
void TReader::SkipValue() {
  NestingGuard nesting(*this);
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      while (!EndOfList()) SkipValue();
      return ReadListEnd();
    case vaInt8:
      return Skip(1);
    case vaInt16:
      return Skip(2);
    case vaInt32:
    case vaSingle:
      return Skip(4);
    case vaExtended:
      return Skip(ExtendedSize);
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      return Skip(8);
    case vaString:
    case vaIdent:
      // ReadValue serves here to fetch the length byte; the cast keeps lengths from 128 to 255
      // from turning negative.
      return Skip(std::uint8_t(ReadValue()));
    case vaLString:
    case vaBinary:
    case vaUTF8String:
      return Skip(ReadLength());
    case vaWString:
      // The length counts UTF-16 units of two bytes each.
      return Skip(std::int64_t(ReadLength()) * 2);
    case vaSet:
      // A set is a run of names closed by an empty one.
      while (!ReadStr().empty()) {
      }
      return;
    case vaCollection:
      while (!EndOfList()) {
        const TValueType v = NextValue();
        if (v == vaInt8 || v == vaInt16 || v == vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      return ReadListEnd();
    default:
      PropValueError();
  }
}



void TReader::CheckValue(TValueType expected) {
  if (ReadValue() != expected) PropValueError();
}

void TReader::ReadSignature() {
  char signature[4];
  Read(signature, 4);
  if (std::memcmp(signature, FilerSignature, 4) != 0) RaiseRes<EReadError>(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& flags, int& childPos) {
  flags = {};
  const auto b = std::uint8_t(NextValue());
  // The prefix is optional. Without high bits 0xF0 the byte is already the length of the class
  // name and must stay unread. A byte of 0xF5 is a prefix with flags 5. childPos is written only
  // when its flag is set, so the caller gives it a starting value.
  if ((b & 0xF0) != 0xF0) return;
  ++bufferPos_;
  flags = TFilerFlags(std::int64_t(b & 0x07));
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

// Callers allocate by this length before reading, so the bound also keeps a damaged length from
// asking for more memory than the stream could fill.
std::uint32_t TReader::ReadLength() {
  std::int32_t n;
  Read(&n, 4);
  // A length never exceeds what is left of the stream.
  if (n < 0 || n > Remaining()) RaiseRes<EReadError>(SReadError);
  return std::uint32_t(n);
}

std::int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: {
      std::int8_t v;
      Read(&v, 1);
      return v;
    }
    case vaInt16: {
      std::int16_t v;
      Read(&v, 2);
      return v;
    }
    case vaInt32: {
      std::int32_t v;
      Read(&v, 4);
      return v;
    }
    default:
      PropValueError();
  }
}

// A smaller integer tag is accepted as well and widened with its sign.
std::int64_t TReader::ReadInt64() {
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  std::int64_t v;
  Read(&v, 8);
  return v;
}

bool TReader::ReadBoolean() {
  TValueType v = ReadValue();
  if (v != vaTrue && v != vaFalse) PropValueError();
  return v == vaTrue;
}

char TReader::ReadChar() {
  CheckValue(vaString);
  std::uint8_t n;
  Read(&n, 1);
  if (n != 1) PropValueError();
  char c;
  Read(&c, 1);
  return c;
}

long double TReader::ReadFloat() {
  // Only peeks at the tag, because the helpers called below read it themselves. Integer tags end
  // up in ReadInt64, so a whole number stored as an integer is valid for a float property.
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      long double v = 0;  // the ten bytes fill its x87 part
      Read(&v, ExtendedSize);
      return v;
    }
    case vaSingle:
      return ReadSingle();
    case vaDouble:
      return ReadDouble();
    case vaCurrency:
      return ReadCurrency();
    case vaDate:
      return ReadDate();
    default:
      return ReadInt64();
  }
}

namespace {
// A value of `kind`, held in the bytes of T; an integer value is taken too.
template <class T>
T ReadFixedOrInteger(TReader& reader, TValueType kind) {
  if (reader.NextValue() != kind) return T(reader.ReadInt64());
  reader.ReadValue();
  T v;
  reader.Read(&v, sizeof v);
  return v;
}
}  // namespace

float TReader::ReadSingle() { return ReadFixedOrInteger<float>(*this, vaSingle); }

double TReader::ReadDouble() { return ReadFixedOrInteger<double>(*this, vaDouble); }

long double TReader::ReadCurrency() {
  if (NextValue() != vaCurrency) return (long double)ReadInt64();
  ReadValue();
  std::int64_t v;
  Read(&v, 8);
  // Stored as a 64-bit integer in ten-thousandths: 12345 reads as 1.2345.
  return (long double)v / 10000;
}

TDateTime TReader::ReadDate() { return ReadFixedOrInteger<TDateTime>(*this, vaDate); }

std::string TReader::ReadStr() {
  const std::size_t n = std::uint8_t(ReadValue());
  // A name that lies whole in the buffer is built straight from it; one that crosses the buffer's
  // end goes through Read.
  if (bufferEnd_ - bufferPos_ >= n) {
    std::string s(reinterpret_cast<const char*>(buffer_.data() + bufferPos_), n);
    bufferPos_ += n;
    return s;
  }
  std::string s(n, '\0');
  Read(s.data(), std::int64_t(n));
  return s;
}

// The returned view points into the caller's array, so it is good only as long as that lives and
// is not read into again. The array must have room for the 255 bytes a length byte can announce.
std::string_view TReader::ReadStr(TShortText& into) {
  const std::size_t n = std::uint8_t(ReadValue());
  Read(into.data(), std::int64_t(n));
  return {into.data(), n};
}

std::string TReader::ReadString() {
  auto longBytes = [this] {
    std::string s(ReadLength(), '\0');
    Read(s.data(), std::int64_t(s.size()));
    return s;
  };
  switch (ReadValue()) {
    case vaString:
      return TextOfBytes(ReadStr());
    case vaLString:
    case vaUTF8String:
      return TextOfBytes(longBytes());
    case vaWString: {
      std::uint32_t units = ReadLength();
      // ReadLength has only held the unit count against the bytes left. With 10 bytes left, a
      // count of 8 passes there but needs 16 bytes, and is refused here before the vector is made.
      if (std::int64_t(units) * 2 > Remaining()) RaiseRes<EReadError>(SReadError);
      std::vector<std::uint16_t> text(units);
      Read(text.data(), std::int64_t(units) * 2);
      return TextOfUnits(text);
    }
    default:
      PropValueError();
  }
}

// Some identifiers are stored as a bare tag. They come back as names, so that a Boolean can be
// looked up like any other enumeration value in ReadOrdValue.
std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

std::int64_t TReader::ReadSet(PTypeInfo setType) {
  CheckValue(vaSet);
  PTypeInfo element = setType->Data.CompType;
  std::int64_t bits = 0;
  for (;;) {
    std::string name = ReadStr();
    if (name.empty()) break;
    int value = element ? GetEnumValue(element, name) : -1;
    // Each element takes the bit of its ordinal, so elements 0 and 2 give 1 | 4 = 5. An unknown
    // name, or an ordinal of 32 or more, is an error.
    if (value < 0 || value >= 32) PropValueError();
    bits |= std::int64_t(1) << value;
  }
  return bits;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
  // Called back from the instance's DefineProperties, once for each property it offers; only the
  // one named in propName_ is read. Clearing propName_ afterwards tells ReadProperty that the
  // value has been taken.
  if (!readData || !SameText(name, propName_)) return;
  readData(*this);
  propName_.clear();
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (!readData || !SameText(name, propName_)) return;
  CheckValue(vaBinary);
  // The handler gets a copy of exactly the stored bytes, so however much or little it reads, the
  // reader stands behind the value.
  TMemoryStream data;
  data.SetSize(ReadLength());
  Read(data.Memory(), data.Size());
  readData(data);
  propName_.clear();
}

void TReader::ReadProperty(TPersistent* instance) { ReadProperty(instance, nullptr); }

namespace {
// Property names are a few letters long: a plain loop costs less than the
// library call's setting up.
bool SameChars(const char* a, const unsigned char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != char(b[i])) return false;
  return true;
}
}  // namespace

// The property the cursor expects next, when the stream names it next as
// it is declared (another spelling takes the class's lookup, which ignores
// letter case): taken from the buffer without copying its name.
const TReader::TPropEntry* TReader::TakeExpectedProperty(TPropCursor* cursor) {
  if (!cursor || cursor->Next >= cursor->Order->size()) return nullptr;
  const TPropEntry& expected = (*cursor->Order)[cursor->Next];
  const std::size_t n = expected.NameLength;
  // The length byte and the whole name must lie in the buffer. A name cut by its end returns
  // nullptr with nothing consumed, and is then read the ordinary way.
  if (bufferEnd_ - bufferPos_ <= n || buffer_[bufferPos_] != n ||
      !SameChars(expected.Prop->Name, buffer_.data() + bufferPos_ + 1, n))
    return nullptr;
  bufferPos_ += n + 1;
  ++cursor->Next;
  return &expected;
}

// Learns the order in which a class's properties appear in the stream, so that the next object of
// that class can be matched by TakeExpectedProperty. The exact spelling is tried first, then the
// class's own lookup.
const TPropInfo* TReader::FindProperty(TPersistent* instance, std::string_view name, TPropCursor* cursor) {
  if (!cursor) return GetPropInfo(instance, name);
  TPropOrder& order = *cursor->Order;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].NameLength == name.size() &&
        SameChars(order[i].Prop->Name, reinterpret_cast<const unsigned char*>(name.data()), name.size())) {
      cursor->Next = i + 1;
      return order[i].Prop;
    }
  const TPropInfo* found = GetPropInfo(instance, name);
  if (!found) return nullptr;
  const auto known = std::find_if(order.begin(), order.end(), [found](const TPropEntry& e) { return e.Prop == found; });
  if (known != order.end()) {
    cursor->Next = std::size_t(known - order.begin()) + 1;
    return found;
  }
  // A property not met before goes where the cursor stands. With Left, Top, Width known and Hint
  // read after Top, Next is 2; the order becomes Left, Top, Hint, Width, and Next moves to 3, so
  // Width is expected as before.
  const std::size_t place = std::min(cursor->Next, order.size());
  order.insert(order.begin() + std::ptrdiff_t(place), TPropEntry{found, std::strlen(found->Name)});
  cursor->Next = place + 1;
  return found;
}

// Cursors keep the address of an order while nested reads add further classes, so appending to
// propOrders_ must not move the entries it already has.
TReader::TPropOrder& TReader::PropOrderOf(TClass cls) {
  for (auto& [known, order] : propOrders_)
    if (known == cls) return order;
  return propOrders_.emplace_back(cls, TPropOrder{}).second;
}

void TReader::ReadProperty(TPersistent* instance, TPropCursor* cursor) {
  TShortText text;
  const TPropEntry* expected = TakeExpectedProperty(cursor);
  // The path views the property's own name or the local text, not the order entry. That entry may
  // move when a nested read of the same class adds to the order, so it is not used once the value
  // has been read.
  const std::string_view path = expected ? std::string_view(expected->Prop->Name, expected->NameLength) : ReadStr(text);
  // Where the value begins, right after its name; needed only if a handler may choose to pass over
  // it.
  const std::int64_t valueStart = OnError ? Position() : 0;
  try {
    if (expected) {
      ReadPropValue(instance, expected->Prop);
      return;
    }
    // "Font.Name": walk the class properties to the object that holds the last part.
    TPersistent* target = instance;
    std::size_t start = 0;
    for (std::size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
      const std::string_view part = path.substr(start, dot - start);
      const TPropInfo* p = GetPropInfo(target, part);
      if (!p) PropertyError(std::string(part));
      auto* next = p->GetObj && p->PropType && p->PropType->Kind == tkClass ? DynCast<TPersistent>(p->GetObj(target))
                                                                            : nullptr;
      if (!next) PropValueError();
      target = next;
    }
    const std::string_view name = path.substr(start);
    // The cursor belongs to the class of instance. For a dotted name the last part is looked up in
    // another object, so no cursor is given.
    if (const TPropInfo* p = FindProperty(target, name, target == instance ? cursor : nullptr)) {
      ReadPropValue(target, p);
      return;
    }
    // Not a published property: the object may still define it itself. If propName_ is still set
    // after DefineProperties, nobody took it.
    propName_ = name;
    target->DefineProperties(this);
    if (!propName_.empty()) PropertyError(propName_);
  } catch (Exception& e) {
    // Name the property once, at the innermost level that failed.
    static constexpr std::string_view prefix = "Error reading ";
    // A message with the prefix was already offered to OnError at the level where it arose, so
    // outer levels pass it on without asking again or adding their own name.
    if (e.Message().starts_with(prefix)) throw;
    std::string owner = instance->GetNamePath();
    std::string message =
        std::string(prefix) + (owner.empty() ? "" : owner + ".") + std::string(path) + ": " + e.Message();
    // Ignored: the value is passed over whole, from where it began.
    if (Ignored(message)) {
      SeekValue(valueStart);
      SkipValue();
      return;
    }
    // Filer errors keep their class and only get the longer message; exceptions of other kinds,
    // such as one raised by a property setter, leave as EReadError.
    if (Is<EFilerError>(&e)) {
      e.SetMessage(message);
      throw;
    }
    throw EReadError(message);
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
  TTypeKind kind = prop->PropType ? prop->PropType->Kind : tkUnknown;
  if (IsOrdinalKind(kind)) return ReadOrdValue(instance, prop);
  switch (kind) {
    case tkFloat:
      return ReadFloatValue(instance, prop);
    case tkString:
    case tkLString:
    case tkWString:
      if (!prop->SetStr) PropValueError();
      return SetStrProp(instance, prop, ReadString());
    case tkClass:
      return ReadClassValue(instance, prop);
    case tkMethod:
      return ReadMethodValue(instance, prop);
    default:
      PropValueError();
  }
}

void TReader::ReadOrdValue(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->SetOrd) PropValueError();
  PTypeInfo type = prop->PropType;
  std::int64_t value;
  switch (type->Kind) {
    case tkEnumeration: {
      value = GetEnumValue(type, ReadIdent());
      if (value < 0) PropValueError();
      break;
    }
    case tkSet:
      value = ReadSet(type);
      break;
    case tkChar:
    case tkWChar:
      value = std::uint8_t(ReadChar());
      break;
    case tkInt64:
      value = ReadInt64();
      break;
    default: {
      if (NextValue() == vaIdent) {
        TIdentToInt identToInt = FindIdentToInt(type);
        if (!identToInt || !identToInt(ReadIdent(), value)) PropValueError();
      } else {
        value = ReadInteger();
      }
      // Unsigned 32-bit values travel as their signed bit pattern.
      if (type->Data.OrdType == otULong) value = std::uint32_t(value);
      // A type whose minimum is not below its maximum declares no range and is not checked. With a
      // range of 0 to 255, 256 is refused rather than cut down.
      if (type->Data.MinValue < type->Data.MaxValue && (value < type->Data.MinValue || value > type->Data.MaxValue))
        PropValueError();
    }
  }
  SetOrdProp(instance, prop, value);
}

void TReader::ReadFloatValue(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->SetFloat) PropValueError();
  long double value = ReadFloat();
  // A value the property's type cannot hold is refused rather than converted.
  long double limit = 0;
  switch (prop->PropType->Data.FloatType) {
    case ftSingle:
      limit = FLT_MAX;
      break;
    case ftDouble:
    case ftComp:
      limit = DBL_MAX;
      break;
    case ftCurr:
      // Currency holds a 64-bit count of ten-thousandths; 9223372036854775807 / 10000 is
      // 922337203685477.5807, and the limit is its whole part.
      limit = 922337203685477.0L;
      break;
    case ftExtended:
      break;
  }
  // A limit of 0 means no check. Infinities and NaN are let through, since they are not finite
  // values out of range.
  if (limit != 0 && std::isfinite(value) && std::fabs(value) > limit) PropValueError();
  SetFloatProp(instance, prop, value);
}

void TReader::ReadClassValue(TPersistent* instance, const TPropInfo* prop) {
  TClass propClass = prop->PropType->Data.ClassType;
  // A property of a component class holds a reference, stored as a name. Other objects are not
  // assigned here: a collection is filled in place, and the parts of the rest arrive as dotted
  // names through ReadProperty.
  bool isReference = propClass && propClass->InheritsFrom(TComponent::StaticClass());
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      if (!isReference || !prop->SetObj) PropValueError();
      SetObjectProp(instance, prop, nullptr);
      return;
    case vaCollection: {
      ReadValue();
      auto* collection = prop->GetObj ? DynCast<TCollection>(prop->GetObj(instance)) : nullptr;
      if (!collection) PropValueError();
      ReadCollection(collection);
      return;
    }
    default: {
      std::string name = ReadIdent();
      if (!isReference || !prop->SetObj) PropValueError();
      // Resolved once the whole layout is read: it may name a later component.
      fixups_.push_back({instance, prop, name});
    }
  }
}

void TReader::ReadMethodValue(TPersistent* instance, const TPropInfo* prop) {
  if (NextValue() == vaNil) {
    ReadValue();
    SetMethodProp(instance, prop, TMethod{});
    return;
  }
  std::string name = ReadIdent();
  // Handlers are looked up in the root's class and bound to the root, even when the event belongs
  // to a child or a collection item.
  const TMethodInfo* method = root_ ? root_->ClassType()->FindMethod(name) : nullptr;
  if (!method) throw EMethodNotFound(Format("Method %s not found in %s", {name, root_ ? root_->ClassName() : "nil"}));
  // The handler is called through the event's own signature, so it must fit.
  bool fits = method->EventType == prop->PropType ||
              (method->EventType && prop->PropType && std::strcmp(method->EventType->Name, prop->PropType->Name) == 0);
  if (!fits)
    throw EMethodNotFound(Format("Method %s does not fit an event of type %s",
                                 {name, prop->PropType ? prop->PropType->Name : "?"}));
  SetMethodProp(instance, prop, TMethod{method->Code, root_});
}

void TReader::ReadCollection(TCollection* collection) {
  NestingGuard nesting(*this);
  WithinUpdate(*collection, [&] {
    // A stored collection without items leaves the existing ones in place; the first stored item
    // makes the stored list replace them all.
    if (!EndOfList()) collection->Clear();
    while (!EndOfList()) {
      TValueType v = NextValue();
      if (v == vaInt8 || v == vaInt16 || v == vaInt32) ReadInteger();  // the item's order; unused
      TCollectionItem* item = collection->Add();
      ReadListBegin();
      TPropCursor cursor{&PropOrderOf(item->ClassType())};
      while (!EndOfList()) ReadProperty(item, CursorOrNone(cursor));
      ReadListEnd();
    }
    ReadListEnd();
  });
}

TClass TReader::FindComponentClass(std::string_view className) {
  const TClass rootClass = root_ ? root_->ClassType() : nullptr;
  const TClass lookupRootClass = lookupRoot_ ? lookupRoot_->ClassType() : nullptr;
  // The key holds both root classes as well as the name, because the field tables searched below
  // depend on them: the same name may mean another class under another root.
  for (const ClassHit& hit : classHits_)
    if (hit.Root == rootClass && hit.LookupRoot == lookupRootClass && hit.Name == className) return hit.Class;
  TClass found = nullptr;
  // The classes of the root's published fields come first, as the
  // compiler's field class table does.
  for (const TComponent* r : {root_, lookupRoot_})
    if (r && !found) found = r->ClassType()->FindFieldClass(className);
  if (!found) found = GetClass(className);
  // A class the hook gives stands in for this name alone: it is not kept.
  if (!found && OnFindComponentClass) {
    OnFindComponentClass(*this, std::string(className), found);
    if (found) return CheckCreatable(found);
  }
  if (!found) RaiseRes<EClassNotFound>(SClassNotFound, {className});
  classHits_.push_back({std::string(className), rootClass, lookupRootClass, CheckCreatable(found)});
  return found;
}

TComponent* TReader::CreateChild(TClass cls, TFilerFlags flags) {
  TComponent* c = nullptr;
  // The handler may supply the component itself. If it leaves c null, the class is instantiated
  // here, and the callback sets the states on the blank component. Either way it enters created_,
  // so a failed read frees it.
  if (OnCreateComponent) OnCreateComponent(*this, cls, c);
  if (c) {
    if (flags.Contains(ffInline)) c->IncludeState(csInline);
  } else {
    c = CreateComponent(cls, owner_, [flags](TComponent& blank) {
      if (flags.Contains(ffInline)) blank.IncludeState(csInline);
      blank.IncludeState(csLoading);
    });
  }
  created_.push_back(c);
  return c;
}

// Finds the component that an inherited entry changes, in the current owner first and then in the
// lookup root. One that is found is not entered in created_, as it existed before; one made by the
// handler is, so that Rollback frees it.
TComponent* TReader::InheritedEntry(const std::string& name, std::string_view className) {
  TComponent* existing = owner_ ? owner_->FindComponent(name) : nullptr;
  if (!existing && lookupRoot_) existing = lookupRoot_->FindComponent(name);
  if (existing || !OnAncestorNotFound) {
    if (!existing) RaiseRes<EReadError>(SAncestorNotFound, {name});
    return existing;
  }
  TComponent* made = nullptr;
  OnAncestorNotFound(*this, name, FindComponentClass(className), made);
  if (!made) RaiseRes<EReadError>(SAncestorNotFound, {name});
  created_.push_back(made);
  return made;
}

void TReader::SetComponentName(TComponent* component, const std::string& name) {
  // SetName refuses a name that is no identifier or that the owner holds
  // already; a layout reports it as a read error.
  try {
    component->SetName(name);
  } catch (EComponentError& e) {
    throw EReadError(e.Message());
  }
}

// Sizes are enough as a mark, because a read appends to these lists and undoing it means cutting
// them back.
TReader::Mark TReader::CurrentMark() const { return {created_.size(), fixups_.size(), loaded_ ? loaded_->size() : 0}; }

namespace {

// Freeing one component of a failed read may free others with it: a parent
// takes its child controls along, and an entry marked inherited may have
// moved an earlier control under a later one. The watch takes each freed
// component off the lists it is given, so that none is freed twice, and
// clears it in the list of components being read, whose places stay.
class TReaderFreeWatch : public TComponent {
  DECLARE_CLASS(TReaderFreeWatch, TComponent)
 public:
  void Watch(std::initializer_list<std::vector<TComponent*>*> lists, std::vector<TComponent*>& reading) {
    for (std::vector<TComponent*>* list : lists)
      if (list) {
        lists_.push_back(list);
        WatchAll(*list);
      }
    reading_ = &reading;
    WatchAll(reading);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    for (std::vector<TComponent*>* list : lists_) std::erase(*list, component);
    // Cleared rather than erased, because ReadComponent remembers an index into this list and must
    // find its own entry there, or null if the component is gone.
    std::replace(reading_->begin(), reading_->end(), component, static_cast<TComponent*>(nullptr));
  }

 private:
  void WatchAll(const std::vector<TComponent*>& list) {
    for (TComponent* c : list)
      if (c) c->FreeNotification(this);
  }

  std::vector<std::vector<TComponent*>*> lists_;
  std::vector<TComponent*>* reading_ = nullptr;
};

}  // namespace

DEFINE_PLAIN_CLASS(TReaderFreeWatch, "Classes")

void TReader::Rollback(const Mark& mark) {
  // The size tests keep resize from filling up a list that has become shorter than its mark.
  if (fixups_.size() > mark.Fixups) fixups_.resize(mark.Fixups);
  if (loaded_ && loaded_->size() > mark.Loaded) loaded_->resize(mark.Loaded);
  if (created_.size() <= mark.Created) return;
  std::vector<TComponent*> doomed(created_.begin() + std::ptrdiff_t(mark.Created), created_.end());
  created_.resize(mark.Created);
  // Declared after doomed and so destroyed before it, since the watch keeps a pointer to that
  // list.
  Owned<TReaderFreeWatch> watch(Construct<TReaderFreeWatch>(nullptr));
  watch->Watch({&doomed, &created_, loaded_}, reading_);
  // Later components may be owned by earlier ones: free the latest first.
  while (!doomed.empty()) {
    TComponent* c = doomed.back();
    // Taken off before Free, so that the loop moves on by itself. Free may shorten doomed further
    // through the watch, which is why back() is read anew each time.
    doomed.pop_back();
    c->Free();
  }
}

TComponent* TReader::ReadComponent(TComponent* component) {
  NestingGuard nesting(*this);
  Mark mark = CurrentMark();
  // A component not created here is not freed on failure, but the failure
  // may free it with a parent created here: its place in reading_ tells.
  const std::size_t readingPlace = reading_.size();
  try {
    TFilerFlags flags;
    int position = 0;
    ReadPrefix(flags, position);
    TShortText classText;
    const std::string_view className = ReadStr(classText);
    std::string name = ReadStr();
    if (OnFindComponentClass || OnCreateComponent || OnAncestorNotFound) {
      classNameRead_ = className;
      componentNameRead_ = name;
    }
    TComponent* existing = component;
    if (!existing && flags.Contains(ffInherited)) existing = InheritedEntry(name, className);
    // Only components that existed before are listed. If the read fails, one that survived must
    // lose csReading, while those created here are freed.
    if (existing) reading_.push_back(existing);
    TComponent* result = existing ? existing : CreateChild(FindComponentClass(className), flags);
    result->IncludeState(csLoading);
    // An inherited entry was found by its name and keeps it; others take the name from the stream.
    if (!flags.Contains(ffInherited)) SetComponentName(result, name);
    result->IncludeState(csReading);
    result->ReadState(this);
    result->ExcludeState(csReading);
    if (flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, position);
    // A component created here can only have been listed since, by a
    // layout of its own that its creation read.
    AddToLoaded(loaded_, result, existing ? 0 : mark.Loaded);
    reading_.resize(readingPlace);
    return result;
  } catch (...) {
    // Rollback comes first, as it may free the existing component along with a parent; the entry
    // in reading_ then tells whether it may still be touched.
    Rollback(mark);
    if (reading_.size() > readingPlace && reading_[readingPlace]) reading_[readingPlace]->ExcludeState(csReading);
    reading_.resize(readingPlace);
    throw;
  }
}

void TReader::ReadData(TComponent* instance) {
  TRestore depth(readDataDepth_, readDataDepth_ + 1);
  // An object's data is two lists in a fixed order: its properties, then its child components.
  TPropCursor cursor{&PropOrderOf(instance->ClassType())};
  while (!EndOfList()) ReadProperty(instance, CursorOrNone(cursor));
  ReadListEnd();
  {
    // Children get the parent and owner that this instance names, with the root as owner if it
    // names none. Both go back to their old values at the end of the block, also when a child
    // raises.
    TRestore keepParent(parent_, instance->GetChildParent());
    TRestore keepOwner(owner_, instance->GetChildOwner());
    if (!owner_) owner_ = root_;
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  }
  // Nested calls leave their references waiting. Only the outermost one resolves them, when every
  // component that may be named exists.
  if (readDataDepth_ == 1) DoFixupReferences();
}

// Follows a dotted name part by part. For Panel1.Edit1, Panel1 is sought in the root and Edit1 in
// Panel1. A first part equal to Owner or to the root's own name means the root itself. Any part
// not found gives nullptr.
TComponent* TReader::FindReference(const std::string& name) const {
  TComponent* current = nullptr;
  std::size_t start = 0;
  do {
    std::size_t dot = name.find('.', start);
    std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!current) {
      current = SameText(part, "Owner") || (root_ && SameText(part, root_->Name())) ? root_ : nullptr;
      if (!current && root_) current = root_->FindComponent(part);
    } else {
      current = current->FindComponent(part);
    }
    if (!current) return nullptr;
    start = dot == std::string::npos ? std::string::npos : dot + 1;
  } while (start != std::string::npos);
  return current;
}

// An unresolved reference is an error here: every layout this platform
// reads names only components of its own root.
void TReader::DoFixupReferences() {
  std::vector<Fixup> fixups;
  // Taken out first, so that an exception halfway leaves no old entries for a later read.
  fixups.swap(fixups_);
  for (const Fixup& f : fixups) {
    TComponent* target = FindReference(f.Name);
    TClass propClass = f.Prop->PropType->Data.ClassType;
    // A component of the right name but the wrong class counts as unresolved, since the property
    // could not hold it.
    if (!target || (propClass && !target->InheritsFrom(propClass))) {
      const std::string message =
          Format("Error reading %s.%s: Invalid reference %s", {f.Instance->GetNamePath(), f.Prop->Name, f.Name});
      if (Ignored(message)) continue;
      throw EReadError(message);
    }
    SetObjectProp(f.Instance, f.Prop, target);
  }
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  LoadingSession session;
  loaded_ = &session.List();
  // Taken after loaded_ is set, so that it counts what outer reads have already listed. A mark of
  // 0 would make Rollback drop their entries and they would miss their Loaded call.
  Mark mark = CurrentMark();
  TComponent* created = nullptr;
  try {
    ReadSignature();
    TFilerFlags flags;
    int position = 0;
    ReadPrefix(flags, position);
    std::string className = ReadStr();
    std::string name = ReadStr();
    if (!root) {
      root = created = CreateComponent(CheckCreatable(FindClass(className)), nullptr);
    }
    root->IncludeState(csLoading);
    root->IncludeState(csReading);
    // A root in design state keeps the name it has.
    if (!root->ComponentState().Contains(csDesigning)) SetComponentName(root, name);
    root_ = lookupRoot_ = owner_ = root;
    AddToLoaded(loaded_, root);
    root->ReadState(this);
    root->ExcludeState(csReading);
  } catch (...) {
    // The children go before the root: they may be owned by it, and freeing it first would leave
    // dead pointers in created_. A root passed in by the caller is not freed, only taken out of
    // its reading states.
    Rollback(mark);
    loaded_ = nullptr;
    if (created) {
      created->Free();
    } else if (root) {
      root->ExcludeState(csReading);
      root->ExcludeState(csLoading);
    }
    throw;
  }
  loaded_ = nullptr;
  // From here the components belong to the finished tree, and a later failure must not free them
  // one by one.
  created_.clear();
  try {
    // Does nothing in a nested read; the outermost session then calls Loaded for these components
    // too.
    session.Notify();
  } catch (...) {
    if (created) created->Free();
    throw;
  }
  return root;
}

// ---------------------------------------------------------------------------
// Reading stored layouts at construction

namespace {
thread_local TStoredLayoutReaderSetup storedLayoutReaderSetup;
}

// Installs a setup for this thread and keeps the former one for the destructor, so scopes can nest
// and must end in reverse order.
TStoredLayoutReaderScope::TStoredLayoutReaderScope(TStoredLayoutReaderSetup setup)
    : previous_(std::exchange(storedLayoutReaderSetup, std::move(setup))) {}

TStoredLayoutReaderScope::~TStoredLayoutReaderScope() { storedLayoutReaderSetup = std::move(previous_); }

bool InternalReadComponentRes(const std::string& resName, HMODULE module, TComponent* instance) {
  if (!module || !FindResource(module, resName, TResourceType::RCData)) return false;
  TResourceStream stream(module, resName);
  // Declared after the stream and so destroyed before it, because the reader's destructor may
  // still seek in it.
  TReader reader(&stream);
  if (storedLayoutReaderSetup) storedLayoutReaderSetup(reader, stream);
  reader.ReadRootComponent(instance);
  return true;
}

TComponent* ReadComponentRes(const std::string& resName, TComponent* instance) {
  if (!InternalReadComponentRes(UpperCase(resName), FindClassHInstance(instance->ClassType()), instance))
    RaiseRes<EResNotFound>(SResNotFound, {resName});
  return instance;
}

namespace {
bool ReadClassLayouts(TComponent* instance, TClass cls, TClass rootAncestor) {
  // Ends below TComponent or the given ancestor; the null test ends the walk if neither is met.
  if (!cls || cls == TComponent::StaticClass() || cls == rootAncestor) return false;
  // The parent's layout is read first, so that a descendant's can change what it set up. For TB
  // derived from TA, derived from the root ancestor, TA is read and then TB.
  bool read = ReadClassLayouts(instance, cls->Parent, rootAncestor);
  // The read stands on the left of ||, so it happens even when a parent's layout was found.
  return InternalReadComponentRes(UpperCase(cls->Name), FindClassHInstance(cls), instance) || read;
}
}  // namespace

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  // One session over all the layouts (unless the instance is itself being
  // read), so that Loaded runs after the last of them.
  LoadingSession session;
  bool read = ReadClassLayouts(instance, instance->ClassType(), rootAncestor);
  // Reached only if every layout was read; after an exception the session just ends, without
  // calling Loaded.
  session.Notify();
  return read;
}
