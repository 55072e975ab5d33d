#pragma once
// CAppSettings: the settings dialog. Its face is a form page compiled into the program whose
// element ids are the names of the settings; the dialog fills the form from the settings store
// once the page has loaded, and on OK reads it back into the store and writes the settings
// file. The registry is written only when the main window closes.
//
// Threads: UI thread only.
#include "platform/mfc/DHtmlDialog.h"
#include "platform/mfc/String.h"

class A_settings;
class CElementPtr;

class CAppSettings : public CDHtmlDialog {
  DECLARE_DYNCREATE(CAppSettings)

 public:
  CAppSettings();
  ~CAppSettings() override;

  // The store the dialog edits; set by the opener before DoModal.
  A_settings* settings = nullptr;

  BOOL OnInitDialog() override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;
  // The page shows no context menu.
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
  // Whether the form has been filled (the page finished loading).
  bool IsFormFilled() const { return m_filled; }

  void FillForm(A_settings& store);
  void FillDownloadControl(A_settings& store);
  void FillNumbers(A_settings& store);
  void FillNamedStrings(A_settings& store);
  void ReadForm(A_settings& store);
  void ReadDownloadControl(A_settings& store);
  void ReadNumbers(A_settings& store);
  void ReadNamedStrings(A_settings& store);

  BOOL FindElement(LPCWSTR id, CElementPtr& element);
  void SetFieldValue(LPCWSTR id, LPCWSTR text);
  void GetFieldValue(LPCWSTR id, CString& text);

  HRESULT OnButtonOK(IHTMLElement* element);
  HRESULT OnButtonCancel(IHTMLElement* element);
  HRESULT OnStartupFolderRef(IHTMLElement* element);
  HRESULT OnBackupFolderRef(IHTMLElement* element);
  HRESULT OnBackupFolderDefault(IHTMLElement* element);
  HRESULT OnStartupFolderDefault(IHTMLElement* element);
  HRESULT OnDefaultDoctypeRef(IHTMLElement* element);
  HRESULT OnDefaultDoctypeDefault(IHTMLElement* element);

  // The leading decimal integer of a field's text (an optional sign, then digits); 0 without.
  static int LeadingInteger(const CString& text);

 protected:
  void DoDataExchange(CDataExchange*) override {}
  DECLARE_DHTML_EVENT_MAP()

 private:
  // The index of a list's option whose value equals the text in any case; -1 when the element
  // is no list or has no such option.
  static int FindOption(const CElementPtr& element, const CString& text);
  bool m_filled = false;
};

constexpr UINT kAppSettingsDialog = 116;
constexpr UINT kAppSettingsPage = 177;
