#pragma once
// The step amount panels of the border width, width and height commands: a signed whole
// number in an edit with spin arrows. The step-up panels (dialog 217) hold positive amounts,
// the step-down panels (dialog 218) negative ones, so the command always adds the amount.
// Nothing changes until the tool-bar button is clicked; the main frame then reads the amount
// (the parameter: the edit's text, unchanged) and steps the command's property by it.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_FontsizeUp : public CTB_Base {
  DECLARE_DYNAMIC(CTB_FontsizeUp)

 public:
  static constexpr UINT IDD = 217;
  static constexpr int IDC_HEADING = 1112;
  static constexpr int IDC_AMOUNT = 1016;
  static constexpr int IDC_SPIN = 1102;

  explicit CTB_FontsizeUp(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_FontsizeUp() override;

  CString& GetParameter(CString& out) override;
  // The amount read as a decimal integer; 0 for a text without leading digits.
  int GetAmount();
  BOOL OnInitDialog() override;

 protected:
  // The heading of the command the panel serves; empty keeps the template's.
  virtual const char16_t* Heading() const { return nullptr; }
};

class CTB_FontsizeDown : public CTB_Base {
  DECLARE_DYNAMIC(CTB_FontsizeDown)

 public:
  static constexpr UINT IDD = 218;
  static constexpr int IDC_HEADING = 1113;
  static constexpr int IDC_AMOUNT = 1105;
  static constexpr int IDC_SPIN = 1104;

  explicit CTB_FontsizeDown(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_FontsizeDown() override;

  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;

 protected:
  virtual const char16_t* Heading() const { return nullptr; }
};

#define QV_STEP_PANEL(Class, Base, text)                             \
  class Class : public Base {                                        \
   protected:                                                        \
    const char16_t* Heading() const override { return text; }        \
  }

// The commands' panels differ from their base only in the heading.
QV_STEP_PANEL(CTB_BorderLeftSizeUp, CTB_FontsizeUp, u"境界線(左）を太く：");
QV_STEP_PANEL(CTB_BorderTopSizeUp, CTB_FontsizeUp, u"境界線(上）を太く：");
QV_STEP_PANEL(CTB_BorderRightSizeUp, CTB_FontsizeUp, u"境界線(右）を太く：");
QV_STEP_PANEL(CTB_BorderBottomSizeUp, CTB_FontsizeUp, u"境界線(下）を太く：");
QV_STEP_PANEL(CTB_WidthUp, CTB_FontsizeUp, u"オブジェクトの幅を広く：");
QV_STEP_PANEL(CTB_HeightUp, CTB_FontsizeUp, u"オブジェクトの背を高く：");
QV_STEP_PANEL(CTB_BorderSizeUp, CTB_FontsizeUp, u"四辺の境界線を太く：");
QV_STEP_PANEL(CTB_BorderLeftSizeDown, CTB_FontsizeDown, u"境界線(左)を細く：");
QV_STEP_PANEL(CTB_BorderTopSizeDown, CTB_FontsizeDown, u"境界線(上)を細く：");
QV_STEP_PANEL(CTB_BorderRightSizeDown, CTB_FontsizeDown, u"境界線(右)を細く：");
QV_STEP_PANEL(CTB_BorderBottomSizeDown, CTB_FontsizeDown, u"境界線(下)を細く：");
QV_STEP_PANEL(CTB_WidthDown, CTB_FontsizeDown, u"オブジェクトの幅を狭く：");
QV_STEP_PANEL(CTB_HeightDown, CTB_FontsizeDown, u"オブジェクトの背を低く：");
QV_STEP_PANEL(CTB_BorderSizeDown, CTB_FontsizeDown, u"四辺の境界線を細く：");

#undef QV_STEP_PANEL

// Sets the spin's range (lower at its bottom end, upper where the up arrow leads) and the
// amount in its edit.
void SetStepAmount(CWnd& panel, int editId, int spinId, int lower, int upper, int amount);
// The leading decimal integer of a text (after blanks, with its sign); 0 without digits.
int ReadStepAmount(const CString& text);
