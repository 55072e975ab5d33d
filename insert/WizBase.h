#pragma once
// CWizBase: the base of the style wizards. Each wizard shows an HTML page of its own with a
// sample of one kind of element and a control for every CSS property or attribute it offers;
// a control's id names what it sets: control_kind_property_target, where kind "s" is a
// declaration of the rule ".target" in the page's own style sheet and "a" an attribute of the
// sample elements of class "target". Whenever a control loses the focus, or a colour or a file
// has been chosen, the controls are read into the page's rules and the sample, so the sample
// shows the result at once. On OK the rules of the sample's classes go into the head of the
// source text under names the open document does not use, and the sample's markup goes where
// the user's selection is in the source view; the design view follows through its refresh.
//
// All state lives in the page. Threads: UI thread, inside the wizard's modal loop.
#include "foundation/FrameRoles.h"
#include "platform/mfc/DHtmlDialog.h"
#include "platform/mfc/String.h"

class CStrArray;
class CElementPtr;
class CDocHelper;

class CWizBase : public CDHtmlDialog {
 public:
  CWizBase(UINT templateId, UINT pageId, CWnd* parent);
  // The frame's roles the wizard reads the page and writes the source through, given before
  // it runs; without them it writes nothing.
  void GiveRoles(const FrameRoles& roles) { m_roles = roles; }

  BOOL OnInitDialog() override;
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
  BOOL DHtmlEventHook(HRESULT* result, DISPID id, DISPPARAMS* params, VARIANT* varResult, EXCEPINFO* exception,
                      UINT* argError) override;

  // A click on a colour button ("buttonc…") or a file button ("buttonf…") of the page.
  virtual void OnWizardButton();
  virtual void RefreshSample() { UpdateSample(); }
  // The wizard's refresh of its sample.
  virtual void UpdateSample() {}

  // Applies every control of the page to the page's rules and the sample.
  void ReadControls();
  void ReadControl(const CElementPtr& element, CDocHelper& page);
  // The text between "【" and "】" of an option text, or the whole text when it has none.
  static CString ExtractBracketValue(const CString& text);
  void SetPageInputValue(LPCWSTR id, LPCWSTR value);
  // 1 and the chosen full path, or 0 and an empty path.
  int ChooseFile(CString& path);
  // Renames the page rule of the selector in its place; an empty new selector removes it.
  void RenamePageRule(LPCWSTR oldSelector, LPCWSTR newSelector);
  void RemovePageRule(LPCWSTR selector) { RenamePageRule(selector, u""); }
  CString GetSampleHtml();
  CString GetElementHtmlWithoutId(LPCWSTR id);
  void RemoveSampleClass(LPCWSTR name);
  void RemoveSampleClasses(const CStrArray& names);
  static void ListDifference(const CStrArray& a, const CStrArray& b, CStrArray& out);

  // The selectors of every rule of the page (trimmed, one leading "." removed) and their
  // declaration texts at the same index.
  void CollectPageRules(CStrArray& selectors, CStrArray& declarations);
  // The class names the elements of the open document use.
  void CollectDocumentClasses(CStrArray& classes) const;
  // Writes the rules into the head of the source text and the markup at the source view's
  // selection, then asks for the design view's refresh. False, with nothing written, when
  // there is no source view or design edits have not reached the source yet (the user is
  // told; the wizard stays open so that nothing chosen is lost).
  bool WriteToSource(const CStrArray& selectors, const CStrArray& declarations, CString markup,
                     bool relativizeLinks) const;
  // The standard end of OK: keeps the rules of the markup's classes, renames the clashing
  // ones, writes, and closes the wizard with IDOK when written.
  void FinishWithMarkup(CString markup, CStrArray& selectors, CStrArray& declarations, bool relativizeLinks);

  HRESULT OnButtonCancel(IHTMLElement* element);

 protected:
  CDocHelper& Page(CDocHelper& helper);

  FrameRoles m_roles;
};
