#pragma once
// CTB_InsAnchor: the link-and-anchor panel of the insert-link button. Its source icon is
// dragged onto the element that is to become the link, its target icon onto the element the
// link is to lead to (a double click on the target icon chooses a file instead); each edit
// beside an icon shows what was picked. The run button then finds or makes a named anchor at
// the target, finds or makes a link around or inside the source, and points the link at the
// anchor ("#name") or at the file. The views' drop target hands the dropped icons here.
//
// Threads: UI thread only.
#include "foundation/IAnchorDropHandler.h"
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "platform/mfc/CommonControlWnds.h"
#include "platform/mfc/ImageList.h"

class CStrArray;

class CTB_InsAnchor : public CTB_Base, public IAnchorDropHandler {
 public:
  static constexpr UINT IDD = 210;
  static constexpr int IDC_RUN = 1006;
  static constexpr int IDC_SOURCE = 1005;
  static constexpr int IDC_SOURCE_TEXT = 1016;
  static constexpr int IDC_TARGET = 1004;
  static constexpr int IDC_TARGET_TEXT = 1017;
  static constexpr UINT kSourceBitmap = 230;
  static constexpr UINT kTargetBitmap = 231;

  CTB_InsAnchor();
  ~CTB_InsAnchor() override;

  // The insert-link command: the panel does all its work itself.
  void OnInsertCommand() {}

  // ---- what the views' drop target asks ----
  DWORD QueryDropEffect() override;
  void OnSourceDropped() override;
  void OnTargetDropped() override;

  // The element under the cursor in the design view (a picture or an empty element itself,
  // else the element holding the drop caret or the selection), or the element at the source
  // caret while the source view is active.
  void GetDropElement(CElementPtr& element) const;
  static BOOL IsDropAllowed(const CElementPtr& element);
  // A file outside the page as the target, as a reference relative to the page.
  void SetExternalTarget(const CString& reference);

  // Makes the link: the anchor at the target (found or made, with a name), the link at the
  // source (found or made), its href "#name" or the file's reference. Both picks are cleared.
  void OnRun();
  // The first "new_anchor_name%d" from 1 that no name or id of the page uses.
  CString NewAnchorName() const;
  static CString FindFreeAnchorName(const CStrArray& used);

  BOOL CanRun() const;
  void EnableRun(BOOL enable);
  void ClearSource();
  void ClearTarget();
  const CElementPtr& GetSource() const { return m_source; }
  const CElementPtr& GetTarget() const { return m_target; }
  const CString& GetExternalReference() const { return m_external; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CImageList m_sourceImages;
  CImageList m_targetImages;
  CDSButton m_sourceButton;
  CDSButton m_targetButton;
  CToolTipCtrl m_toolTip;

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT OnNotifyMessage(WPARAM wParam, LPARAM lParam);
  void OnSourceClicked();
  void OnTargetClicked();
  void OnTargetDoubleClicked();

 private:
  void LoadIcons();
  void AddToolTips();
  // Drags the icon of the button: the source's or the target's mark, to be dropped on a view.
  void StartIconDrag(int buttonId);
  // What an edit shows of a picked element: its text, or its HTML when it has none, without
  // control characters.
  void ShowElement(int editId, const CElementPtr& element);
  // The anchor at the target and its name; false when the target is no longer in the page.
  bool MakeAnchor(CElementPtr& anchor, CString& name);
  // The nearest element holding both (either one alone when the other is empty).
  static CElementPtr CommonAncestor(const CElementPtr& first, const CElementPtr& second);

  CElementPtr m_source;
  CElementPtr m_target;
  CString m_external;  // never set together with m_target
};
