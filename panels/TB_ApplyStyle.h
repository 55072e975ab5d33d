#pragma once
// CTB_ApplyStyle (dialog 275): the caption bar's style panel. It lists every style property
// the rendering engine knows with the selected element's inline and current value of it;
// choosing one asks for a new value (CDialog_ApplyStyle) and writes it as inline style.
//
// Threads: UI thread only.
#include "panels/TB_ApplyList.h"

class CTB_ApplyStyle : public CTB_ApplyList {
  DECLARE_DYNAMIC(CTB_ApplyStyle)

 public:
  static constexpr UINT IDD = 275;
  static constexpr int IDC_LIST = 1012;

  explicit CTB_ApplyStyle(CWnd* parent = nullptr) : CTB_ApplyList(IDD, IDC_LIST, parent) {}
  ~CTB_ApplyStyle() override;

  BOOL OnInitDialog() override;
  // Rebuilds the list for the selected element and repaints at once.
  void RefreshBeforeShow() override;

  const CStrArray& GetPropertyNames() const { return m_names; }
  // The entry text of one property: name: "inline" "current".
  static CString FormatEntry(const CString& name, const CString& inlineValue, const CString& currentValue);

 protected:
  DECLARE_MESSAGE_MAP()
  void OnChoose() { ChooseEntry(FALSE); }
  void WriteValue(const CElementPtr& element, const CString& name, const CString& value) override;
  void OnSelChange() {}
};
