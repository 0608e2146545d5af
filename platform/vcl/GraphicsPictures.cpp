// Graphics: pictures, which hold a graphic of any of the unit's classes.
#include "Graphics.h"

#include "GraphicsInternal.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace GraphicsInternal;

namespace {

// Lets a picture own at most one graphic, a bitmap or an icon, and swap it for another kind at run
// time. Loading, reading and assigning each build a complete new graphic first and then hand it to
// ReplaceGraphic, which frees the old one, hooks the new one's OnChange and reports the change. A
// later change in the graphic itself reaches the picture's OnChange through GraphicChanged. For
// streaming, the class name is stored ahead of the graphic's data, so that reading knows what to
// create.
constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";

}  // namespace

// ---------------------------------------------------------------------------
// TPicture

DEFINE_PLAIN_CLASS(TPicture, "Graphics")

TPicture::~TPicture() = default;

namespace {
// The graphic classes a picture can hold and read back by name.
constexpr TClass GraphicClasses[] = {&TBitmap::ClassRecord, &TIcon::ClassRecord};

// The caller owns the result. The cast is unchecked, so cls must be a TGraphic class.
TGraphic* NewGraphic(TClass cls) { return static_cast<TGraphic*>(cls->NewInstance()); }

std::string LowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension, while "x/Y.BMP"
  // gives "bmp".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return LowerCase(path.substr(dot + 1));
}
}  // namespace

void TPicture::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) SetGraphic(nullptr);
  else if (TPicture* p = DynCast<TPicture>(source)) SetGraphic(p->Graphic());
  else if (TGraphic* g = DynCast<TGraphic>(source)) SetGraphic(g);
  else inherited::Assign(source);
}

void TPicture::SetGraphic(TGraphic* graphic) {
  if (!graphic) {
    ReplaceGraphic(nullptr);
    return;
  }
  // Copied before the old graphic is freed, so passing the picture's own graphic works, and a
  // failed copy leaves the picture as it was.
  Owned<TGraphic> copy(NewGraphic(graphic->ClassType()));
  copy->Assign(graphic);
  ReplaceGraphic(copy.release());
}

// Takes ownership of fresh, which must not be the graphic already held: reset would delete it.
void TPicture::ReplaceGraphic(TGraphic* fresh) {
  graphic_.reset(fresh);
  if (fresh) fresh->OnChange = MakeEvent<TNotifyEvent, &TPicture::GraphicChanged>(this);
  Changed();
}

TBitmap* TPicture::Bitmap() {
  // Asking for a bitmap discards a graphic of another kind and reports a change; Icon does the
  // same the other way round.
  if (!Is<TBitmap>(graphic_.get())) ReplaceGraphic(new TBitmap);
  return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon() {
  if (!Is<TIcon>(graphic_.get())) ReplaceGraphic(new TIcon);
  return static_cast<TIcon*>(graphic_.get());
}

void TPicture::LoadFromFile(const std::string& path) {
  std::string ext = LowerExtension(path);
  TClass cls = ext == "bmp" ? TBitmap::StaticClass() : ext == "ico" ? TIcon::StaticClass() : nullptr;
  if (!cls) throw EInvalidGraphic(Format(SUnknownExtension, {ext}));
  Owned<TGraphic> graphic(NewGraphic(cls));
  graphic->LoadFromFile(path);
  // Reached only after a successful load, so a bad file keeps the old graphic.
  ReplaceGraphic(graphic.release());
}

void TPicture::SaveToFile(const std::string& path) const {
  if (graphic_) graphic_->SaveToFile(path);
}

TBytes TPicture::WriteData() const {
  std::string name = graphic_ ? graphic_->ClassName() : "";
  TBytes out(1 + name.size());
  // One length byte, the name, then the graphic's own data; a picture without a graphic is a
  // single zero byte.
  out[0] = std::uint8_t(name.size());
  std::copy(name.begin(), name.end(), out.begin() + 1);
  if (graphic_) {
    TBytes data = graphic_->WriteData();
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

void TPicture::ReadData(std::span<const std::uint8_t> data) {
  ByteReader r(data, "Invalid picture data");
  const std::size_t length = r.U8(0);
  std::span<const std::uint8_t> nameBytes = r.Slice(1, length);
  const std::string name(nameBytes.begin(), nameBytes.end());
  if (name.empty()) {
    ReplaceGraphic(nullptr);
    return;
  }
  auto known = std::find_if(std::begin(GraphicClasses), std::end(GraphicClasses),
                            [&](TClass c) { return c->ClassNameIs(name); });
  if (known == std::end(GraphicClasses)) throw EInvalidGraphic(Format("Unknown graphic class %s", {name}));
  Owned<TGraphic> graphic(NewGraphic(*known));
  // Skips the length byte and the name: a five-letter name puts the data at offset 6.
  graphic->ReadData(data.subspan(1 + length));
  ReplaceGraphic(graphic.release());
}

void TPicture::DefineProperties(TFiler* filer) {
  const TPicture* ancestor = DynCast<TPicture>(filer->Ancestor());
  // With an ancestor, only a difference is written. A picture cleared of its ancestor's graphic
  // therefore writes the zero byte, which ReadData turns back into no graphic.
  const bool hasData = ancestor ? ancestor->WriteData() != WriteData() : graphic_ != nullptr;
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(ReadToEnd(s)); }, [this](TStream& s) { WriteBytes(s, WriteData()); },
      hasData);
}

void TPicture::Changed() {
  if (OnChange.Assigned()) OnChange(this);
}

void TPicture::GraphicChanged(TObject*) { Changed(); }
