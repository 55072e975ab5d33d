#pragma once
// CTB_InsHTag (dialog 152): the level of the heading the heading command inserts, "H1" to
// "H6" in a combo box whose field can also be typed into.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsHTag : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsHTag)

 public:
  static constexpr UINT IDD = 152;
  static constexpr int IDC_LEVEL = 1012;

  explicit CTB_InsHTag(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsHTag() override;

  // 1 to 6: the selected entry, else a typed "H1" to "H6" (or the bare digit), else 1, so
  // that no heading of a level HTML does not know is ever written.
  int GetLevel() const;
  // "<hN>ここを編集</hN>" for the level.
  CString BuildHeading() const;
  BOOL OnInitDialog() override;
};
