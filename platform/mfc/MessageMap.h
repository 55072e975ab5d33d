#pragma once
// Message maps: static tables of handlers built by macros, looked up along the class chain.
//
// Each entry names the message (or WM_COMMAND / WM_NOTIFY with a notification code and a
// range of ids), the handler's signature and the handler as a member-function pointer of
// CCmdTarget; the dispatcher casts it back to the signature recorded with it.
#include <bit>

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

class CCmdTarget;
using AFX_PMSG = void (CCmdTarget::*)();

// Messages private to the class library.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_REFLECT_BASE = 0xBC00;
constexpr int MSGF_DIALOGBOX = 0;

// Notification codes of command routing.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Handler signatures.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  AfxSig_v_v,           // void ()
  AfxSig_b_v,           // BOOL ()
  AfxSig_v_u,           // void (UINT id)                 command and control ranges
  AfxSig_b_u,           // BOOL (UINT id)                 ON_COMMAND_EX
  AfxSig_cmdui,         // void (CCmdUI*)
  AfxSig_cmdui_range,   // void (CCmdUI*)                 with a range of ids
  AfxSig_notify,        // void (NMHDR*, LRESULT*)
  AfxSig_b_notify,      // BOOL (NMHDR*, LRESULT*)        reflected _EX
  AfxSig_notify_range,  // void (UINT, NMHDR*, LRESULT*)
  AfxSig_b_id_notify,   // BOOL (UINT, NMHDR*, LRESULT*)  ON_NOTIFY_EX
  AfxSig_l_w_l,         // LRESULT (WPARAM, LPARAM)
  AfxSig_v_w_l,         // void (WPARAM, LPARAM)          thread messages
  AfxSig_i_create,      // int (LPCREATESTRUCT)
  AfxSig_v_u_i_i,       // void (UINT, int, int)          WM_SIZE
  AfxSig_v_i_i,         // void (int, int)                WM_MOVE
  AfxSig_v_u_pt,        // void (UINT, CPoint)            mouse
  AfxSig_b_u_s_pt,      // BOOL (UINT, short, CPoint)     wheel
  AfxSig_v_u_u_u,       // void (UINT, UINT, UINT)        keys and characters
  AfxSig_v_wnd,         // void (CWnd*)                   focus, capture
  AfxSig_v_b_u,         // void (BOOL, UINT)              WM_SHOWWINDOW
  AfxSig_b_dc,          // BOOL (CDC*)                    WM_ERASEBKGND
  AfxSig_b_wnd_u_u,     // BOOL (CWnd*, UINT, UINT)       WM_SETCURSOR
  AfxSig_i_wnd_u_u,     // int (CWnd*, UINT, UINT)        WM_MOUSEACTIVATE
  AfxSig_v_mmi,         // void (MINMAXINFO*)
  AfxSig_v_u_l,         // void (UINT, LPARAM)            WM_SYSCOMMAND
  AfxSig_hbr_dc_wnd_u,  // HBRUSH (CDC*, CWnd*, UINT)     WM_CTLCOLOR
  AfxSig_hbr_dc_u,      // HBRUSH (CDC*, UINT)            reflected WM_CTLCOLOR
  AfxSig_v_u_u_wnd,     // void (UINT, UINT, CScrollBar*) scrolling
  AfxSig_v_wnd_pt,      // void (CWnd*, CPoint)           WM_CONTEXTMENU
  AfxSig_v_u_wnd_b,     // void (UINT, CWnd*, BOOL)       WM_ACTIVATE
  AfxSig_v_u_prect,     // void (UINT, LPRECT)            WM_MOVING, WM_SIZING
  AfxSig_v_menu_u_b,    // void (CMenu*, UINT, BOOL)      WM_INITMENUPOPUP
  AfxSig_v_menu,        // void (CMenu*)                  WM_INITMENU
  AfxSig_l_pt,          // LRESULT (CPoint)               WM_NCHITTEST
  AfxSig_v_pwp,         // void (WINDOWPOS*)              WM_WINDOWPOSCHANGED
  AfxSig_v_b,           // void (BOOL)                    WM_ENABLE, WM_ENTER/EXITMENULOOP
  AfxSig_v_up,          // void (UINT_PTR)                WM_TIMER
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;    // the message; 0xC000 with nSig pointing at the id for registered ones
  UINT nCode;       // control or notification code (as a WORD), or CN_UPDATE_COMMAND_UI
  UINT nID;         // first control id
  UINT nLastID;     // last control id
  UINT_PTR nSig;    // an AfxSig
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg answers about a handler without calling it.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Converts a handler between its own signature and the stored one; the dispatcher converts it
// back to the signature recorded with it, which gives the original handler.
template <class To, class From>
To AfxPmsgCast(From handler) {
  static_assert(sizeof(To) == sizeof(From), "member-function pointers of one size");
  return std::bit_cast<To>(handler);
}

// ---- declaring and defining a map ----
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
    using ThisClass = theClass;                                                       \
    using TheBaseClass = baseClass;                                                   \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                    \
  template <typename type_name>                                                       \
  const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const {                      \
    return GetThisMessageMap();                                                       \
  }                                                                                   \
  template <typename type_name>                                                       \
  const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() {                        \
    using ThisClass = theClass<type_name>;                                            \
    using TheBaseClass = baseClass;                                                   \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, AfxSig_end, nullptr}                                                   \
  }                                                                                   \
  ;                                                                                   \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,             \
                                        &_messageEntries[0]};                         \
  return &messageMap;                                                                 \
  }

// A handler of signature `Type` (a member-function pointer type of CCmdTarget, CWnd or
// CWinThread) stored in an entry.
#define AFX_MSG_PFN(Type, fn) AfxPmsgCast<AFX_PMSG>(static_cast<Type>(&ThisClass::fn))

