// The main frame's construction, layout and the services other parts call on it.
#include "app/MainFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;
