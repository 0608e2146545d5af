/*
 * Builds message boxes and file dialogs from ordinary forms and controls, and runs them modally. A
 * message box turns its button set into a row of buttons whose modal results become the answer. A
 * file dialog component holds only properties and events; Execute makes a temporary form object
 * from them, which lists a folder and writes the chosen name back once it is accepted. Before that
 * the path passes MayTake, which may itself put up a message box, and then OnCanClose. A refusal
 * by either leaves the form open.
 */
#include "Dialogs.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "StdCtrls.h"

DEFINE_ENUM_TYPEINFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
DEFINE_ENUM_TYPEINFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                     "mbNoToAll", "mbYesToAll", "mbHelp")
DEFINE_SET_TYPEINFO(TMsgDlgButtons, TMsgDlgBtn)

namespace {

// Name becomes the button's component name and Result the value ShowModal returns. Help has
// mrNone, which does not end a modal form.
struct TButtonKind {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};
// In the order of TMsgDlgBtn.
constexpr TButtonKind ButtonKinds[] = {
    {"Yes", "&Yes", mrYes},         {"No", "&No", mrNo},
    {"OK", "OK", mrOk},             {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},   {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore}, {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll}, {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
};

// Indexed by TMsgDlgType. mtCustom has no entry here, so CreateMessageDialog must test for it
// before indexing.
constexpr const char* TypeCaptions[] = {"Warning", "Error", "Information", "Confirm"};

constexpr int Margin = 12, ButtonWidth = 75, ButtonHeight = 25, ButtonGap = 8, MinimumWidth = 150;

// The first of `preferred` that the box has, else `fallback`.
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> preferred) {
  // The order of `preferred` decides, not that of the set. With none of them present the result is
  // nullopt, and the caller goes on to its next rule.
  for (TMsgDlgBtn b : preferred)
    if (buttons.Contains(b)) return b;
  return std::nullopt;
}

std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons buttons) {
  if (auto b = FirstOf(buttons, {mbOK, mbYes})) return b;
  // Without OK or Yes the first button in enum order is taken: Abort for {mbAbort, mbRetry,
  // mbIgnore}. Only an empty set has no default.
  for (int i = mbYes; i <= mbHelp; ++i)
    if (buttons.Contains(TMsgDlgBtn(i))) return TMsgDlgBtn(i);
  return std::nullopt;
}

std::optional<TMsgDlgBtn> CancelButton(TMsgDlgButtons buttons) {
  if (auto b = FirstOf(buttons, {mbCancel, mbNo})) return b;
  // A lone OK button also answers to Escape. OK beside Help does not, and such a box has no cancel
  // button.
  if (buttons == TMsgDlgButtons{mbOK}) return mbOK;
  return std::nullopt;
}

}  // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  // Holds the form until release() hands it to the caller, so an exception halfway frees it
  // together with the controls it owns.
  Owned<TForm> dialog(CreateNew<TForm>(nullptr));
  dialog->SetName("MessageDlg");
  dialog->SetCaption(type == mtCustom ? Application->Title() : TypeCaptions[type]);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);

  auto* text = Construct<TLabel>(dialog.get());
  text->SetName("Message");
  text->SetParent(dialog.get());
  // The text goes in before the label is measured, as its width and height size the form below.
  text->SetCaption(message);
  text->SetLeft(Margin);
  text->SetTop(Margin);

  std::vector<TMsgDlgBtn> shown;
  for (int i = mbYes; i <= mbHelp; ++i)
    if (buttons.Contains(TMsgDlgBtn(i))) shown.push_back(TMsgDlgBtn(i));
  // Three buttons take 3 * 75 + 2 * 8 = 241. The max keeps an empty set from counting a gap of -1.
  const int row = int(shown.size()) * ButtonWidth + std::max(0, int(shown.size()) - 1) * ButtonGap;
  // The widest of the minimum, the text and the button row wins, the last two with a margin at
  // each side. A short text with one button gives 150, and the button then starts at (150 - 75) /
  // 2 = 37.
  const int width = std::max({MinimumWidth, text->Width() + 2 * Margin, row + 2 * Margin});
  const int top = text->Top() + text->Height() + 2 * Margin;
  dialog->SetClientWidth(width);
  dialog->SetClientHeight(top + ButtonHeight + Margin);

  const std::optional<TMsgDlgBtn> byDefault = DefaultButton(buttons), cancel = CancelButton(buttons);
  int left = (width - row) / 2;
  for (TMsgDlgBtn b : shown) {
    auto* button = Construct<TButton>(dialog.get());
    button->SetName(ButtonKinds[b].Name);
    button->SetParent(dialog.get());
    button->SetCaption(ButtonKinds[b].Caption);
    button->SetBounds(left, top, ButtonWidth, ButtonHeight);
    button->SetModalResult(ButtonKinds[b].Result);
    // An empty optional equals no button, so without a default or cancel choice no button is
    // marked.
    button->SetDefault(byDefault == b);
    button->SetCancel(cancel == b);
    if (byDefault == b) dialog->SetActiveControl(button);
    left += ButtonWidth + ButtonGap;
  }
  return dialog.release();
}

