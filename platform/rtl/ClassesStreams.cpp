// Classes: streams over files, memory, strings and resources, and resource
// file entries.
#include "Classes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ClassesInternal.h"
#include "RTLConsts.h"

using namespace classes_internal;

// ---------------------------------------------------------------------------
// TStream

DEFINE_PLAIN_CLASS(TStream, "Classes")

std::int64_t TStream::Size() {
  // The size is found by seeking to the end, so a stream class that has Seek needs no size field
  // of its own. The old position is put back before returning, which lets callers ask for the size
  // in the middle of a read.
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // Read may return fewer bytes than asked for, and here that becomes an exception. The bytes it
  // did deliver stay consumed, because the position is not moved back. A zero count never reaches
  // Read.
  if (count != 0 && Read(buffer, count) != count) RaiseRes<EReadError>(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) RaiseRes<EWriteError>(SWriteError);
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count) {
  // A count of zero means the whole source, rewound first. Any other count copies from where the
  // source stands now. With an empty source the count stays zero and the loop does not run.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  // The buffer holds at most 61440 bytes, so a copy of 100000 bytes takes two rounds, of 61440 and
  // 38560.
  std::vector<std::uint8_t> buffer(std::size_t(std::min<std::int64_t>(count, 0xF000)));
  std::int64_t left = count;
  while (left > 0) {
    std::int64_t n = std::min<std::int64_t>(left, std::int64_t(buffer.size()));
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

TComponent* TStream::ReadComponent(TComponent* instance) {
  TReader reader(this);
  return reader.ReadRootComponent(instance);
}

// With no ancestor to compare against, values are left out only when they equal their defaults.
void TStream::WriteComponent(TComponent* instance) { WriteDescendent(instance, nullptr); }

void TStream::WriteDescendent(TComponent* instance, TComponent* ancestor) {
  TWriter writer(this);
  writer.WriteDescendent(instance, ancestor);
}

// A resource file entry: data size, header size, type and name (each a
// 0xFFFF ordinal or a zero-terminated UTF-16 name, padded to four bytes),
// then data version, memory flags, language, version and characteristics.
namespace {
constexpr std::uint16_t RT_RCDATA = 10;

// Bytes go out lowest first whatever the host's byte order: 0x1030 in two bytes becomes 0x30,
// 0x10.
void PutLE(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}
}  // namespace

void TStream::WriteComponentRes(const std::string& resName, TComponent* instance) {
  // The component is streamed to memory first because the entry states the data size ahead of the
  // data.
  TMemoryStream data;
  data.WriteComponent(instance);
  std::string header;
  PutLE(header, 0xFFFF, 2);
  PutLE(header, RT_RCDATA, 2);
  // Each byte of the name becomes one 16-bit unit with a zero high byte, and the zero unit after
  // the loop ends the name.
  for (char c : UpperCase(resName)) PutLE(header, std::uint8_t(c), 2);
  PutLE(header, 0, 2);
  while ((header.size() + 8) % 4) header += '\0';
  PutLE(header, 0, 4);       // data version
  PutLE(header, 0x1030, 2);  // memory flags: moveable, pure, discardable
  PutLE(header, 0, 2);       // language
  PutLE(header, 0, 4);       // version
  PutLE(header, 0, 4);       // characteristics
  std::string entry;
  PutLE(entry, std::uint64_t(data.Size()), 4);
  // The header size includes the two size fields, hence the 8 added here and in the padding loop.
  // For the name TFORM1, type and name take 18 bytes, padding makes them 20, the fixed fields add
  // 16, and the stored size is 44.
  PutLE(entry, header.size() + 8, 4);
  entry += header;
  WriteBuffer(entry.data(), std::int64_t(entry.size()));
  WriteBuffer(data.Memory(), data.Size());
  static const char pad[4] = {};
  // The data is filled up to a multiple of four: 10 bytes get 2 more. The outer remainder turns 4
  // into 0 when the size already fits, and WriteBuffer then does nothing.
  WriteBuffer(pad, (4 - data.Size() % 4) % 4);
}

// On return the stream stands on the first data byte, where ReadComponent expects it.
void TStream::ReadResHeader() {
  // A resource file starts with an empty entry; skip it and read the next.
  for (int entry = 0; entry < 2; ++entry) {
    std::uint32_t sizes[2];
    // The first number is the data size, the second the header size. The lower bound keeps the
    // subtraction of 8 below from wrapping, and the upper one limits what a damaged file can make
    // the vector allocate.
    if (Read(sizes, sizeof sizes) != std::int64_t(sizeof sizes) || sizes[1] < 16 || sizes[1] > 0x10000)
      RaiseRes<EInvalidImage>(SInvalidImage);
    std::vector<std::uint8_t> rest(sizes[1] - 8);
    if (Read(rest.data(), std::int64_t(rest.size())) != std::int64_t(rest.size()))
      RaiseRes<EInvalidImage>(SInvalidImage);
    // An entry with data ends the search even if it is the first one, so the output of
    // WriteComponentRes, which has no empty entry in front, can be read as well.
    if (sizes[0] != 0) return;
  }
  // Both entries were empty, so there is no component to read.
  RaiseRes<EInvalidImage>(SInvalidImage);
}

TComponent* TStream::ReadComponentRes(TComponent* instance) {
  ReadResHeader();
  return ReadComponent(instance);
}

// ---------------------------------------------------------------------------
// TFileStream

DEFINE_PLAIN_CLASS(TFileStream, "Classes")

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : fileName_(fileName) {
  // The whole fmCreate pattern must be present, not just some of its bits. Creating empties an
  // existing file and opens it for both reading and writing, whatever the access bits say.
  if ((mode & fmCreate) == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) RaiseRes<EFCreateError>(SFCreateError, {fileName});
    return;
  }
  // Only the two lowest bits choose the access, and a value that asks for neither writing mode
  // opens the file read-only.
  int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(fileName.c_str(), access | O_CLOEXEC);
  if (fd_ < 0) RaiseRes<EFOpenError>(SFOpenError, {fileName});
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  // The system may deliver less than requested, so the loop goes on until the count is reached. An
  // interrupted call is repeated. End of file or an error stops the loop, and the caller sees a
  // short count, which ReadBuffer turns into an exception.
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  // As in Read, partial writes are continued and interrupted ones repeated, while an error shows
  // up only as a short count.
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  // The result is that of lseek, so a failed seek returns -1 rather than raising.
  return ::lseek(fd_, off_t(offset), whence);
}

void TFileStream::SetSize(std::int64_t size) {
  std::int64_t pos = Position();
  if (::ftruncate(fd_, off_t(size)) != 0) RaiseRes<EWriteError>(SWriteError);
  // Truncating does not move the file offset. Without this step a later write would start past the
  // new end and leave a gap.
  if (pos > size) Seek(size, soBeginning);
}

// ---------------------------------------------------------------------------
// Memory streams

DEFINE_PLAIN_CLASS(TCustomMemoryStream, "Classes")
DEFINE_PLAIN_CLASS(TMemoryStream, "Classes")

namespace {
// Reading and seeking within bytes held in memory, for the memory and string
// streams alike; a position past the end reads nothing.
std::int64_t ReadBlock(const void* data, std::int64_t size, std::int64_t& position, void* buffer,
                       std::int64_t count) {
  // The test of the position keeps the subtraction below positive and also keeps memcpy away from
  // the null pointer of an empty block.
  if (count <= 0 || position >= size) return 0;
  std::int64_t n = std::min(count, size - position);
  std::memcpy(buffer, static_cast<const std::uint8_t*>(data) + position, std::size_t(n));
  position += n;
  return n;
}

std::int64_t SeekBlock(std::int64_t size, std::int64_t& position, std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
  // The position is held at zero or above but may pass the end. With 10 bytes, an offset of -4
  // from the end gives 6 and an offset of 5 gives 15.
  position = std::max<std::int64_t>(0, base + offset);
  return position;
}
}  // namespace

// The stream only points at the bytes and does not touch its position, so callers that shrink the
// block must adjust the position themselves.
void TCustomMemoryStream::SetPointer(const void* memory, std::int64_t size) {
  memory_ = memory;
  size_ = size;
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  return ReadBlock(memory_, size_, position_, buffer, count);
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return SeekBlock(size_, position_, offset, origin);
}

// The whole block is written, wherever the position stands, and the position does not move.
void TCustomMemoryStream::SaveToStream(TStream* stream) { stream->WriteBuffer(memory_, size_); }

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t pos = Position();
  // Growing goes through SetSize so that the base class's pointer and size follow the vector. If
  // the position was past the end, the gap is filled with zeros.
  if (pos + count > std::int64_t(data_.size())) SetSize(pos + count);
  std::memcpy(data_.data() + pos, buffer, std::size_t(count));
  Seek(pos + count, soBeginning);
  return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
  std::int64_t pos = Position();
  data_.resize(std::size_t(std::max<std::int64_t>(size, 0)));
  // Resizing may move the vector's storage, so the pointer that Read uses has to be set again each
  // time.
  SetPointer(data_.data(), std::int64_t(data_.size()));
  // A position beyond the new end is pulled back to it. A negative size counts as zero, which also
  // leaves the position at zero.
  if (pos > size) Seek(0, soEnd);
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  SetPointer(nullptr, 0);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  stream->SetPosition(0);
  std::int64_t size = stream->Size();
  SetSize(size);
  // The bytes go straight into the vector, which SetSize has just made large enough. If the source
  // falls short, the exception leaves this stream already resized.
  stream->ReadBuffer(data_.data(), size);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// ---------------------------------------------------------------------------
// TStringStream

DEFINE_PLAIN_CLASS(TStringStream, "Classes")

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
  return ReadBlock(data_.data(), Size(), position_, buffer, count);
}

