// CWnd: message maps, commands, notifications and their reflection to the controls.
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"

// The single entry is the terminator, so CWnd handles nothing through its own map. A lookup that
// gets this far goes on to CCmdTarget's map through the first member.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// Relies on the colour messages having consecutive numbers, from WM_CTLCOLORMSGBOX (0x0132) to
// WM_CTLCOLORSTATIC (0x0138). The same order lets the callers subtract the first to get the
// control type, such as 6 for a static.
bool IsCtlColor(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The coordinates are signed words: a low word of 0xFFFF is x = -1, as happens left of the primary
// monitor or during a captured drag.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

// TRUE means the message was handled and its answer, if the caller wants one, is in *result. On
// FALSE *result is left untouched, because handlers write to the local value first. Commands,
// notifications and colour messages have their own routes, and the rest are looked up in the
// message map by number.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT value = 0;
  if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) && lParam) {
    // An owner-drawn control's own object draws and measures its items first.
    UINT type = message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType
                                       : reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType;
    // MEASUREITEMSTRUCT carries no window handle, so the control is found by its id among this
    // window's children.
    HWND child = message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem
                                        : ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
    // For a menu item hwndItem holds a menu handle, not a window, so ODT_MENU must not be looked
    // up here. Such messages go on to this window's own map below.
    CWnd* control = type != ODT_MENU && child ? FromHandlePermanent(child) : nullptr;
    // The test against this keeps a window from reflecting a message to itself. When the control
    // declines, this window's own handler gets the message.
    if (control && control != this && control->OnChildNotify(message, wParam, lParam, &value)) {
      if (result) *result = value;
      return TRUE;
    }
  }
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    value = 1;
  } else if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The sender's handle is required, since OnNotify looks up the control's object by it. The
    // handler's answer comes back through value.
    if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &value)) return FALSE;
  } else if (IsCtlColor(message)) {
    if (!OnCtlColorMessage(message, wParam, lParam, &value)) return FALSE;
  } else {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0);
    if (!entry) return FALSE;
    value = DispatchWindowMessage(*entry, message, wParam, lParam);
  }
  if (result) *result = value;
  return TRUE;
}

