#pragma once
// CKeyPop: the completion list beside the source caret. It takes the candidates of the
// completion thread, completes the lists that need the design page (attribute names, values
// used in the page, classes, ids, anchors, map names), follows what is typed after it opened
// as a prefix that selects the best entry, takes the navigation keys the source view withholds
// while it is shown, and writes the chosen entry into the source with the small edits that
// complete it (quotes after "=", the end tag after a new start tag, the comment frame).
//
// Threads: UI thread only; records from the completion thread arrive with messages and are
// the pop-up's from then on.
#include <memory>

#include "foundation/SizeDialog.h"
#include "platform/mfc/String.h"
#include "source/KeyResult.h"
#include "source/ListInKeyPop.h"

class CDesignView;
class CRichSView;
class CStrArray;
class CTipWnd;

class CKeyPop : public CSizeDialog {
 public:
  static constexpr UINT kTemplate = 193;
  static constexpr UINT kListId = 1018;

  CKeyPop();
  ~CKeyPop() override;

  // The source control it completes, the design view whose page completes lists, and the
  // tip window of its entry tips (each may be null).
  void Attach(CRichSView* source, CDesignView* design, CTipWnd* tip);
  // Creates the hidden window with the parent.
  BOOL CreatePopup(CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange*) override {}

  // Code 15: a candidate record, owned from the call on.
  void OnCandidates(key_result* record);
  // Codes 16 to 21 and 53.
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnListDblClk();

  // What the list is built from, after the markers were resolved: 0 a list, 1 or 2 the
  // colour chooser (the pop-up shows nothing then).
  int DecideListKind(CStrArray& list);
  void ListAnchors(CStrArray& list) const;
  void ListMapNames(CStrArray& list) const;
  static int ColourFormatOf(const CString& token);
  // Runs the program's colour chooser modally (preselected with the colour unless it is
  // CLR_INVALID); on OK the chosen colour in the prefix mode and format (FormatColourText)
  // goes into `text` and the answer is 1, else 0 and `text` is left as it was.
  static int PickColour(CString& text, int mode, int format, COLORREF preselected, CWnd* owner = nullptr);
  // The colour the completion list asked for (kinds 1 and 2, "$カラー参照"): chosen and
  // written at the source caret; nothing when cancelled.
  void InsertPickedColour(int mode, int format);

  void OnKey(UINT vk);
  void OnChar(WCHAR ch);
  void Reselect();
  // Writes the selected entry; nothing without a selection.
  void InsertChosen();
  // The text a reference entry stands for; FALSE when nothing is to be inserted.
  BOOL ResolveReference(const CString& entry, CString& text);
  void AfterInsert(const CString& text);
  void Close();
  void OnAmpersand();
  void Place();

  int IsShown() const { return m_shown; }
  int IsArmed() const { return m_armed; }
  const CString& GetPrefix() const { return m_prefix; }
  const key_result& GetCurrent() const { return m_current; }
  CListInKeyPop& GetList() { return m_list; }
  CTipWnd* GetTipWnd() const { return m_tip; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The design page (with a reference), or null.
  int DesignDocument(struct IHTMLDocument2** document) const;
  void CollectValues(LPCWSTR tag, LPCWSTR name, CStrArray& values) const;
  void FillAndShow(CStrArray& list);
  void SelectEntry(int index);

  int m_armed = 0;
  CString m_prefix;
  int m_prefixCursor = 0;
  int m_shown = 0;
  CListInKeyPop m_list;
  int m_for101 = 0;
  int m_for105 = 0;
  int m_for104 = 0;
  key_result m_current;

  CRichSView* m_source = nullptr;
  CDesignView* m_design = nullptr;
  CTipWnd* m_tip = nullptr;
};
