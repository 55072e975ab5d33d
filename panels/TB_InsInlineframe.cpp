/*
 * Builds inline frame markup from the reference in the edit field. The browse button only fills
 * that field, with the chosen file's path made relative to the design page, so typed and chosen
 * references both pass through the same escaping in GetParameter.
 */
#include "panels/TB_InsInlineframe.h"

#include "foundation/FileDialogs.h"
#include "foundation/IPageViews.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/Controls.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CTB_InsInlineframe, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_InsInlineframe, CTB_Base)
  ON_BN_CLICKED(CTB_InsInlineframe::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CTB_InsInlineframe::~CTB_InsInlineframe() = default;

CString& CTB_InsInlineframe::GetParameter(CString& out) {
  CString reference;
  if (m_hWnd) GetDlgItemText(IDC_REFERENCE, reference);
  // The attribute is enclosed in apostrophes, so a double quote can be copied as it is; an
  // ampersand is copied unchanged too.
  CString safe;
  for (int i = 0; i < reference.GetLength(); ++i) {
    switch (reference[i]) {
      case u'\'': safe += u"&#39;"; break;
      case u'<': safe += u"&lt;"; break;
      case u'>': safe += u"&gt;"; break;
      default: {
        const char16_t one[2] = {reference[i], 0};
        safe += one;
      }
    }
  }
  out = CString(u"<iframe src='") + safe + u"'></iframe>";
  return out;
}

CString CTB_InsInlineframe::MakeRelative(const CString& path) const {
  CString url;
  CComPtr<IHTMLDocument2> document;
  if (m_roles.views && m_roles.views->GetDesignDocument(&document) == 0 && document) {
    CComBSTR address;
    document->get_URL(&address);
    url = CString(address);
  }
  CString relative;
  if (!CHtmlStr().MakeRelativeReference(url, path, relative)) relative = path;
  return relative;
}

void CTB_InsInlineframe::OnBrowse() {
  CString path;
  // The length is given because the filter contains zeros: 26 characters of description, a zero,
  // 13 of patterns and two zeros make 42. Without it the string would end at the first zero.
  const std::u16string filter(u"HTML Files (*.htm, *.html)\0*.htm;*.html;\0\0", 42);
  if (!ChooseFileWithFilter(path, u"表示する内容：", u"*.htm", filter)) return;
  SetDlgItemText(IDC_REFERENCE, MakeRelative(path));
}
