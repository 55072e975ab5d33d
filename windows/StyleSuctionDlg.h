#pragma once
// CStyleSuctionDlg ("スタイル吸出し、クラス名付与", template 290): before an element's inline
// style moves into a new class rule, shows the style text for editing and asks for the class
// name, proposing one and offering the names in use. It only gathers the two texts and refuses
// a name that cannot serve as the new rule's class; the caller changes the page. Modal, on the
// caller's stack; UI thread only.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"
#include "text/StrArray.h"
#include "windows/IStyleSuctionDialog.h"

class CStyleSuctionDlg : public CDialog {
  DECLARE_DYNAMIC(CStyleSuctionDlg)

 public:
  static constexpr UINT kTemplateId = 290;
  explicit CStyleSuctionDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  void SetClassNames(const CStrArray& names) { m_classNames = names; }
  void SetClassName(LPCWSTR name) { m_strClassName = name; }
  void SetStyleText(LPCWSTR style) { m_strStyle = style; }
  void GetClassName(CString& name) const { name = m_strClassName; }
  void GetStyleText(CString& style) const { style = m_strStyle; }

  // The edited style text as one line of declarations: each line break ends a declaration
  // (unless one ends there already) and the other control characters go.
  static CString JoinStyleLines(const CString& text);
  // Why the name cannot be the new class (a Japanese sentence), or empty when it can.
  static CString CheckClassName(const CString& name);
  // Whether one of the offered names equals it (case-sensitively).
  BOOL IsNameInUse(const CString& name) const;

  CStrArray m_classNames;
  CString m_strClassName;
  CString m_strStyle;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange*) override {}

 private:
  // The name proposed when the dialog opened: the caller made it fresh, and lists it among the
  // names so that it can be chosen again, so taking it is no reuse of a name.
  CString m_proposedName;
};

// The suction dialog as the CSS window's suction runs it: modal over the owner, the two texts
// handed back only when the user confirms. Start-up registers one in g_styleSuctionDialog.
class CStyleSuctionRunner : public IStyleSuctionDialog {
 public:
  INT_PTR Run(CWnd* owner, const CStrArray& classNames, CString& className, CString& styleText) override;
};
