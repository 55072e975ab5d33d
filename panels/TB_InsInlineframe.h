#pragma once
// CTB_InsInlineframe (dialog 254): the page the inline frame shows, typed or chosen with "...";
// its parameter is the frame's markup.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsInlineframe : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsInlineframe)

 public:
  static constexpr UINT IDD = 254;
  static constexpr int IDC_REFERENCE = 1016;
  static constexpr int IDC_BROWSE = 1004;

  explicit CTB_InsInlineframe(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsInlineframe() override;

  // "<iframe src='…'></iframe>". An apostrophe or angle bracket in the reference is written
  // as its character reference, so that the reference cannot end the attribute or the tag.
  CString& GetParameter(CString& out) override;
  // The reference made relative to the design page; the path itself when it cannot be.
  CString MakeRelative(const CString& path) const;

 protected:
  void OnBrowse();
  DECLARE_MESSAGE_MAP()
};
