// Small component classes that publish one property of each kind, and a
// root that delivers its owned components as children, for the streaming
// tests.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"

enum TShade : std::uint8_t { shLight, shMedium, shDark };
using TShades = TSet<TShade>;
using TPaint = std::int32_t;  // written as identifiers: pnRed, pnGreen
using TMoney = long double;   // a currency
using TResizeEvent = TEvent<TObject*, int>;
DECLARE_TYPEINFO(TShade)
DECLARE_TYPEINFO(TShades)
DECLARE_TYPEINFO(TPaint)
DECLARE_TYPEINFO(TMoney)
DECLARE_TYPEINFO(TResizeEvent)

constexpr TPaint pnRed = 0x0000FF;
constexpr TPaint pnGreen = 0x00FF00;

// What Loaded, GetChildren and SetChildOrder were called with, in order.
struct StreamingLog {
  std::vector<std::string> Loaded;
  std::vector<std::string> ChildrenAsked;
  std::vector<std::pair<std::string, int>> ChildOrder;
  std::vector<bool> CreatedLoading;           // csLoading already set in Create
  std::vector<TComponentState> ProbeStates;  // the state while a property was read
  static StreamingLog& Get();
  void Clear() { *this = {}; }
};

class TLook : public TPersistent {
  DECLARE_CLASS(TLook, TPersistent)
 public:
  std::string Face;
  std::int32_t Size = 8;
  void Assign(TPersistent* source) override;
};

class TSampleItem : public TCollectionItem {
  DECLARE_CLASS(TSampleItem, TCollectionItem)
 public:
  std::string Caption;
  std::int32_t Width = 50;
  void Assign(TPersistent* source) override;
};

class TSample : public TComponent {
  DECLARE_CLASS(TSample, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;
  void Loaded() override;

  std::int32_t Count = 0;
  std::int32_t Limit = 10;  // no default: always written
  TShade Shade = shMedium;
  TShades Shades;
  bool Active = false;
  bool Hidden = false;  // not stored while Count is 99
  std::string Caption;
  std::string Wide;
  char Letter = 0;
  double Ratio = 0;
  float Scale = 0;
  long double Precise = 0;
  TMoney Money = 0;
  TDateTime When = 0;
  std::int64_t Big = 0;
  std::uint8_t Small = 0;
  TPaint Paint = pnRed;
  TSample* Buddy = nullptr;
  TNotifyEvent OnPing;
  TResizeEvent OnResize;
  std::string Blob;  // a binary defined property
  std::int32_t Probe() const { return 0; }
  void SetProbe(std::int32_t) { StreamingLog::Get().ProbeStates.push_back(ComponentState()); }

  TLook* Look() const { return look_; }
  TStringList* Lines() const { return lines_; }
  void SetLines(TStringList* lines) { lines_->Assign(lines); }
  TOwnedCollection* Items() const { return items_; }
  void SetItems(TOwnedCollection* items) { items_->Assign(items); }

 protected:
  void DefineProperties(TFiler* filer) override;

 private:
  bool HiddenStored() const { return Count != 99; }
  TLook* look_ = nullptr;
  TStringList* lines_ = nullptr;
  TOwnedCollection* items_ = nullptr;
};

// A root like a form or data module: its owned components are its children
// in ownership order, and SetChildOrder moves them there.
class TSampleRoot : public TComponent {
  DECLARE_CLASS(TSampleRoot, TComponent)
 public:
  void Loaded() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

  void Ping(TObject* sender) { pinged = sender; }
  void Resize(TObject*, int) {}

  TSample* First = nullptr;
  TSample* Second = nullptr;
  TObject* pinged = nullptr;
  std::int32_t Level = 0;
};

// Designed descendants with stored layouts of their own.
class TSampleRoot1 : public TSampleRoot {
  DECLARE_CLASS(TSampleRoot1, TSampleRoot)
};
class TSampleRoot2 : public TSampleRoot1 {
  DECLARE_CLASS(TSampleRoot2, TSampleRoot1)
};

// A container that, like the product's boxes, reads its designed
// descendant's own layout while it is constructed.
class TSampleBox : public TComponent {
  DECLARE_CLASS(TSampleBox, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Loaded() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
};
class TSampleBox1 : public TSampleBox {
  DECLARE_CLASS(TSampleBox1, TSampleBox)
};

// The binary layout of a root and its children.
std::string WriteLayout(TComponent* root, TComponent* ancestor = nullptr);
void ReadLayout(const std::string& bytes, TComponent* root);
