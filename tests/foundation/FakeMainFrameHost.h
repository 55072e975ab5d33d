#pragma once
// A stand-in for the main frame behind IMainFrameHost: it answers with nothing (no views, no
// page, no bars) and records what the shell asked of it, so that a test of something below the
// frame sees which questions reach the frame. The application adopts it (AdoptFrame), or a
// window is handed its roles. Test thread only.
#include <vector>

#include "foundation/IMainFrameHost.h"
#include "foundation/BackupFiles.h"
#include "platform/mfc/String.h"
#include "text/MLangConv.h"

class CFakeMainFrameHost : public IMainFrameHost, public IStyleChangeSink {
 public:
  CFrameWnd* GetFrameWnd() override { return frameWnd; }
  CDesignView* GetDesignView() const override { return nullptr; }
  CRichSView* GetSourceEdit() const override { return nullptr; }
  int GetDesignDocument(IHTMLDocument2** document) const override {
    *document = nullptr;
    return 1;
  }
  bool IsDesignViewActive() const override { return false; }
  void ActivateDesignPane() override {}
  void ActivateSourcePane() override {}
  CETreeImpl* GetElementTree() const override { return nullptr; }
  CMLangConv& GetMLangConv() const override { return mlang; }
  void CommitEdit(const CEditCommit& edit) override {
    commits.push_back(edit);
    if (edit.follow != CEditCommit::Follow::EndLive) ++modified;
  }
  void ApplyInlineStyle(LPCWSTR, LPCWSTR, IHTMLElement** element) override { *element = nullptr; }
  BOOL MakePreviewHtml() override { return FALSE; }
  const CString& GetDesignWorkingPath() const override { return workingPath; }
  const CString& GetPagePath() const override { return pagePath; }
  CTimedBackup& GetTimedBackup() override { return timedBackup; }
  void JournalTextKept() override {}
  void OnUpdateAllDesignToSource() override {}
  void OnUpdateAllSourceToDesign() override {}
  int GetSyncState() const override { return 0; }
  bool CheckInSync() override { return true; }
  void FollowSourceReplacement() override {}
  int FindInSource(LPCWSTR, BOOL, BOOL, int) const override { return -1; }
  void OnEditUndo() override {}
  void OnEditRedo() override {}
  BOOL IsToolBarCustomizing() const override { return FALSE; }
  void HideAssistPanelOnClick(const MSG& msg) override { clicks.push_back(msg.message); }
  void TrackAssistPanel(const MSG& msg) override { moves.push_back(msg.message); }
  void LendMenuImages(HMENU menu) override { lent.push_back(menu); }
  void HideTableBar() override {}
  CWnd* GetCompletionPopup() const override { return popup; }
  // style panels
  void StepBlockStyle(LPCWSTR, int, IHTMLElement** element) override {
    if (element) *element = nullptr;
  }
  void ApplyStyleChange(const StyleChange& change) override { styleChanges.push_back(change); }
  IStyleChangeSink* StyleSink() override { return this; }
  IInputRoute* InputRoute() override { return &inputs; }
  IInputHold* InputHold() override { return nullptr; }
  IViewSync* Sync() override { return nullptr; }

  // The messages of the keys and presses handed on to the frame's synchronisation unit.
  struct CRecordingRoute : IInputRoute {
    void OnInputSeen(const MSG* msg) override { seen.push_back(msg->message); }
    std::vector<UINT> seen;
  } inputs;

  CFrameWnd* frameWnd = nullptr;
  CWnd* popup = nullptr;
  CString pagePath;
  mutable CMLangConv mlang;
  CString workingPath;
  CTimedBackup timedBackup;
  int modified = 0;                // the commits that changed the page
  std::vector<CEditCommit> commits;  // every edit committed, in order
  std::vector<UINT> clicks;  // the messages handed to the bars' panels
  std::vector<UINT> moves;
  std::vector<HMENU> lent;  // the menus that borrowed the frame's pictures
  std::vector<StyleChange> styleChanges;  // what the panels asked of the page
};
