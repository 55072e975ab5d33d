// The running editor's commands reach the handlers a walk along each class chain would reach:
// for every object of the main window that takes commands (the frame, its views, bars and
// other windows, the application), every message, code and id its maps name finds the same
// entry; and the frame's routing (active view, frame, application) answers each id the
// frame's and the views' maps name with the handler the walks choose.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/MainFrame.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/platform/mfc/MessageMapWalk.h"

namespace {

const char kCommandLookupPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>指令</title>\n</head>\n"
    "<body>\n<h1>見出し</h1>\n<p id=\"a\">本文 <b>太字</b></p>\n</body>\n</html>\n";

class CommandLookup : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-command-lookup", kCommandLookupPage); }
};

BOOL CollectWindow(HWND hwnd, LPARAM list) {
  if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd)) reinterpret_cast<std::vector<CCmdTarget*>*>(list)->push_back(wnd);
  return TRUE;
}

}  // namespace

TEST_F(CommandLookup, EveryMapOfTheRunningEditorFindsWhatItsWalkFinds) {
  std::vector<CCmdTarget*> targets{Frame(), AfxGetApp()};
  ::EnumChildWindows(Frame()->m_hWnd, &CollectWindow, reinterpret_cast<LPARAM>(&targets));
  std::set<const AFX_MSGMAP*> maps;
  for (CCmdTarget* target : targets) maps.insert(mapwalk::MapOf::Get(*target));
  // The frame, the application, both views and the bars at least.
  ASSERT_GE(maps.size(), 5u);
  for (const AFX_MSGMAP* map : maps) {
    mapwalk::ExpectSameAsTheWalk(map);
    if (HasFatalFailure()) return;
  }
}

TEST_F(CommandLookup, TheFrameRoutesEveryIdToTheHandlerTheWalksChoose) {
  CMainFrame* frame = Frame();
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  const AFX_MSGMAP* viewMap = mapwalk::MapOf::Get(*view);
  const AFX_MSGMAP* frameMap = mapwalk::MapOf::Get(*frame);
  const AFX_MSGMAP* appMap = mapwalk::MapOf::Get(*AfxGetApp());
  std::set<UINT> ids = mapwalk::IdsOf(frameMap);
  ids.merge(mapwalk::IdsOf(viewMap));
  int routed = 0;
  for (UINT id : ids) {
    // The Insert menu's items are answered by the frame before any map is asked.
    if (frame->IsInsertMenuCommand(id)) continue;
    for (UINT code : {static_cast<UINT>(CN_COMMAND), static_cast<UINT>(CN_UPDATE_COMMAND_UI)}) {
      const AFX_MSGMAP_ENTRY* wanted = mapwalk::WalkCommand(viewMap, WM_COMMAND, code, id);
      CCmdTarget* owner = view;
      if (!wanted) {
        wanted = mapwalk::WalkCommand(frameMap, WM_COMMAND, code, id);
        owner = frame;
      }
      if (!wanted) {
        wanted = mapwalk::WalkCommand(appMap, WM_COMMAND, code, id);
        owner = AfxGetApp();
      }
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      const BOOL found = frame->OnCmdMsg(id, static_cast<int>(code), nullptr, &info);
      ASSERT_EQ(found, wanted != nullptr) << "id " << id << " code " << static_cast<int>(code);
      if (!wanted) continue;
      ++routed;
      EXPECT_EQ(info.pTarget, owner) << "id " << id;
      EXPECT_TRUE(info.pmf == wanted->pfn) << "id " << id;
    }
  }
  // The frame alone names over a hundred commands and their updates.
  EXPECT_GT(routed, 100);
}
