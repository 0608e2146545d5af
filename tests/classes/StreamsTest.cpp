// Streams and class registration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Fixtures.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Checks the stream classes and the class registry against exact sizes, positions, bytes and error
// messages. ReadAll rewinds a stream and returns its whole content, leaving the position at the
// end; ExerciseStream runs one script over a memory, a string and a file stream and uses ReadAll
// for its last check. The resource tests attach entries to the module of TSample and take them off
// again, because module resources and registered classes are state shared between tests. For the
// same reason the Registration fixture takes the sample classes and the palette hook out after
// each of its tests.
std::string ReadAll(TStream& s) {
  s.SetPosition(0);
  std::string out(std::size_t(s.Size()), '\0');
  s.ReadBuffer(out.data(), s.Size());
  return out;
}

// The same sequence of operations on each kind of writable stream.
template <class S>
void ExerciseStream(S& s) {
  s.WriteBuffer("hello world", 11);
  EXPECT_EQ(s.Size(), 11);
  EXPECT_EQ(s.Position(), 11);
  // Six is 11 - 5, so the next write covers the five bytes of "world" and adds one more: the size
  // grows by 1 to 12, not by 6.
  EXPECT_EQ(s.Seek(-5, soEnd), 6);
  s.WriteBuffer("WORLD!", 6);
  EXPECT_EQ(s.Size(), 12);
  s.SetPosition(2);
  char buf[4] = {};
  EXPECT_EQ(s.Read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "llo");
  // Reading three bytes from 2 left the position at 5, and one more makes 6.
  EXPECT_EQ(s.Seek(1, soCurrent), 6);
  // The content is now "hello WORLD!", so 10 leaves just "D!". Read reports the two bytes it got,
  // whereas ReadBuffer treats anything short of the full count as an error.
  s.SetPosition(10);
  EXPECT_EQ(s.Read(buf, 4), 2);  // short at the end
  EXPECT_THROW(s.ReadBuffer(buf, 1), EReadError);
  s.SetSize(5);
  EXPECT_EQ(ReadAll(s), "hello");
}

TEST(Streams, MemoryStringAndFileStreamsBehaveAlike) {
  {
    TMemoryStream s;
    ExerciseStream(s);
  }
  {
    TStringStream s;
    ExerciseStream(s);
    EXPECT_EQ(s.DataString(), "hello");
  }
  std::string path = (std::filesystem::temp_directory_path() / "kalbrin-classes-stream.bin").string();
  {
    TFileStream s(path, fmCreate);
    ExerciseStream(s);
  }
  // The writing stream ended with its block, so this one sees the file as it was left on disk, cut
  // to five bytes by SetSize.
  TFileStream reopened(path, fmOpenRead);
  EXPECT_EQ(ReadAll(reopened), "hello");
  EXPECT_THROW(reopened.WriteBuffer("x", 1), EWriteError);  // opened for reading only
  std::remove(path.c_str());
}

TEST(Streams, FileErrorsNameTheFile) {
  // The directory does not exist either, so creating the file fails as well as opening it.
  const std::string missing = "/nonexistent-dir/kalbrin/none.bin";
  try {
    TFileStream s(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\"");
  }
  try {
    TFileStream s(missing, fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + missing + "\"");
  }
}

TEST(Streams, MemoryStreamFilesAndCopies) {
  std::string path = (std::filesystem::temp_directory_path() / "kalbrin-classes-memory.bin").string();
  TMemoryStream out;
  // The length is passed because the data starts with a zero byte, where a C string would end: 3
  // bytes and the 7 of "payload" make 10.
  out.WriteBuffer("\x00\x01\x02payload", 10);
  out.SaveToFile(path);
  TMemoryStream in;
  in.LoadFromFile(path);
  EXPECT_EQ(in.Size(), 10);
  EXPECT_EQ(std::memcmp(in.Memory(), "\x00\x01\x02payload", 10), 0);
  std::remove(path.c_str());

  TStringStream copy;
  EXPECT_EQ(copy.CopyFrom(&in, 0), 10);  // the whole source, from its start
  // With a count other than 0 the copy starts at the source's position, so "payl" lands after the
  // ten bytes already copied.
  in.SetPosition(3);
  EXPECT_EQ(copy.CopyFrom(&in, 4), 4);
  EXPECT_EQ(copy.DataString(), std::string("\x00\x01\x02payload", 10) + "payl");
  // The source now stands at 7 with three bytes left, so a request for 10 cannot be met.
  EXPECT_THROW(copy.CopyFrom(&in, 10), EReadError);
}

TEST(Streams, ResourceStreamReadsTheModulesResource) {
  static const unsigned char data[] = {'a', 'b', 'c'};
  static const TResourceEntry entries[] = {{TResourceType::RCData, "SOMEDATA", 0, data, sizeof data}};
  HMODULE module = FindClassHInstance(TSample::StaticClass());
  RegisterModuleResources(module, entries);
  // The entry is named SOMEDATA, so the lookup must not depend on case.
  TResourceStream stream(module, "SomeData");
  EXPECT_EQ(ReadAll(stream), "abc");
  EXPECT_THROW(stream.Write("x", 1), EStreamError);
  try {
    TResourceStream missing(module, "NOTHERE");
    // ADD_FAILURE lets the test go on to the unregistering below; FAIL would return and leave the
    // entries behind.
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOTHERE not found");
  }
  UnregisterModuleResources(module);
}

