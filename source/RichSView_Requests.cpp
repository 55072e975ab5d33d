// The records the source edit control sends to its worker threads (completion, tips,
// colouring). Each is a heap record whose ownership passes with its thread message; when
// the message cannot be posted the record is freed here, so nothing leaks and nothing is
// shared.
#include <memory>

#include "foundation/AppNotify.h"
#include "element/ElementPtr.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/ColJob.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/KeyJob.h"
#include "source/KeyStroke.h"
#include "source/RichSView.h"
#include "source/BinderArray2.h"
#include "source/TipCache.h"
#include "source/TipWinThread2.h"
#include "text/ElemLoc.h"

// Turns keys, the mouse position and tree nodes into jobs for the completion, tip and colouring
// threads, posted through one helper that fails for a thread id of 0. Requests that carry node
// text run in a fixed order: copy the record of what the worker holds, take the pending edits, let
// ShareNodeText choose between sending text and naming a held piece, then post. Only a successful
// post marks the edits delivered and stores the changed copy; after a failed one both stay as they
// were. Colouring jobs carry their source whole and take no part in this bookkeeping.
BOOL CRichSView::PostToThread(DWORD thread, UINT code, LPARAM lParam) {
  if (thread == 0) return FALSE;
  return ::PostThreadMessageW(thread, WM_APP_NOTIFY, MakeAppNotify(code), lParam);
}

// ---- completion ----

void CRichSView::PostKeyRecord(const MSG* m) {
  auto record = std::make_unique<key_stroke>();
  record->vk = static_cast<UINT>(m->wParam);
  record->flags = m->lParam;
  if (PostToThread(m_completionThread, APN_KEY_DOWN, reinterpret_cast<LPARAM>(record.get()))) record.release();
}

// While m_completionActive is unset, even the arrows, Return and Tab answer FALSE.
BOOL CRichSView::IsCompletionNavKey(const MSG* m) const {
  if (!m_completionActive || m->message != WM_KEYDOWN) return FALSE;
  switch (static_cast<int>(m->wParam)) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_RETURN:
    case VK_TAB:
      return TRUE;
    default:
      return FALSE;
  }
}

// A key-down goes to the completion thread whether or not it is a navigation key; the result tells
// the caller only which of the two it was.
BOOL CRichSView::OnCompletionKey(const MSG* m) {
  if (m->message != WM_KEYDOWN) return FALSE;
  PostKeyRecord(m);
  return IsCompletionNavKey(m);
}

// Both outputs are set on failure too: index and offset are -1 when the caret lies in no node.
int CRichSView::GetCompletionContext(int& index, int& offset) const {
  CElemLoc loc;
  index = NodeContextAtCaret(loc);
  offset = index >= 0 ? loc.visible : -1;
  return index >= 0 ? 1 : 0;
}