// The form lives just for this call; the result is that of the button which closed it.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  Owned<TForm> dialog(CreateMessageDialog(message, type, buttons));
  return dialog->ShowModal();
}

// As mtCustom the box carries the application's title, and the answer is dropped.
void ShowMessage(const std::string& message) { MessageDlg(message, mtCustom, {mbOK}); }

// ---------------------------------------------------------------------------
// File dialogs

DEFINE_ENUM_TYPEINFO(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                     "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                     "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate",
                     "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks",
                     "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
DEFINE_SET_TYPEINFO(TOpenOptions, TOpenOption)

struct TCommonDialog::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D>("Ctl3D", TypeInfo(Boolean), true),
      OrdProperty<&TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext>("HelpContext", TypeInfo(Integer), 0),
      EventProperty<&TCommonDialog::OnClose>("OnClose", TypeInfo(TNotifyEvent)),
      EventProperty<&TCommonDialog::OnShow>("OnShow", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TCommonDialog, "Dialogs")

struct TOpenDialog::Published {
  // FilterIndex counts from 1, while the form's list box counts from 0; the form converts both
  // ways.
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt>("DefaultExt", TypeInfo(AnsiString)),
      StrProperty<&TOpenDialog::FileName, &TOpenDialog::SetFileName>("FileName", TypeInfo(AnsiString)),
      StrProperty<&TOpenDialog::Filter, &TOpenDialog::SetFilter>("Filter", TypeInfo(AnsiString)),
      OrdProperty<&TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex>("FilterIndex", TypeInfo(Integer), 1),
      StrProperty<&TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir>("InitialDir", TypeInfo(AnsiString)),
      OrdProperty<&TOpenDialog::Options, &TOpenDialog::SetOptions>(
          "Options", TypeInfo(TOpenOptions), std::int64_t(TOpenOptions{ofHideReadOnly, ofEnableSizing})),
      StrProperty<&TOpenDialog::Title, &TOpenDialog::SetTitle>("Title", TypeInfo(AnsiString)),
      EventProperty<&TOpenDialog::OnCanClose>("OnCanClose", TypeInfo(TCloseQueryEvent)),
      EventProperty<&TOpenDialog::OnFolderChange>("OnFolderChange", TypeInfo(TNotifyEvent)),
      EventProperty<&TOpenDialog::OnSelectionChange>("OnSelectionChange", TypeInfo(TNotifyEvent)),
      EventProperty<&TOpenDialog::OnTypeChange>("OnTypeChange", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TOpenDialog, "Dialogs")
DEFINE_PLAIN_CLASS(TSaveDialog, "Dialogs")

namespace {
// The constant exists for its initializer, which registers both classes by name at program start;
// the comma expression supplies its value.
const bool DialogClassesRegistered =
    (RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass()}), true);

namespace fs = std::filesystem;

struct TFileFilter {
  std::string Description;
  // Empty means that every name fits, as Matches has it.
  std::vector<std::string> Patterns;
};

// "Text files|*.txt;*.text|All files|*" as its filters.
std::vector<TFileFilter> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  // `<=` lets a bar at the very end yield one more, empty part, so "Any|" becomes a filter without
  // patterns. An empty string gives no parts at all.
  for (std::size_t start = 0; start <= filter.size() && !filter.empty();) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<TFileFilter> filters;
  // Parts are taken in pairs of description and patterns, and a last one without a partner is
  // dropped: "A|*|B" gives one filter.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilter f{parts[i], {}};
    std::istringstream patterns(parts[i + 1]);
    for (std::string p; std::getline(patterns, p, ';');)
      if (!Trim(p).empty()) f.Patterns.push_back(Trim(p));
    filters.push_back(std::move(f));
  }
  return filters;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
  if (patterns.empty()) return true;
  // One fitting pattern is enough. fnmatch without flags minds the case, so "*.txt" does not take
  // "A.TXT", and lets "*" match a leading dot.
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& p) { return fnmatch(p.c_str(), name.c_str(), 0) == 0; });
}

constexpr const char* ParentItem = "..";
}  // namespace

