#pragma once
// Drag and drop between windows of this program: drop targets registered per window, and the
// modal loop that follows the mouse from the source to a target. The display backend bridges
// drags to and from other programs.
#include "platform/com/DataObject.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/WinTypes.h"

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

constexpr HRESULT DRAGDROP_S_DROP = static_cast<HRESULT>(0x00040100);
constexpr HRESULT DRAGDROP_S_CANCEL = static_cast<HRESULT>(0x00040101);
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = static_cast<HRESULT>(0x00040102);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);


struct IDropSource : IUnknown {
  // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to stop; keyState holds MK_*.
  virtual HRESULT QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) = 0;
  virtual HRESULT GiveFeedback(DWORD dwEffect) = 0;

 protected:
  ~IDropSource() = default;
};

struct IDropTarget : IUnknown {
  virtual HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
  virtual HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;

 protected:
  ~IDropTarget() = default;
};
using LPDROPTARGET = IDropTarget*;

extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;
QV_INTERFACE_ID(IDropSource, IID_IDropSource);
QV_INTERFACE_ID(IDropTarget, IID_IDropTarget);

// Makes `target` (which gains a reference) the drop target of a window of the calling thread.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);

// Runs the drag until the source drops or cancels. Mouse and key input of the calling thread
// goes to the drag meanwhile (through a hidden window that holds the capture); other messages
// are dispatched as usual. Points are in screen coordinates; the target under the pointer is
// the registered window nearest above the window there. Off the program's windows, a display
// that shows other programs carries the drag on to theirs (IForeignDragSource), and a drop
// there ends with the effect the other program reports. Answers DRAGDROP_S_DROP with the
// effect the target chose (limited to okEffects), or DRAGDROP_S_CANCEL with DROPEFFECT_NONE
// when the source cancels, the drop lands on no willing target, or the thread is told to quit
// (WM_QUIT is posted again for the caller's loop).
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// Registers the sink through which a display hands in drags from other programs
// (g_foreignDropSink), which then reach the registered drop targets. OleInitialize calls it.
void InstallForeignDropSink();