// Fills either text or piece, never both. The caller passes a copy of the receiver's record as
// twin, because it is changed here before anyone knows whether the post will succeed. A negative
// need asks for the whole node.
void CRichSView::ShareNodeText(int receiver, CSourcePieces& twin, const CTextEditRun& run,
                               const CETreeNode& node, CString& text, piece_ref& piece, int need) {
  // The edits are applied to the copy first, so that Find and Place work with the same offsets as
  // the node.
  twin.Receive(run);
  const CETreeNodeView view(GetSafeHwnd());
  const int start = node.m_start;
  // m_end is the node's last character, so a node from 10 to 19 gives end 20 and a length of 10.
  const int end = node.m_end + 1;
  if (!run.IsFollowed() || end - start < CSourcePieces::kMinHeld) {
    text = node.GetSourceText(view);
    return;
  }
  const int slot = twin.Find(start, end);
  // The 1 marks a piece the worker already has, so no text goes along. This test precedes the one
  // for a short need, so a held piece is used even when only a few characters are wanted.
  if (slot >= 0) {
    piece = piece_ref{slot, 1, end - start, {}};
    return;
  }
  if (need >= 0 && need < CSourcePieces::kMinHeld) {
    // The worker reads only the first characters (a key near the top of a large body).
    text = view.GetRangeText(start, start + need);
    return;
  }
  // Reading the body of a large page from the control costs the UI thread tens of
  // milliseconds: the text read for one worker goes to the other as it is, with the edits
  // since, which its record carries anyway.
  int from = 0, to = 0;
  // The shared text is reused only if its range, carried through the edits, still falls exactly on
  // this node. Otherwise the node is read afresh and the count of receivers starts again.
  if (!m_shared.FollowTo(run, from, to) || from != start || to != end) {
    m_shared.text = std::make_shared<CString>(node.GetSourceText(view));
    m_shared.version = run.Version();
    m_shared.start = start;
    m_sharedWith = 0;
    // The piece is sized by the text actually read, so its length always agrees with the shared
    // string.
    to = start + m_shared.text->GetLength();
  }
  piece = piece_ref{twin.Place(start, to), 0, to - start, m_shared};
  m_sharedWith |= 1 << receiver;
  // Each receiver has one bit; with two of them the full mask would be (1 << 2) - 1 = 3. Once all
  // have had the text the view drops its own reference, and the copy inside piece keeps the string
  // alive.
  if (m_sharedWith == (1 << CSourceEdits::kReceivers) - 1) {
    m_shared = shared_piece();
    m_sharedWith = 0;
  }
}

// Returns null when the caret is outside the nodes; otherwise the caller owns the job. job->start
// is an index in the whole text, job->caret one within the node.
key_job* CRichSView::BuildCompletionJob(WCHAR typed, CSourcePieces& twin) {
  const int caret = GetSelectionStart();
  int code = 0, index = -1;
  const CETreeNode* node = NodeAtOffset(caret, code, index);
  if (!node || code == CETreeNode::kOutside) return nullptr;
  auto job = std::make_unique<key_job>();
  job->typed = typed;
  job->key = index;
  job->caret = node->OffsetInNode(caret);
  job->start = node->m_start;
  // Must come before ShareNodeText, which brings twin up to date with this very run.
  job->edits = m_edits.Pending(CSourceEdits::kCompletion, GetTextLength());
  // The completion analyses the text up to the caret.
  ShareNodeText(CSourceEdits::kCompletion, twin, job->edits, *node, job->text, job->piece, job->caret);
  CElementPtr element;
  if (CETreeImpl* tree = Tree(); tree && tree->ElementOfIndex(job->key, element) == 1)
    element.GetAncestorTagNames(job->ancestors);
  return job.release();
}

// Only the characters listed with a job cost a tree lookup and a record. An ampersand posts a bare
// request, and other characters travel in the message parameter itself, so there is nothing to
// free.
void CRichSView::PostTypedChar(const MSG* m) {
  const auto ch = static_cast<WCHAR>(m->wParam);
  switch (ch) {
    case u'&':
      PostToThread(m_completionThread, APN_KEY_NAMED_CHARS, 0);
      return;
    case u'<':
    case u'>':
    case u' ':
    case u'=':
    case u':':
    case u'.':
    case u'#':
    case u'/':
    case u'(': {
      CSourcePieces& held = m_heldBy[CSourceEdits::kCompletion];
      // A reported loss empties the record before it is copied; otherwise the job could name a
      // slot the thread no longer holds.
      if (m_completion && m_completion->TakeLost()) held.Clear();
      // What the thread holds changes only when the job reaches it.
      CSourcePieces twin = held;
      std::unique_ptr<key_job> job(BuildCompletionJob(ch, twin));
      if (!job) return;
      if (PostToThread(m_completionThread, APN_KEY_JOB, reinterpret_cast<LPARAM>(job.get()))) {
        job.release();
        m_edits.Delivered(CSourceEdits::kCompletion);
        held = twin;
      }
      return;
    }
    default:
      PostToThread(m_completionThread, APN_KEY_CHAR, static_cast<LPARAM>(ch));
  }
}