// The entry's signature says which type the stored pointer is cast back to and how wParam and
// lParam are unpacked for it. The cast must match the handler's real declaration, or the call
// reads its arguments wrongly. Handlers that return nothing answer 0, except under
// AfxSig_v_u_prect.
LRESULT CWnd::DispatchWindowMessage(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  AFX_PMSG pfn = entry.pfn;
  UINT_PTR sig = entry.nSig;
  // Entries with this number are called with both raw parameters and return an LRESULT, whatever
  // nSig they hold.
  if (entry.nMessage == 0xC000) sig = AfxSig_l_w_l;
  switch (sig) {
    case AfxSig_v_v:
      (this->*pfn)();
      return 0;
    case AfxSig_b_v:
      return (this->*AfxPmsgCast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSig_l_w_l:
      return (this->*AfxPmsgCast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    case AfxSig_i_create:
      return (this->*AfxPmsgCast<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(
          reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_v_u_i_i:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, int, int)>(pfn))(
          static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
          static_cast<short>(HIWORD(lParam)));
      return 0;
    // The casts through short keep the sign: a window moved to x = -16 arrives as 0xFFF0 and would
    // otherwise read as 65520.
    case AfxSig_v_i_i:
      (this->*AfxPmsgCast<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)),
                                                                 static_cast<short>(HIWORD(lParam)));
      return 0;
    case AfxSig_v_u_pt:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam),
                                                                    PointOf(lParam));
      return 0;
    // The low word holds the key flags and the high word a signed distance: 0xFF88 is -120, one
    // wheel notch towards the user.
    case AfxSig_b_u_s_pt:
      return (this->*AfxPmsgCast<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
          LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointOf(lParam));
    case AfxSig_v_u_u_u:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(
          static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_v_wnd: {
      // WM_CAPTURECHANGED names the new capture in lParam; focus messages in wParam.
      HWND other = message == WM_CAPTURECHANGED ? reinterpret_cast<HWND>(lParam)
                                                : reinterpret_cast<HWND>(wParam);
      (this->*AfxPmsgCast<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(other));
      return 0;
    }
    case AfxSig_v_b_u:
      (this->*AfxPmsgCast<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam),
                                                                  static_cast<UINT>(lParam));
      return 0;
    case AfxSig_b_dc:
      return (this->*AfxPmsgCast<BOOL (CWnd::*)(CDC*)>(pfn))(
          CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case AfxSig_b_wnd_u_u:
      return (this->*AfxPmsgCast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case AfxSig_i_wnd_u_u:
      return (this->*AfxPmsgCast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case AfxSig_v_mmi:
      (this->*AfxPmsgCast<void (CWnd::*)(MINMAXINFO*)>(pfn))(
          reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case AfxSig_v_u_l:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
      return 0;
    // The position comes from a 16-bit word, so a handler for a longer range has to ask the scroll
    // bar for its full position.
    case AfxSig_v_u_u_wnd:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
          LOWORD(wParam), HIWORD(wParam),
          static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return 0;
    case AfxSig_v_wnd_pt:
      (this->*AfxPmsgCast<void (CWnd::*)(CWnd*, CPoint)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
      return 0;
    case AfxSig_v_u_wnd_b:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
          LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
      return 0;
    case AfxSig_v_u_prect:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT, LPRECT)>(pfn))(static_cast<UINT>(wParam),
                                                                    reinterpret_cast<LPRECT>(lParam));
      // WM_SIZING and WM_MOVING expect TRUE once handled. The handler gets the system's own
      // rectangle, so its changes to it take effect.
      return TRUE;
    case AfxSig_v_menu_u_b:
      (this->*AfxPmsgCast<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
          CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_v_menu:
      (this->*AfxPmsgCast<void (CWnd::*)(CMenu*)>(pfn))(
          CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
      return 0;
    case AfxSig_l_pt:
      return (this->*AfxPmsgCast<LRESULT (CWnd::*)(CPoint)>(pfn))(PointOf(lParam));
    case AfxSig_v_pwp:
      (this->*AfxPmsgCast<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case AfxSig_v_b:
      (this->*AfxPmsgCast<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
      return 0;
    case AfxSig_v_up:
      (this->*AfxPmsgCast<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
      return 0;
    // An unlisted signature calls nothing, yet OnWndMsg still reports the message as handled with
    // 0. A new signature therefore needs its own case here.
    default:
      return 0;
  }
}

// With no control handle this is a menu or accelerator command, otherwise a control's
// notification. For example, wParam 0x00018003 with lParam 0 is command 0x8003 from an
// accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (!control) {
    // A menu (0) or accelerator (1) command: not when its update handler disables it now.
    if (code != 0 && code != 1) return FALSE;
    CTestCmdUI state;
    state.m_nID = id;
    // Runs the command's update handler against a throwaway state object. The return value is not
    // needed: without such a handler m_bEnabled keeps its initial value and decides alone.
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so it is neither run nor passed on.
    if (!state.m_bEnabled) return TRUE;
    // Menu and accelerator commands both become CN_COMMAND, so one map entry serves the two.
    code = CN_COMMAND;
  } else {
    // The control gets the first word on its own notification.
    if (CWnd* child = FromHandlePermanent(control))
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    // A control without an id cannot be matched by a map entry of its parent. The test comes after
    // the reflection, so the control itself has still been asked.
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

// The control's own object is asked first, then the notification is routed by the control's id.
// The AFX_NOTIFY lives on the stack, so handlers must not keep its address.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (CWnd* child = FromHandlePermanent(header->hwndFrom))
    if (child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
  AFX_NOTIFY notify{result, header};
  // The high word marks the code as a WM_NOTIFY one, apart from the 16-bit codes OnCommand passes
  // for controls. NM_CLICK (-2) becomes 0x004EFFFE.
  int code = static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY));
  return OnCmdMsg(static_cast<UINT>(header->idFrom), code, &notify, nullptr);
}

// Called by the parent on the control's object. TRUE tells the parent that the control dealt with
// the message, and FALSE lets the parent go on with its own handling.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks in the control's own map for an entry at WM_REFLECT_BASE plus the message, so reflected
// messages cannot collide with those sent to the control itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam));
    if (!entry) return FALSE;
    // A handler returning BOOL can answer FALSE to let the parent see the notification too. A void
    // handler always ends it here.
    if (entry->nSig == AfxSig_b_v)
      return (this->*AfxPmsgCast<BOOL (CCmdTarget::*)()>(entry->pfn))();
    (this->*entry->pfn)();
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    const AFX_MSGMAP_ENTRY* entry =
        FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, LOWORD(header->code));
    if (!entry) return FALSE;
    LRESULT ignored = 0;
    // Handlers write through this pointer without having to test it, even when the caller wants no
    // result.
    LRESULT* out = result ? result : &ignored;
    if (entry->nSig == AfxSig_b_notify)
      return (this->*AfxPmsgCast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry->pfn))(header, out);
    (this->*AfxPmsgCast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry->pfn))(header, out);
    return TRUE;
  }
  if (IsCtlColor(message)) {
    // All the colour messages share one reflected entry. The handler learns which it was from the
    // type, the message's distance from WM_CTLCOLORMSGBOX.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0);
    if (!entry) return FALSE;
    HBRUSH brush = (this->*AfxPmsgCast<HBRUSH (CWnd::*)(CDC*, UINT)>(entry->pfn))(
        CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - WM_CTLCOLORMSGBOX);
    // No brush means the control declines, and the parent may then choose the colours.
    if (!brush) return FALSE;
    if (result) *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + message, 0);
  if (!entry) return FALSE;
  // The original message number is passed, not the reflected one, because the unpacking can depend
  // on it, as it does for WM_CAPTURECHANGED.
  LRESULT value = DispatchWindowMessage(*entry, message, wParam, lParam);
  if (result) *result = value;
  return TRUE;
}

// Takes the message from the framework's record of the current one, so it makes sense only while
// that message is being handled. A child without a permanent object gives FALSE.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  if (!wnd) return FALSE;
  const MSG* msg = AfxGetCurrentMessage();
  return wnd->OnChildNotify(msg->message, msg->wParam, msg->lParam, result);
}

// Asks the control's object first, then this window's WM_CTLCOLOR entry. The result pointer must
// not be null: the brush is stored through it unchecked.
BOOL CWnd::OnCtlColorMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = reinterpret_cast<HWND>(lParam);
  if (CWnd* wnd = FromHandlePermanent(child))
    if (child != m_hWnd && wnd->OnChildNotify(message, wParam, lParam, result)) return TRUE;
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_CTLCOLOR, 0);
  if (!entry) return FALSE;
  HBRUSH brush = (this->*AfxPmsgCast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(entry->pfn))(
      CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(child),
      message - WM_CTLCOLORMSGBOX);
  *result = reinterpret_cast<LRESULT>(brush);
  return TRUE;
}

// ---- the default handlers: the window's previous procedure ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Default takes no arguments, so these handlers ignore their own. An override that passes a
// changed value to the base handler does not change what the previous procedure sees.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
// The previous procedure answers a colour message with a brush handle in its LRESULT, hence the
// cast back.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
