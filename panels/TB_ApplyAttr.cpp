/*
 * Fills the shared list with the selected element's attributes and writes a chosen one back
 * through SetAttribute. The base class runs the choice and calls RefreshBeforeShow again after the
 * write.
 */
#include "panels/TB_ApplyAttr.h"

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_ApplyAttr, CTB_ApplyList)

BEGIN_MESSAGE_MAP(CTB_ApplyAttr, CTB_ApplyList)
  ON_CONTROL(CBN_SELENDOK, CTB_ApplyAttr::IDC_LIST, OnChoose)
END_MESSAGE_MAP()

namespace {

// The attribute's value as text; the class attribute is read under its property name.
CString AttributeText(const CElementPtr& element, const CString& name) {
  CComBSTR key(name.CompareNoCase(u"class") == 0 ? u"className" : static_cast<LPCWSTR>(name));
  CComVariant value;
  // An attribute that cannot be read is still listed, with an empty value between the quotes.
  if (FAILED(element->getAttribute(key, 0, &value))) return CString();
  return engine_com::VariantToText(value);
}

}  // namespace

CTB_ApplyAttr::~CTB_ApplyAttr() = default;

void CTB_ApplyAttr::RefreshBeforeShow() {
  const CElementPtr element = SelectedElement();
  if (element.IsEmpty() || !m_list.GetSafeHwnd()) return;
  // Names and list rows are rebuilt together and in the same order, because ChooseEntry uses the
  // row's index to look up the name.
  m_names.RemoveAll();
  element.GetAttributeNames(m_names, TRUE);
  m_list.ResetContent();
  for (int i = 0; i < m_names.GetSize(); ++i)
    m_list.AddString(m_names[i] + u": \"" + AttributeText(element, m_names[i]) + u"\"");
  RepaintNow();
}

void CTB_ApplyAttr::WriteValue(const CElementPtr& element, const CString& name, const CString& value) {
  element.SetAttribute(name, value);
}
