#pragma once
// The dialog that inserts music or a movie at the source view's selection: an embedded
// player, background music, a Flash movie or a Director movie, with the file (chosen as a
// path relative to the page), the loop, the volume and the size. OK writes the markup as one
// undoable edit and has the design view rebuilt from the source.
#include "foundation/FrameRoles.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class CBgmDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 227;
  static constexpr int kKind = 1012;
  static constexpr int kLoop = 1013;
  static constexpr int kHeight = 1015;
  static constexpr int kFile = 1016;
  static constexpr int kWidth = 1017;
  static constexpr int kVolume = 1018;
  static constexpr int kBrowse = 1004;
  enum Kind { kEmbed = 0, kBgSound = 1, kFlash = 2, kDirector = 3 };

  // The markup goes into the source through the frame's roles (any may be null).
  explicit CBgmDlg(CWnd* parent = nullptr, const FrameRoles& roles = {}) : CDialog(kTemplateId, parent), m_roles(roles) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The markup of a kind with the dialog's current fields; empty for no kind. Every value is
  // written inside quotes with its quotes and markup characters as references.
  CString BuildMarkup(int kind) const;

  // The fields as the templates read them; a list without a selection gives "".
  CString GetFileText() const;
  CString GetWidthText() const;
  CString GetHeightText() const;
  CString GetVolumeText() const;
  CString GetLoopCount() const;
  CString GetLoopFlag() const;

 protected:
  void OnBrowse();
  void OnKindSelected();
  DECLARE_MESSAGE_MAP()

 private:
  void FillKindList();
  void FillHeightList();
  void FillWidthList();
  void FillVolumeList();
  void FillLoopList();
  void FillList(int id, std::initializer_list<const char16_t*> items);
  void BrowseMediaFile();
  void EnableVolumeAndLoop(BOOL volume, BOOL loop);
  CString FieldText(int id) const;
  // Replaces the source view's selection with the markup; FALSE when there is no source view.
  BOOL InsertMarkup(const CString& markup);

  FrameRoles m_roles;
};
