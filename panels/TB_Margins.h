#pragma once
// The margin and padding step panels (dialog 222): the amount and the sides (left, top,
// right, bottom check boxes) the commands step, with a small diagram of the chosen sides.
// CTB_Margins and CTB_Margins2 step "margin-", CTB_Padding and CTB_Padding2 "padding-" followed
// by the side; the "2" panels hold negative amounts.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"
#include "platform/mfc/GdiObject.h"
#include "platform/win/Controls.h"

class CTB_Margins : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Margins)

 public:
  static constexpr UINT IDD = 222;
  static constexpr int IDC_HEADING = 1108;
  static constexpr int IDC_LEFT = 1094;
  static constexpr int IDC_RIGHT = 1095;
  static constexpr int IDC_TOP = 1096;
  static constexpr int IDC_BOTTOM = 1097;
  static constexpr int IDC_LABEL = 1109;
  static constexpr int IDC_DIAGRAM = 1111;
  static constexpr int IDC_AMOUNT = 1016;
  static constexpr int IDC_SPIN = 1102;
  static constexpr UINT IDB_MARGIN_DIAGRAM = 223;
  static constexpr UINT IDB_PADDING_DIAGRAM = 224;

  explicit CTB_Margins(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Margins() override;

  CString& GetParameter(CString& out) override;
  int GetAmount();
  // Steps the checked sides of the design selection by the amount through the main frame;
  // `element` gets the element the last step changed. FALSE when no side is checked: then
  // nothing was stepped.
  virtual BOOL Apply(IHTMLElement** element);
  virtual void DrawDiagram(const DRAWITEMSTRUCT& item);
  BOOL OnInitDialog() override;

 protected:
  virtual const char16_t* Prefix() const { return u"margin"; }
  // The diagram picture; the padding panels keep theirs.
  virtual HBITMAP DiagramBitmap(CBitmap& fresh);
  virtual bool IsPadding() const { return false; }
  BOOL ApplySides(const char16_t* prefix, IHTMLElement** element);
  void OnSideClicked(UINT id);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class CTB_Margins2 : public CTB_Margins {
 public:
  BOOL OnInitDialog() override;
};

class CTB_Padding : public CTB_Margins {
 public:
  BOOL OnInitDialog() override;

 protected:
  const char16_t* Prefix() const override { return u"padding"; }
  HBITMAP DiagramBitmap(CBitmap& fresh) override;
  bool IsPadding() const override { return true; }
  CBitmap m_diagram;
};

class CTB_Padding2 : public CTB_Padding {
 public:
  BOOL OnInitDialog() override;
};
