#pragma once
// WM_APP_NOTIFY: the one private message that carries every notification between the editor's
// windows and worker threads, and the program-wide table of its operation codes.
//
// wParam: the operation code in the low word; the high word is 0 except where a code below
//         names a value (a panel's value index or sub-code).
// lParam: 0, a plain value, the address of data owned by a synchronous sender (valid only
//         during the call, never freed by the receiver), or the address of a heap record whose
//         ownership passes with the message. A heap record is freed by the last receiver named
//         below, also on every path that does not use it; a record belongs to exactly one
//         thread at a time (the one whose queue holds it or that is handling it), so none is
//         shared and nothing is locked.
// Return: 0 for every code except APN_PREVIEW_GET_ZOOM. A receiver that gets a code it does
//         not handle returns 0 and does nothing.
//
// Delivery words used below: "post" is PostMessage to a window, "send" SendMessage to a window,
// "thread" PostThreadMessage to a worker's queue, "descendants" a synchronous send to every
// descendant window of the sender.
//
// Codes 5, 6, 9, 12, 13, 24, 26, 37-39, 43 and 50 are not used by any part of the editor.
#include "platform/base/Types.h"
#include "platform/win/Messages.h"

constexpr UINT WM_APP_NOTIFY = WM_APP + 1000;  // 0x83E8