// ---- commands and notifications (CCmdTarget) ----
#define ON_COMMAND(id, fn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_v_v, AFX_MSG_PFN(void (CCmdTarget::*)(), fn)},
#define ON_COMMAND_EX(id, fn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_b_u, AFX_MSG_PFN(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_RANGE(first, last, fn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(first), (WORD)(last), AfxSig_v_u, AFX_MSG_PFN(void (CCmdTarget::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn)                                             \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSig_cmdui, \
   AFX_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                         \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (WORD)(first), (WORD)(last), AfxSig_cmdui_range, \
   AFX_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(id), AfxSig_v_v, AFX_MSG_PFN(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL_RANGE(code, first, last, fn)                      \
  {WM_COMMAND, (WORD)(code), (WORD)(first), (WORD)(last), AfxSig_v_u, \
   AFX_MSG_PFN(void (CCmdTarget::*)(UINT), fn)},
#define ON_NOTIFY(code, id, fn)                                              \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSig_notify,       \
   AFX_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(first), (WORD)(last), AfxSig_notify_range, \
   AFX_MSG_PFN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX(code, id, fn)                                           \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSig_b_id_notify,  \
   AFX_MSG_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},

// Button notifications.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(0 /* BN_CLICKED */, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(5 /* BN_DOUBLECLICKED */, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(0x0300 /* EN_CHANGE */, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(0x0200 /* EN_KILLFOCUS */, id, fn)

// ---- reflected notifications (handled by the control itself) ----
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, AfxSig_v_v, AFX_MSG_PFN(void (CCmdTarget::*)(), fn)},
// The handler answers FALSE to let the parent handle the notification as well.
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, AfxSig_b_v, AFX_MSG_PFN(BOOL (CCmdTarget::*)(), fn)},
#define ON_NOTIFY_REFLECT(code, fn)                                        \
  {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, AfxSig_notify, \
   AFX_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                       \
  {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, AfxSig_b_notify, \
   AFX_MSG_PFN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_BN_CLICKED_REFLECT(fn) ON_CONTROL_REFLECT(0, fn)
#define ON_WM_CTLCOLOR_REFLECT()                                     \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hbr_dc_u,          \
   AFX_MSG_PFN(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},

// ---- window messages (CWnd) ----
#define ON_MESSAGE(message, fn) \
  {(message), 0, 0, 0, AfxSig_l_w_l, AFX_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), fn)},
#define ON_REGISTERED_MESSAGE(messageVariable, fn) \
  {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(messageVariable)), AFX_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), fn)},
// Thread messages (CWinThread): posted to the thread with no window.
#define ON_THREAD_MESSAGE(message, fn) \
  {(message), 0, 0, 0, AfxSig_v_w_l, AFX_MSG_PFN(void (CWinThread::*)(WPARAM, LPARAM), fn)},
#define ON_REGISTERED_THREAD_MESSAGE(messageVariable, fn) \
  {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(messageVariable)), AFX_MSG_PFN(void (CWinThread::*)(WPARAM, LPARAM), fn)},

#define AFX_ON_WM(message, sig, type, fn) {(message), 0, 0, 0, sig, AFX_MSG_PFN(type, fn)},
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, AfxSig_i_create, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AfxSig_v_v, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, AfxSig_v_v, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AfxSig_v_v, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AfxSig_v_v, void (CWnd::*)(), OnPaint)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, AfxSig_v_u_i_i, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, AfxSig_v_i_i, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_v_up, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_ON_WM(WM_MBUTTONDOWN, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_NCMOUSEMOVE() AFX_ON_WM(WM_NCMOUSEMOVE, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_ON_WM(WM_NCLBUTTONDOWN, AfxSig_v_u_pt, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_MOUSELEAVE() AFX_ON_WM(WM_MOUSELEAVE, AfxSig_v_v, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_MOUSEWHEEL() AFX_ON_WM(WM_MOUSEWHEEL, AfxSig_b_u_s_pt, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, AfxSig_v_wnd, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, AfxSig_v_wnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_ON_WM(WM_CAPTURECHANGED, AfxSig_v_wnd, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, AfxSig_v_b_u, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_b_dc, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETCURSOR() AFX_ON_WM(WM_SETCURSOR, AfxSig_b_wnd_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() AFX_ON_WM(WM_MOUSEACTIVATE, AfxSig_i_wnd_u_u, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_GETMINMAXINFO() AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_v_mmi, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND() AFX_ON_WM(WM_SYSCOMMAND, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_CTLCOLOR() AFX_ON_WM(WM_CTLCOLOR, AfxSig_hbr_dc_wnd_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_HSCROLL() AFX_ON_WM(WM_HSCROLL, AfxSig_v_u_u_wnd, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM(WM_VSCROLL, AfxSig_v_u_u_wnd, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_CONTEXTMENU() AFX_ON_WM(WM_CONTEXTMENU, AfxSig_v_wnd_pt, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_ACTIVATE() AFX_ON_WM(WM_ACTIVATE, AfxSig_v_u_wnd_b, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_MOVING() AFX_ON_WM(WM_MOVING, AfxSig_v_u_prect, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_SIZING() AFX_ON_WM(WM_SIZING, AfxSig_v_u_prect, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_INITMENU() AFX_ON_WM(WM_INITMENU, AfxSig_v_menu, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() AFX_ON_WM(WM_INITMENUPOPUP, AfxSig_v_menu_u_b, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, AfxSig_l_pt, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_WINDOWPOSCHANGED() AFX_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_v_pwp, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_v_b, void (CWnd::*)(BOOL), OnEnable)
