#pragma once
// CTB_ApplyAttr (dialog 277): the caption bar's attribute panel. It lists every attribute of
// the selected element with its value; choosing one asks for a new value (CDialog_ApplyStyle
// in its attribute mode) and sets the attribute.
//
// Threads: UI thread only.
#include "panels/TB_ApplyList.h"

class CTB_ApplyAttr : public CTB_ApplyList {
  DECLARE_DYNAMIC(CTB_ApplyAttr)

 public:
  static constexpr UINT IDD = 277;
  static constexpr int IDC_LIST = 1132;

  explicit CTB_ApplyAttr(CWnd* parent = nullptr) : CTB_ApplyList(IDD, IDC_LIST, parent) {}
  ~CTB_ApplyAttr() override;

  // Rebuilds the list for the selected element (keeps it without one) and repaints at once.
  void RefreshBeforeShow() override;

  const CStrArray& GetAttributeNames() const { return m_names; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnChoose() { ChooseEntry(TRUE); }
  void WriteValue(const CElementPtr& element, const CString& name, const CString& value) override;
};