TEST(Streams, ComponentResourceRoundTrip) {
  RegisterClass(TSample::StaticClass());
  Owned<TSample> sample(Construct<TSample>(nullptr));
  sample->SetName("Res");
  sample->Caption = "in a resource";
  TMemoryStream stream;
  stream.WriteComponentRes("TSample", sample.get());
  EXPECT_EQ(stream.Size() % 4, 0);
  stream.SetPosition(0);
  Owned<TSample> read(Construct<TSample>(nullptr));
  stream.ReadComponentRes(read.get());
  EXPECT_EQ(read->Name(), "Res");
  EXPECT_EQ(read->Caption, "in a resource");

  // Eight zero bytes are no resource header and must raise an error, not pass for an empty
  // component.
  TStringStream garbage(std::string(8, '\0'));
  EXPECT_THROW(garbage.ReadComponentRes(read.get()), EInvalidImage);
}

TEST(Streams, ReadComponentResReadsFromTheClassesModule) {
  RegisterClass(TSample::StaticClass());
  Owned<TSample> sample(Construct<TSample>(nullptr));
  sample->SetName("FromResource");
  // The entry below points into this string, so it must stay alive and unchanged while the entry
  // is in use.
  const std::string layout = WriteLayout(sample.get());
  const TResourceEntry entries[] = {{TResourceType::RCData, "TSAMPLE", 0,
                                     reinterpret_cast<const unsigned char*>(layout.data()), layout.size()}};
  HMODULE module = FindClassHInstance(TSample::StaticClass());
  RegisterModuleResources(module, entries);
  Owned<TSample> read(Construct<TSample>(nullptr));
  // The component passed in is filled in place and returned; no second one is made.
  EXPECT_EQ(ReadComponentRes("TSample", read.get()), read.get());
  EXPECT_EQ(read->Name(), "FromResource");
  try {
    ReadComponentRes("TNothing", read.get());
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TNothing not found");
  }
  UnregisterModuleResources(module);
}

// ---------------------------------------------------------------------------

class Registration : public ::testing::Test {
 protected:
  void TearDown() override {
    // Not every test registers all three, so unregistering has to accept a class that is not
    // there.
    UnRegisterClasses({TSample::StaticClass(), TLook::StaticClass(), TSampleRoot::StaticClass()});
    RegisterComponentsProc = nullptr;
  }
};

// Another class of the same name as TSample.
const TClassRecord impostorRecord = {"TSample", TComponent::StaticClass(), "Elsewhere", nullptr, nullptr, {}, {}, {}, {}, {}};

TEST_F(Registration, FindsRegisteredClassesByName) {
  RegisterClasses({TSample::StaticClass(), TLook::StaticClass()});
  RegisterClass(TSample::StaticClass());  // again: no change
  EXPECT_EQ(GetClass("tsample"), TSample::StaticClass());
  EXPECT_EQ(FindClass("TLook"), TLook::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());  // ancestors come along
  EXPECT_EQ(GetClass("TObject"), nullptr);                       // up to TPersistent
  EXPECT_EQ(GetClass("TNothing"), nullptr);
  try {
    FindClass("TNothing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNothing not found");
  }
  try {
    // The name is taken by a different record, which is an error, while the same record registered
    // twice above was accepted.
    RegisterClass(&impostorRecord);
    FAIL();
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), "A class named TSample already exists");
  }
  UnRegisterClass(TSample::StaticClass());
  EXPECT_EQ(GetClass("TSample"), nullptr);
  EXPECT_EQ(GetClass("TLook"), TLook::StaticClass());
}

TEST_F(Registration, ModuleUnloadDropsOnlyThatModulesClasses) {
  RegisterClasses({TSample::StaticClass(), TSampleRoot::StaticClass()});
  HMODULE testModule = FindClassHInstance(TSample::StaticClass());
  ASSERT_NE(testModule, 0u);
  // The base classes must live in another module, or the unload below could not show that it
  // spares them.
  EXPECT_NE(testModule, FindClassHInstance(TComponent::StaticClass()));
  NotifyModuleUnload(testModule);  // as the package loader does
  EXPECT_EQ(GetClass("TSample"), nullptr);
  EXPECT_EQ(GetClass("TSampleRoot"), nullptr);
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());
}

// Global because RecordPalette is installed as a plain function pointer and has no object to keep
// its results in.
std::vector<std::string> palette;
void RecordPalette(const std::string& page, std::span<const TClass> classes) {
  for (TClass c : classes) palette.push_back(page + "/" + c->Name);
}

TEST_F(Registration, RegisterComponentsNeedsTheIDE) {
  EXPECT_THROW(RegisterComponents("Samples", {TSample::StaticClass()}), EComponentError);
  RegisterComponentsProc = &RecordPalette;
  palette.clear();
  RegisterComponents("Samples", {TSample::StaticClass(), TSampleRoot::StaticClass()});
  EXPECT_THAT(palette, ElementsAre("Samples/TSample", "Samples/TSampleRoot"));
}

}  // namespace