// The dialog's form and what its controls do (an object, as events bind one).
class TOpenDialog::TDialogForm : public TObject {
 public:
  explicit TDialogForm(TOpenDialog& dialog) : dialog_(dialog), filters_(ParseFilter(dialog.Filter())) {
    form_.reset(CreateNew<TForm>(nullptr));
    form_->SetName("OpenDialog");
    form_->SetCaption(dialog.Title().empty() ? dialog.DefaultTitle() : dialog.Title());
    form_->SetBorderStyle(bsDialog);
    form_->SetPosition(poScreenCenter);
    form_->SetClientWidth(420);
    // The filter list needs 72 more: its height of 64 and a gap of 8. Without filters it is not
    // made and filterList_ stays null.
    form_->SetClientHeight(filters_.empty() ? 300 : 372);
    folderLabel_ = Add<TLabel>("FolderLabel", 8, 8, 404, 16);
    fileList_ = Add<TListBox>("FileList", 8, 28, 404, 200);
    fileList_->OnClick = MakeEvent<TNotifyEvent, &TDialogForm::ItemChosen>(this);
    fileList_->OnDblClick = MakeEvent<TNotifyEvent, &TDialogForm::ItemOpened>(this);
    nameEdit_ = Add<TEdit>("FileNameEdit", 8, 236, 404, 21);
    if (!filters_.empty()) {
      filterList_ = Add<TListBox>("FilterList", 8, 264, 404, 64);
      for (const TFileFilter& f : filters_) filterList_->Items()->Add(f.Description);
      // An index out of range is pulled to the nearest filter: 0 selects the first, 9 of two the
      // second. It must be set before EnterFolder below, since filling the list asks for the
      // chosen patterns.
      filterList_->SetItemIndex(std::clamp(dialog.FilterIndex(), 1, int(filters_.size())) - 1);
      filterList_->OnClick = MakeEvent<TNotifyEvent, &TDialogForm::FilterChosen>(this);
    }
    const int buttons = form_->ClientHeight() - 33;
    auto* accept = Add<TButton>("OpenButton", 256, buttons, 75, 25);
    accept->SetCaption(dialog.AcceptCaption());
    accept->SetDefault(true);
    // This button gets no modal result, unlike Cancel: Accept decides whether the form may close
    // and sets mrOk itself.
    accept->OnClick = MakeEvent<TNotifyEvent, &TDialogForm::Accept>(this);
    auto* cancel = Add<TButton>("CancelButton", 337, buttons, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // Only the name is shown here; the folder part of FileName is used by StartFolder.
    nameEdit_->SetText(fs::path(dialog.FileName()).filename().string());
    form_->SetActiveControl(nameEdit_);
    // Comes last because it fills controls made above. It also fires OnFolderChange, so that event
    // arrives before OnShow.
    EnterFolder(StartFolder());
  }

  bool Run() {
    if (dialog_.OnShow.Assigned()) dialog_.OnShow(&dialog_);
    const bool accepted = form_->ShowModal() == mrOk;
    if (dialog_.OnClose.Assigned()) dialog_.OnClose(&dialog_);
    // Written back only on acceptance, so a cancelled dialog keeps its old filter index; Accept
    // sets the file name under the same condition.
    if (accepted && filterList_) dialog_.SetFilterIndex(filterList_->ItemIndex() + 1);
    return accepted;
  }

 private:
  template <class T>
  T* Add(const char* name, int left, int top, int width, int height) {
    // The form owns the control and frees it, so the pointers kept in this class must not be
    // deleted.
    auto* c = Construct<T>(form_.get());
    c->SetName(name);
    c->SetParent(form_.get());
    c->SetBounds(left, top, width, height);
    return c;
  }

  fs::path StartFolder() const {
    std::error_code ec;
    // InitialDir goes before the folder of FileName, and the current directory is the last resort.
    // With an error code a bad path counts as no directory instead of throwing.
    for (const fs::path& dir : {fs::path(dialog_.InitialDir()), fs::path(dialog_.FileName()).parent_path()})
      if (!dir.empty() && fs::is_directory(dir, ec)) return fs::absolute(dir).lexically_normal();
    return fs::current_path();
  }

  const std::vector<std::string>& Patterns() const {
    // Static because a reference is returned; the empty list stands for no filter and takes every
    // file.
    static const std::vector<std::string> all;
    return filterList_ && filterList_->ItemIndex() >= 0 ? filters_[std::size_t(filterList_->ItemIndex())].Patterns
                                                        : all;
  }

  // The folders first, then the files the filter takes, each sorted.
  void Fill() {
    std::vector<std::string> folders, files;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty list rather than an
    // exception.
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with('.') && !dialog_.Options().Contains(ofForceShowHidden)) continue;
      // The slash marks folders in the list and stays in the name when one is chosen. Filters
      // apply to files only, so that folders remain reachable.
      if (e.is_directory(ec)) folders.push_back(name + "/");
      else if (Matches(Patterns(), name)) files.push_back(name);
    }
    // Plain string order, in which capitals come before small letters.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    TStrings* items = fileList_->Items();
    items->Clear();
    // The root has no relative part and so gets no parent entry.
    if (folder_.has_relative_path()) items->Add(ParentItem);
    for (const std::string& name : folders) items->Add(name);
    for (const std::string& name : files) items->Add(name);
  }

  void EnterFolder(const fs::path& folder) {
    // Set before Fill, which reads it. The event comes last, when the label and list already show
    // the new folder.
    folder_ = folder;
    folderLabel_->SetCaption(folder_.string());
    Fill();
    if (dialog_.OnFolderChange.Assigned()) dialog_.OnFolderChange(&dialog_);
  }

  void ItemChosen(TObject*) {
    if (fileList_->ItemIndex() < 0) return;
    // The edit box is the one source Accept reads, so a click only copies the item there; a double
    // click does the same and then accepts.
    nameEdit_->SetText(fileList_->Items()->Strings(fileList_->ItemIndex()));
    if (dialog_.OnSelectionChange.Assigned()) dialog_.OnSelectionChange(&dialog_);
  }
  void ItemOpened(TObject* sender) {
    ItemChosen(sender);
    Accept(sender);
  }
  void FilterChosen(TObject*) {
    // The folder is read again with the new patterns, while the typed name stays.
    Fill();
    if (dialog_.OnTypeChange.Assigned()) dialog_.OnTypeChange(&dialog_);
  }

  // Open: into a folder, or the file taken.
  void Accept(TObject*) {
    const std::string typed = Trim(nameEdit_->Text());
    if (typed.empty()) return;
    // A typed absolute path replaces folder_ altogether, as the path operator does, so
    // "/tmp/a.txt" works from any folder.
    fs::path path = typed == ParentItem ? folder_.parent_path() : (folder_ / typed).lexically_normal();
    std::error_code ec;
    // Folders are tested before the extension is added, or "src" would be looked up as "src.txt"
    // and never entered.
    if (fs::is_directory(path, ec)) {
      nameEdit_->SetText("");
      EnterFolder(path);
      return;
    }
    // DefaultExt is written without its dot: "txt" turns "notes" into "notes.txt" and leaves
    // "notes.md" alone. It is added before MayTake, so that the tests see the final path.
    if (path.extension().empty() && !dialog_.DefaultExt().empty()) path += "." + dialog_.DefaultExt();
    if (!dialog_.MayTake(path.string())) return;
    // Starts as true, so without a handler the file is accepted.
    bool canClose = true;
    if (dialog_.OnCanClose.Assigned()) dialog_.OnCanClose(&dialog_, canClose);
    if (!canClose) return;
    dialog_.SetFileName(path.string());
    // Ends the ShowModal call in Run; each earlier return leaves the form open for another try.
    form_->SetModalResult(mrOk);
  }

  // The component must outlive this object, which reads its properties and fires its events
  // throughout.
  TOpenDialog& dialog_;
  std::vector<TFileFilter> filters_;
  Owned<TForm> form_;
  TLabel* folderLabel_ = nullptr;
  TListBox* fileList_ = nullptr;
  TEdit* nameEdit_ = nullptr;
  TListBox* filterList_ = nullptr;
  fs::path folder_;
};

