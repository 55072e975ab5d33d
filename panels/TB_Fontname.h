#pragma once
// CTB_Fontname (dialog 219): the font name panel. Its list holds every installed font family,
// each drawn by name and again as a sample in its own face; a choice becomes the panel's
// parameter, is told to the parent window (APN_FONT_CHOSEN) and makes the main frame apply it
// at once (APN_PANEL_DIRTY).
//
// Threads: UI thread only.
#include "panels/TB_Base.h"
#include "platform/mfc/ControlWnds.h"
#include "text/StrArray.h"

class CTB_Fontname : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Fontname)

 public:
  static constexpr UINT IDD = 219;
  static constexpr int IDC_FONTS = 1012;
  static constexpr int kItemHeight = 20;
  static constexpr int kSampleOffset = 150;

  explicit CTB_Fontname(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Fontname() override;

  // The last chosen name; "" before a choice or when the list has no selection.
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;

  // One list item per font name; the item's data is its index in the names.
  void FillList();
  const CStrArray& GetFontNames() const { return m_fontNames; }

  // The owner-drawn list: item i is font name i.
  class CFontList : public CComboBox {
   public:
    explicit CFontList(CTB_Fontname& panel) : m_panel(panel) {}
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

   private:
    CTB_Fontname& m_panel;
  };

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSelChange();

  CStrArray m_fontNames;
  CString m_chosen;
  CFontList m_list{*this};
};