// Packs a code and its high-word value into wParam, and reads them back.
constexpr WPARAM MakeAppNotify(UINT code, UINT high = 0) {
  return static_cast<WPARAM>((code & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr UINT AppNotifyCode(WPARAM wParam) { return static_cast<UINT>(wParam & 0xFFFFu); }
constexpr UINT AppNotifyHigh(WPARAM wParam) { return static_cast<UINT>((wParam >> 16) & 0xFFFFu); }

// Main frame to itself, post; lParam 0. Last step of a full design-to-source update and of the
// reload after a full source-to-design update: the frame starts the edit-pane confirmation wait.
constexpr UINT APN_CONFIRM_EDIT_PANE = 1;
// Main frame to the analysis window, post; lParam 0. Rebuild its element tree under a wait cursor.
constexpr UINT APN_REFRESH_ANALYSIS_TREE = 2;
// Design view to its parent frame, post, when its page-ready wait finds the document complete;
// lParam 0. The frame acts on the first one only (opens the start-up document).
constexpr UINT APN_DESIGN_PAGE_READY = 3;
// Resizable dialog to each descendant, send; lParam = new client width | height << 16.
constexpr UINT APN_PARENT_RESIZED = 7;
// Source view to the tip thread, thread (heap cursor packet); tip thread to the main frame, post
// (heap tip packet: title, content, colour sample). The receiver frees the packet.
constexpr UINT APN_TIP = 11;
// Source view to the key thread, thread; lParam a heap completion job freed by the key thread.
constexpr UINT APN_KEY_JOB = 14;
// Key thread to the main frame, post; lParam a heap candidate record with its own list of
// strings, freed with the list by the completion pop-up (the frame hands it on).
constexpr UINT APN_KEY_LIST = 15;
// Source view to the key thread (thread), key thread to the main frame (post), main frame to the
// completion pop-up (send); lParam a heap key record freed by the pop-up.
constexpr UINT APN_KEY_DOWN = 16;
// Same route as APN_KEY_DOWN; lParam the typed character.
constexpr UINT APN_KEY_CHAR = 17;
// Key thread to the main frame (post), main frame to the pop-up (send); lParam 0. A new
// completion job begins.
constexpr UINT APN_KEY_RESET = 18;
// Completion pop-up to itself, post; lParam 0. Give the activation back to the pop-up's parent.
constexpr UINT APN_KEY_REACTIVATE = 19;
// Source view to the completion pop-up, send; lParam the sender's MSG (mouse button or wheel).
constexpr UINT APN_KEY_MOUSE = 20;
// Application to the pop-up (post, lParam 0); key thread to the main frame (post) and main
// frame to the pop-up (send, same lParam): 0, or the heap candidate record of a lookup that
// found nothing, freed by the pop-up. Closes the completion pop-up.
constexpr UINT APN_KEY_CLOSE = 21;
// Drag-source button to its parent, post; lParam the control id.
constexpr UINT APN_BUTTON_DRAG_START = 23;
// Drag-start sink of the design document to the design view, send; lParam 0.
constexpr UINT APN_DESIGN_DRAG_START = 25;
// Tool-bar panel to its descendants; lParam the panel's NMHDR (BCN_HOTITEMCHANGE only).
constexpr UINT APN_PANEL_NOTIFY = 27;
// Tool-bar panel to its descendants; lParam 0. The panel was hidden.
constexpr UINT APN_PANEL_HIDDEN = 28;
// Tool-bar panel to its descendants; lParam the lParam of the panel's WM_COMMAND.
constexpr UINT APN_PANEL_COMMAND = 29;
// Colour panel or button to its owner (the main frame when it has none), post; lParam a
// COLORREF (red in the low byte).
constexpr UINT APN_COLOR_CHOSEN = 30;
// Panel to its descendants; lParam 0. Image, font and colour buttons redraw.
constexpr UINT APN_REFRESH_CHILDREN = 31;
// Font-name control to its parent, send; lParam 0.
constexpr UINT APN_FONT_CHOSEN = 32;
// Image box or image button to its parent, send; lParam 0 or the value passed on.
constexpr UINT APN_IMAGE_CLICKED = 33;
// Application (CMsgPoster) to each subscribed window, post; lParam a heap
// CMsgPoster::CMyMsgBuf copy of the message, freed by the subscriber.
constexpr UINT APN_SUBSCRIBED_MSG = 34;
// Application to the design view or the source edit, post; lParam 0. No receiver acts on it.
constexpr UINT APN_IME_SEEN = 35;
// Preview panel to the preview window, post; lParam two values the receiver does not use.
constexpr UINT APN_PREVIEW_FIT = 36;
// Preview panel to the preview window, send; lParam 0. Returns the fitting zoom in percent.
constexpr UINT APN_PREVIEW_GET_ZOOM = 40;
// Preview panel to the preview window, post; lParam the zoom in percent (at most 100).
constexpr UINT APN_PREVIEW_SET_ZOOM = 41;
// Preview sub-panel to its owner panel, post; lParam the sub-panel's window handle.
constexpr UINT APN_PREVIEW_ACTION = 42;
// Tool-bar panel to its owner, or the main frame when it has none, post; high word 0 or which
// control changed (slider panels: 1 trackbar, 2 unit list; the border slider also 3 and 4);
// lParam the panel (CTB_Base).
constexpr UINT APN_PANEL_DIRTY = 44;
// Panel to its owner or the main frame, post; lParam the panel. The panel was shown.
constexpr UINT APN_PANEL_SHOWN = 45;
// Panel to its owner or the main frame, post, after the APN_PANEL_DIRTY of the same move;
// high word 1 (the trackbar); lParam the panel. The user released the slider.
constexpr UINT APN_PANEL_VALUE_CHANGING = 46;
// Panel to its owner or the main frame, post (the panel marks itself dirty first); high word
// which edit changed (slider panel 3, border slider 5); lParam the panel.
constexpr UINT APN_PANEL_VALUE_SET = 47;
// Sizing window to the slider panels, send; lParam the sizing window.
constexpr UINT APN_SIZING_CHANGED = 48;
// Panel list to every panel, post; lParam a value. No receiver acts on it.
constexpr UINT APN_BROADCAST = 49;
// Colour-pick panel to its parent colour panel, post; lParam 0.
constexpr UINT APN_COLOR_PICKED = 51;
// Button bar to the design view, post; lParam the virtual key in the low word, a second value
// in the high word.
constexpr UINT APN_ARROW_KEY = 52;
// Same route as APN_KEY_DOWN; "&" was typed. The frame passes it on with lParam 0.
constexpr UINT APN_KEY_NAMED_CHARS = 53;
// Source view to the colouring thread, thread; lParam a heap CColJob (comes back with
// APN_COLOR_DONE, or is freed by the thread when it drops the job).
constexpr UINT APN_COLOR_JOB = 54;
// Colouring thread to the main frame, post; lParam the same CColJob, freed by the frame.
constexpr UINT APN_COLOR_DONE = 55;
// Panel button to its panel, post; lParam the button's value.
constexpr UINT APN_BUTTON_HOVER = 56;
// Area pop-up widget to its gradient panel, post; lParam 0. APN_AREA_POP (57) when the
// widget's state flag is set ("plus"), APN_AREA_POP_LAST (58) when it is clear ("minus").
constexpr UINT APN_AREA_POP = 57;
constexpr UINT APN_AREA_POP_LAST = 58;
// Gradient widgets to the window owning their widget tree, post; lParam 0. One code per widget
// kind from APN_GRADIENT_EVENT to APN_GRADIENT_EVENT_LAST: 59 colour stop, 60 dial, 61 free
// position, 62 keyword position chosen, 63 keyword position hovered.
constexpr UINT APN_GRADIENT_EVENT = 59;
constexpr UINT APN_GRADIENT_EVENT_LAST = 63;
// Tree list to its parent view, post; lParam a value.
constexpr UINT APN_TREELIST_NOTIFY = 64;
// Source view to the tip thread, thread; lParam the source view. Forget cached tag lookups.
constexpr UINT APN_CLEAR_TIP_CACHE = 65;
// Source edit to its source view, post; lParam 0. Select in the design view the element at the
// source caret.
constexpr UINT APN_SELECT_IN_DESIGN = 66;
// Link check's worker thread to the link check window, post; lParam 0. Results of link tests
// are waiting in the window's own queue.
constexpr UINT APN_LINK_CHECKED = 67;
// Main frame to itself, post; lParam 0. Keys typed in the design view that changed more than
// characters of texts go to the source now instead of after the pause.
constexpr UINT APN_DESIGN_KEYS_DUE = 68;
