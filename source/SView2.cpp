#include "source/SView2.h"

IMPLEMENT_DYNCREATE(CSView2, CRichHostView)

BEGIN_MESSAGE_MAP(CSView2, CRichHostView)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE.
constexpr DWORD kReadOnlySourceStyle = 0x50A00804;
}  // namespace

CSView2::CSView2() : CRichHostView(kReadOnlySourceStyle) {}

CSView2::~CSView2() = default;

void CSView2::OnDestroy() {
  // Through the object that subclassed it, so that the control itself hears its destruction
  // and frees what it holds.
  if (m_richSView2.GetSafeHwnd()) m_richSView2.DestroyWindow();
  CRichHostView::OnDestroy();
}
