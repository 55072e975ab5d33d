#pragma once
// CTB_List (dialog 139): the list the list command inserts: how many items (1 to 10) and
// which marker; the marker decides between an ordered and an unordered list.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_List : public CTB_Base {
  DECLARE_DYNAMIC(CTB_List)

 public:
  static constexpr UINT IDD = 139;
  static constexpr int IDC_COUNT = 1012;
  static constexpr int IDC_MARKER = 1013;

  explicit CTB_List(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_List() override;

  // The selected count's entry plus one; 0 (a list without items) when the typed text
  // selects no entry.
  int GetItemCount() const;
  // "ol" for the numbered and lettered markers, else "ul".
  CString GetListTag() const;
  // The marker's list-style-type.
  CString GetListStyleType() const;
  // The whole list's markup.
  CString BuildList() const;
  BOOL OnInitDialog() override;

 protected:
  void FillCounts();
  void FillStyles();
  int GetMarkerIndex() const;
};