// ---- tips ----

void CRichSView::RequestTipAtCursor() {
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(GetSafeHwnd(), &point);
  const int at = CharFromPos(CPoint(point.x, point.y));
  int code = 0, index = -1;
  const CETreeNode* node = NodeAtOffset(at, code, index);
  // No node under the mouse still sends a packet, with key -1, so the tip thread is told of it
  // too.
  if (!node || code == CETreeNode::kOutside) {
    PostCursorPacket(-1, CString(), 0);
    return;
  }
  CSourcePieces& held = m_heldBy[CSourceEdits::kTips];
  // The exchange reads and resets the flag in one step, so a loss reported at the same moment is
  // not wiped out unseen.
  if (m_tipCache && m_tipCache->lost.exchange(0)) held.Clear();
  CSourcePieces twin = held;
  auto packet = std::make_unique<CTipWinThread2::cursor_packet>();
  packet->key = index;
  packet->offset = node->OffsetInNode(at);
  packet->view = this;
  packet->start = node->m_start;
  packet->edits = m_edits.Pending(CSourceEdits::kTips, GetTextLength());
  ShareNodeText(CSourceEdits::kTips, twin, packet->edits, *node, packet->text, packet->piece);
  if (!PostToThread(m_tipThread, APN_TIP, reinterpret_cast<LPARAM>(packet.get()))) return;
  packet.release();
  m_edits.Delivered(CSourceEdits::kTips);
  held = twin;
}

// Carries no edits and marks none delivered, so they stay pending for the next packet with node
// text.
void CRichSView::PostCursorPacket(int index, const CString& text, int offset) {
  auto packet = std::make_unique<CTipWinThread2::cursor_packet>();
  packet->text = text;
  packet->key = index;
  packet->offset = offset;
  packet->view = this;
  if (PostToThread(m_tipThread, APN_TIP, reinterpret_cast<LPARAM>(packet.get()))) packet.release();
}

// ---- colouring ----

void CRichSView::RequestColour(int node, int child, int kind) {
  auto job = std::make_unique<CColJob>();
  if (FillColourJob(*job, node, child, kind) == 1) PostColourJob(job.release());
}

// kind takes the codes LocOfOffset leaves in loc.visible: -2 in the start tag, -3 in the end tag,
// 0 or more in the content. They become job kinds 1, 3 and 2. A result of 0 may leave the job
// partly filled, so it must be dropped, as RequestColour does.
int CRichSView::FillColourJob(CColJob& job, int node, int child, int kind) const {
  if (node < 0) return 0;
  CETreeImpl* tree = Tree();
  if (!tree) return 0;
  CElementPtr element;
  if (tree->ElementOfIndex(node, element) != 1) return 0;
  job.node = node;
  CETreeNode* treeNode = tree->GetNode(node);
  if (!treeNode) return 0;
  job.tag = treeNode->m_tag;
  const CETreeNodeView view(GetSafeHwnd());
  if (kind == -2) {
    job.text = treeNode->GetOpenTagSource(view);
    job.kind = 1;
    return 1;
  }
  if (kind == -3) {
    job.text = treeNode->GetCloseTagSource(view);
    job.kind = 3;
    return 1;
  }
  if (kind < 0 || treeNode->IsTag(u"head")) return 0;
  treeNode->GetChildRangeSource(child, view, job.text);
  job.kind = 2;
  // With a child given, the same text goes into both fields; without one, text2 and child keep
  // their initial values.
  if (child >= 0) {
    job.text2 = job.text;
    job.child = child;
  }
  return 1;
}

// Takes ownership on entry, so the caller must not touch the job afterwards, even if the post
// fails.
void CRichSView::PostColourJob(CColJob* job) {
  std::unique_ptr<CColJob> owned(job);
  if (PostToThread(m_colourThread, APN_COLOR_JOB, reinterpret_cast<LPARAM>(owned.get()))) owned.release();
}
