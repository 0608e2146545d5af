// Qzwdlg: the new-container wizard's dialog, in which the developer picks the
// container class to derive from, the mode and the name of the new class.
//
// Its layout is the stored form TQZWDIALOG of the design package. Once read,
// the tree lists every registered container class under the node of its
// parent class, and the picture follows the selected class and the mode.
#pragma once

#include <string_view>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"

class TQzWDialog : public TForm {
  DECLARE_CLASS(TQzWDialog, TForm)
 public:
  TTreeView* Qztree = nullptr;
  TStaticText* Qztext = nullptr;
  TImage* Qzimage = nullptr;
  TImageList* Qzimagelist = nullptr;
  TBevel* Bevel1 = nullptr;
  TRadioGroup* Qzradio = nullptr;
  TLabel* Qzlabel = nullptr;
  TBitBtn* Qzfinish = nullptr;
  TBitBtn* Qzcancel = nullptr;
  TStatusBar* Qzstatus = nullptr;
  TEdit* QzeditClassName = nullptr;
  TLabel* Qzlabel2 = nullptr;

  // Bound by name from the stored form.
  void QztreeChange(TObject* sender, TTreeNode* node);
  void QzradioClick(TObject* sender);

  // The first node in tree order whose text is `className`, letter case
  // ignored; null when there is none.
  TTreeNode* GetContainerNode(std::string_view className) const;
  // Shows the selected class's name and the picture of its base container
  // kind in the chosen mode.
  void SelectImage();
  // Appends a node for every registered container class, in registration
  // order: base container classes as roots, every other class as the last
  // child of its parent class's node, or as a root when that has none.
  void LoadNodes();

 protected:
  // Fills the tree and selects its first node.
  void Loaded() override;
};

// The dialog of the wizard run under way; null between runs.
extern TQzWDialog* QzWDialog;