std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // The string grows only when the write runs past its end; otherwise existing bytes are
  // overwritten in place.
  if (position_ + count > Size()) data_.resize(std::size_t(position_ + count));
  std::memcpy(data_.data() + position_, buffer, std::size_t(count));
  position_ += count;
  return count;
}

std::int64_t TStringStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return SeekBlock(Size(), position_, offset, origin);
}

void TStringStream::SetSize(std::int64_t size) {
  data_.resize(std::size_t(std::max<std::int64_t>(size, 0)));
  position_ = std::min(position_, Size());
}

std::string TStringStream::ReadString(std::int64_t count) {
  // The count is limited to what is left, and a negative one counts as zero. With 10 bytes,
  // position 7 and a count of 5, three bytes are returned.
  std::int64_t n = std::clamp<std::int64_t>(count, 0, Size() - std::min(position_, Size()));
  std::string s = data_.substr(std::size_t(position_), std::size_t(n));
  position_ += n;
  return s;
}

void TStringStream::WriteString(std::string_view s) { Write(s.data(), std::int64_t(s.size())); }

// ---------------------------------------------------------------------------
// TResourceStream

DEFINE_PLAIN_CLASS(TResourceStream, "Classes")

TResourceStream::TResourceStream(HMODULE instance, std::string_view resName, TResourceType type) {
  HRSRC res = FindResource(instance, resName, type);
  if (!res) RaiseRes<EResNotFound>(SResNotFound, {resName});
  std::span<const unsigned char> data = ResourceData(res);
  // The stream reads the resource's bytes where they lie and makes no copy, so they must stay
  // available as long as the stream is used.
  SetPointer(data.data(), std::int64_t(data.size()));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}