// The temporary lasts until Run returns, so each call builds a new form from the current
// properties and frees it afterwards.
bool TOpenDialog::Execute() { return TDialogForm(*this).Run(); }

bool TOpenDialog::MayTake(const std::string& path) const {
  std::error_code ec;
  const fs::path file(path);
  // With both options set a missing file is reported first, and only one message appears.
  if (options_.Contains(ofFileMustExist) && !fs::exists(file, ec)) {
    MessageDlg(file.filename().string() + "\nFile not found.", mtWarning, {mbOK});
    return false;
  }
  if (options_.Contains(ofPathMustExist) && !fs::is_directory(file.parent_path(), ec)) {
    MessageDlg(file.parent_path().string() + "\nPath does not exist.", mtWarning, {mbOK});
    return false;
  }
  return true;
}

bool TSaveDialog::MayTake(const std::string& path) const {
  if (!inherited::MayTake(path)) return false;
  std::error_code ec;
  const fs::path file(path);
  // The inherited tests come first, so the question is put only for a path that passed them. It
  // appears only when the option is set and the file exists, and any answer but Yes refuses.
  return !Options().Contains(ofOverwritePrompt) || !fs::exists(file, ec) ||
         MessageDlg(file.filename().string() + " already exists.\nDo you want to replace it?", mtWarning,
                    {mbYes, mbNo}) == mrYes;
}
