/*
 * Fills the dialog's tree with the registered container classes once the stored form is read, and
 * shows the name and picture that belong to the selected node. Each node carries its class
 * reference as data, which SelectImage turns back into a base container index. A change of node
 * and a click on the mode both end in SelectImage, so the picture depends on the two together.
 */
#include "Qzwdlg.h"

#include "Qzreg.h"
#include "SysUtils.h"

TQzWDialog* QzWDialog = nullptr;

// The stored form finds fields and handlers by these strings, so renaming a member means changing
// the form as well.
struct TQzWDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TQzWDialog::Qztree>("Qztree", &TTreeView::ClassRecord),
      PublishedField<&TQzWDialog::Qztext>("Qztext", &TStaticText::ClassRecord),
      PublishedField<&TQzWDialog::Qzimage>("Qzimage", &TImage::ClassRecord),
      PublishedField<&TQzWDialog::Qzimagelist>("Qzimagelist", &TImageList::ClassRecord),
      PublishedField<&TQzWDialog::Bevel1>("Bevel1", &TBevel::ClassRecord),
      PublishedField<&TQzWDialog::Qzradio>("Qzradio", &TRadioGroup::ClassRecord),
      PublishedField<&TQzWDialog::Qzlabel>("Qzlabel", &TLabel::ClassRecord),
      PublishedField<&TQzWDialog::Qzfinish>("Qzfinish", &TBitBtn::ClassRecord),
      PublishedField<&TQzWDialog::Qzcancel>("Qzcancel", &TBitBtn::ClassRecord),
      PublishedField<&TQzWDialog::Qzstatus>("Qzstatus", &TStatusBar::ClassRecord),
      PublishedField<&TQzWDialog::QzeditClassName>("QzeditClassName", &TEdit::ClassRecord),
      PublishedField<&TQzWDialog::Qzlabel2>("Qzlabel2", &TLabel::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TTVChangedEvent, &TQzWDialog::QztreeChange>("QztreeChange", TypeInfo(TTVChangedEvent)),
      PublishedMethod<TNotifyEvent, &TQzWDialog::QzradioClick>("QzradioClick", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TQzWDialog, "Qzwdlg")

void TQzWDialog::Loaded() {
  inherited::Loaded();
  LoadNodes();
  // An empty tree (no registry entries at all) leaves the dialog without a selection.
  if (TTreeNode* first = Qztree->Items()->GetFirstNode()) first->SetSelected(true);
}

void TQzWDialog::LoadNodes() {
  TTreeNodes* nodes = Qztree->Items();
  const int count = GetCustomContainerClassListCount();
  // Only the direct parent is looked up, and only among nodes already added. With TBox in the
  // tree, TAddressBoxBase goes under it and TAddressBox under that; registered the other way
  // round, TAddressBox would find no parent node and become a root.
  for (int i = 0; i < count; ++i) {
    TClass cls = GetCustomContainerClass(i);
    void* data = const_cast<TClassRecord*>(cls);
    if (IsBaseContainer(cls) != -1) {
      nodes->AddObject(nullptr, cls->ClassName(), data);
    } else {
      TClass parent = cls->ClassParent();
      TTreeNode* parentNode = parent ? GetContainerNode(parent->ClassName()) : nullptr;
      nodes->AddChildObject(parentNode, cls->ClassName(), data);
    }
  }
}

TTreeNode* TQzWDialog::GetContainerNode(std::string_view className) const {
  // GetNext walks the whole tree depth first, children included, so a parent is found at any
  // level.
  for (TTreeNode* node = Qztree->Items()->GetFirstNode(); node; node = node->GetNext())
    if (AnsiCompareText(node->Text(), className) == 0) return node;
  return nullptr;
}

void TQzWDialog::SelectImage() {
  TTreeNode* selected = Qztree->Selected();
  if (!selected) return;  // no selection: the text and the picture stay as they are
  const int base = GetBaseContainer(static_cast<TClass>(selected->Data()));
  if (base == -1) return;
  TBitmap picture;
  // TQzWizard::Execute reads this text back as the chosen class's name, so it is more than
  // display.
  Qztext->SetText(selected->Text());
  // The image list holds the pictures in runs of six, one run for each mode: base 2 gives picture
  // 2 in mode 0 and picture 8 in mode 1.
  Qzimagelist->GetBitmap(base + 6 * Qzradio->ItemIndex(), &picture);
  Qzimage->Picture()->Bitmap()->Assign(&picture);
}

void TQzWDialog::QztreeChange(TObject*, TTreeNode*) { SelectImage(); }

void TQzWDialog::QzradioClick(TObject*) { SelectImage(); }

DEFINE_EMPTY_UNIT(Qzwdlg)
