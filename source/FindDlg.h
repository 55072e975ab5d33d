#pragma once
// CFindDlg: the main window's modeless find dialog (template 150). Its upper group finds,
// marks and replaces text in the source view, always forward from a start position to the
// end of the text (nothing wraps around); its lower group lists design-page elements by tag,
// attribute and style (FindDlg_Elements.cpp).
//
// Mark and Replace all dispatch the waiting messages after each hit so that painting and a
// click on "キャンセル" get through; while such a run is busy the main window is disabled and
// every other action of the dialog is refused, so nothing can edit the text under the loop
// or destroy the dialog in the middle of it.
//
// Threads: UI thread only.
#include <vector>

#include "foundation/FrameRoles.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"
#include "source/SearchRes.h"
#include "widgets/ColButton.h"

class CRichSView;
class CStrArray;
class style_array;

class CFindDlg : public CDialog {
 public:
  enum { IDD = 150 };
  // Controls of the upper group.
  static constexpr UINT kSearchText = 1012;
  static constexpr UINT kReplaceText = 1022;
  static constexpr UINT kMatchCase = 1092;
  static constexpr UINT kWholeWord = 1093;
  static constexpr UINT kScope = 1095;
  static constexpr UINT kFind = 1;
  static constexpr UINT kMark = 1031;
  static constexpr UINT kReplace = 3;
  static constexpr UINT kReplaceAll = 4;
  static constexpr UINT kColours = 1059;
  static constexpr UINT kProgress = 1096;
  // Controls of the lower group.
  static constexpr UINT kTag = 1013;
  static constexpr UINT kAttrName = 1014;
  static constexpr UINT kAttrValue = 1015;
  static constexpr UINT kInlineName = 1016;
  static constexpr UINT kInlineValue = 1017;
  static constexpr UINT kCurrentName = 1018;
  static constexpr UINT kCurrentValue = 1019;
  static constexpr UINT kRuntimeName = 1020;
  static constexpr UINT kRuntimeValue = 1021;
  static constexpr UINT kUpdateList = 1004;
  static constexpr UINT kResults = 1026;

  // It searches the source and lists the elements of the page the frame's views show.
  explicit CFindDlg(const FrameRoles& roles);
  ~CFindDlg() override;

  // Creates the hidden window, owned by the application's main window.
  BOOL CreateModeless();
  // Shows the window as the user left it.
  void Show();

  BOOL OnInitDialog() override;
  // Hides the window (contents stay); while a run is busy it asks the run to stop instead.
  void OnCancel() override;
  void OnOK() override { OnSearch(); }

  void OnSearch();
  void OnMark();
  void OnReplace();
  void OnReplaceAll();
  void OnColourSetting();

  // ---- element search of the lower group (FindDlg_Elements.cpp) ----
  void OnDropDownTag();
  void OnDropDownAttrName();
  void OnDropDownAttrValue();
  // Any of the inline or runtime style lists (1016, 1017, 1020, 1021).
  void FillStyleList(UINT id);
  void FillCurrentStyleNames();
  void FillCurrentStyleValues();
  void OnUpdateList();
  void OnClickResult(NMHDR* header, LRESULT* result);
  // The text the control shows, cut before its last blank (the list's " (count)"); "" when
  // the condition is not set.
  CString GetConditionValue(UINT id) const;
  // 1 when the element meets every condition that is set; the condition of `id` is tested
  // with `value` instead of the control's (id 0: all as the controls show them).
  int MatchesConditions(IHTMLElement* element, UINT id, LPCWSTR value) const;
  const CArray<CSearchRes>& GetResults() const { return m_results; }

  BOOL IsBusy() const { return m_busy != 0; }
  COLORREF GetMarkTextColour() const { return m_colourButton.textColor; }
  COLORREF GetMarkBackColour() const { return m_colourButton.faceColor; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnDropDownStyle(UINT id);

 private:
  // Scope of the search: where it starts and the last position a hit may begin at (-1: none).
  struct Prepared {
    CString text;
    CString replacement;
    BOOL matchCase = FALSE;
    BOOL wholeWord = FALSE;
    int scope = 0;
    int start = 0;
    int limit = -1;
  };
  // Reads the search text (and the replacement), the options and the scope; the texts join
  // the top of their combo boxes' lists.
  void Prepare(Prepared& p, BOOL withReplacement);
  static void RememberText(CWnd* combo, const CString& text);
  // Null when the frame or its source view is gone.
  CRichSView* SourceEdit() const;
  int Search(const Prepared& p, int start) const;
  // Busy runs: the other actions and the main window off, the run's button reads "キャンセル".
  void BeginRun(UINT button);
  void EndRun(UINT button, LPCWSTR caption);
  // Shows the progress and dispatches the waiting messages; FALSE when the program is ending.
  BOOL ShowProgressAndPump(LPCWSTR format, int count);
  void EnableOtherActions(UINT running, BOOL enable);
  // Every element of the design document in document order.
  void CollectElements(std::vector<CComPtr<IHTMLElement>>& elements) const;
  // The style rows of an element: every readable property with its current value.
  static void CollectStyleRows(IHTMLElement* element, style_array& rows);
  // Empties the list and fills it with the entries.
  void FillList(UINT id, const CStrArray& entries);

  FrameRoles m_roles;
  int m_busy = 0;
  int m_cancelRequest = 0;
  // Its face is the mark background colour, its caption the mark text colour.
  CColButton m_colourButton;
  CArray<CSearchRes> m_results;
};
