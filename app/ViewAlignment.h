#pragma once
// CViewAlignment: the dialog that chooses whether the design and source views are stacked
// ("vertical") or side by side ("horizontal"). The choice is stored in the settings and takes
// effect when the main frame next builds its splitter.
//
// Threads: UI thread only.
#include "platform/mfc/Dialog.h"

class CViewAlignment : public CDialogEx {
 public:
  explicit CViewAlignment(CWnd* parent = nullptr);

  // The one reading of the setting that both the dialog and the frame use: side by side only
  // for "horizontal" in any case; anything else (also an empty or unknown value) stacks them.
  static bool IsSideBySide(LPCWSTR value);

  BOOL OnInitDialog() override;
  void OnVertical();
  void OnHorizontal();
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange*) override {}
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  void Mark(bool vertical);
};

constexpr UINT kViewAlignmentDialog = 328;
constexpr UINT kViewAlignmentVertical = 1007;
constexpr UINT kViewAlignmentHorizontal = 1006;
