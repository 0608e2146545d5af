/*
 * Turns the items picked in two radio groups into at most two alignment edges, the horizontal one
 * first. AskAlignment reads Edges only after mrOk, so its caller can tell two cases apart: an
 * empty vector is an accepted dialog with no change on either axis, and nullopt is one that was
 * not accepted.
 */
#include "AlignDialog.h"

struct TAlignDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TAlignDialog::HorizontalGroup>("HorizontalGroup", &TRadioGroup::ClassRecord),
      PublishedField<&TAlignDialog::VerticalGroup>("VerticalGroup", &TRadioGroup::ClassRecord),
      PublishedField<&TAlignDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TAlignDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TAlignDialog, "AlignDialog")

namespace {
// The groups' items after "No change", in the layout's order.
constexpr TAlignEdge Horizontal[] = {TAlignEdge::Left, TAlignEdge::HCenter, TAlignEdge::Right, TAlignEdge::HSpace,
                                     TAlignEdge::HWindowCenter};
constexpr TAlignEdge Vertical[] = {TAlignEdge::Top, TAlignEdge::VCenter, TAlignEdge::Bottom, TAlignEdge::VSpace,
                                   TAlignEdge::VWindowCenter};

template <std::size_t N>
void AddChosen(const TRadioGroup* group, const TAlignEdge (&edges)[N], std::vector<TAlignEdge>& chosen) {
  // Item 0 ("No change") and -1 (nothing selected) add no edge. The tables leave item 0 out, hence
  // the shift by one: index 2 in HorizontalGroup gives edges[1], HCenter.
  const int index = group->ItemIndex();
  if (index >= 1 && std::size_t(index) <= N) chosen.push_back(edges[index - 1]);
}
}  // namespace

std::vector<TAlignEdge> TAlignDialog::Edges() const {
  std::vector<TAlignEdge> edges;
  AddChosen(HorizontalGroup, Horizontal, edges);
  AddChosen(VerticalGroup, Vertical, edges);
  return edges;
}

std::optional<std::vector<TAlignEdge>> AskAlignment() {
  Owned<TAlignDialog> dialog(Construct<TAlignDialog>(nullptr));
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->Edges();
}
