#include "platform/com/DragDrop.h"

#include <map>
#include <memory>

#include "platform/com/BytesDataObject.h"
#include "platform/com/DragDropOut.h"

#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Drop targets by window. Registered, revoked and looked up on the UI thread only.
std::map<HWND, IDropTarget*>& Targets() {
  static auto* targets = new std::map<HWND, IDropTarget*>;
  return *targets;
}

// The registered window at or above the window under a screen point.
HWND TargetWindowAt(POINT screen) {
  for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = GetAncestor(hwnd, GA_PARENT)) {
    if (Targets().count(hwnd)) return hwnd;
  }
  return nullptr;
}

DWORD KeyStateNow() {
  DWORD state = 0;
  if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) state |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) state |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  return state;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= 0x00AD);
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

LRESULT TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The hidden window that holds the capture while a drag runs, so that the pointer's messages
// reach the dragging thread wherever the pointer is.
HWND CreateTracker() {
  static const char16_t* kClass = u"QvDragTracker";
  WNDCLASSW wc{};
  wc.lpfnWndProc = TrackerProc;
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);  // fails harmlessly once the class exists
  return CreateWindowExW(0, kClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// One drag in progress: the target under the pointer and what it last accepted.
class CDragLoop {
 public:
  CDragLoop(IDataObject* data, DWORD okEffects) : m_data(data), m_ok(okEffects) {}

  ~CDragLoop() { SetTarget(nullptr); }

  // Follows the pointer to `screen`: leaves the old target, enters a new one or moves over
  // the same. Effect() then says what the drag would do there.
  void Track(POINT screen) {
    m_point = POINTL{screen.x, screen.y};
    HWND window = TargetWindowAt(screen);
    if (window != m_window) {
      SetTarget(window);
      if (m_target) {
        DWORD effect = m_ok;
        if (FAILED(m_target->DragEnter(m_data, m_keys, m_point, &effect))) {
          // A target that refuses to enter gets no further calls, as if it were not there.
          m_target->Release();
          m_target = nullptr;
          m_effect = DROPEFFECT_NONE;
        } else {
          m_effect = effect & m_ok;
        }
      }
    } else if (m_target) {
      DWORD effect = m_ok;
      m_effect = SUCCEEDED(m_target->DragOver(m_keys, m_point, &effect)) ? effect & m_ok : DROPEFFECT_NONE;
    }
  }

  // What the target under the pointer last accepted; none away from every target.
  DWORD Effect() const { return m_target ? m_effect : DROPEFFECT_NONE; }

  // Drops at `screen` on the target the pointer was last tracked over, if it accepted.
  HRESULT Finish(HRESULT decision, POINT screen, DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    m_point = POINTL{screen.x, screen.y};
    if (decision == DRAGDROP_S_DROP && m_target && m_effect != DROPEFFECT_NONE) {
      // The target decides again from what the source allows, as on every drag-over.
      DWORD chosen = m_ok;
      IDropTarget* target = m_target;
      m_target = nullptr;
      m_window = nullptr;
      const HRESULT hr = target->Drop(m_data, m_keys, m_point, &chosen);
      target->Release();
      if (SUCCEEDED(hr)) {
        *effect = chosen & m_ok;
        return DRAGDROP_S_DROP;
      }
      return DRAGDROP_S_CANCEL;
    }
    SetTarget(nullptr);
    return DRAGDROP_S_CANCEL;
  }

  DWORD m_keys = 0;
  bool m_escape = false;

 private:
  void SetTarget(HWND window) {
    if (m_target) {
      m_target->DragLeave();
      m_target->Release();
      m_target = nullptr;
    }
    m_window = window;
    m_effect = DROPEFFECT_NONE;
    if (window) {
      m_target = Targets()[window];
      m_target->AddRef();
    }
  }

  IDataObject* m_data;
  DWORD m_ok;
  HWND m_window = nullptr;
  IDropTarget* m_target = nullptr;
  DWORD m_effect = DROPEFFECT_NONE;
  POINTL m_point{0, 0};
};

// A drag from another program, followed as the display reports it: the same target tracking
// as a drag of our own, with no source of ours to ask or to tell.
class CForeignDrop final : public IForeignDropSink {
 public:
  DWORD Enter(const ForeignDragData& data, POINT screen, DWORD keyState, DWORD okEffects) override {
    Leave();
    if (FAILED(CreateBytesDataObject(data.formats, &m_data))) return DROPEFFECT_NONE;
    m_drag = std::make_unique<CDragLoop>(m_data, okEffects);
    return Over(screen, keyState, okEffects);
  }

  DWORD Over(POINT screen, DWORD keyState, DWORD) override {
    if (!m_drag) return DROPEFFECT_NONE;
    m_drag->m_keys = keyState;
    m_drag->Track(screen);
    return m_drag->Effect();
  }

  void Leave() override {
    m_drag.reset();  // leaves the target under the pointer
    if (m_data) m_data->Release();
    m_data = nullptr;
  }

  DWORD Drop(POINT screen, DWORD keyState, DWORD) override {
    DWORD effect = DROPEFFECT_NONE;
    if (m_drag) {
      m_drag->m_keys = keyState;
      m_drag->Track(screen);
      m_drag->Finish(DRAGDROP_S_DROP, screen, &effect);
    }
    Leave();
    return effect;
  }

 private:
  IDataObject* m_data = nullptr;
  std::unique_ptr<CDragLoop> m_drag;
};

}  // namespace

void InstallForeignDropSink() {
  static CForeignDrop sink;
  g_foreignDropSink.Set(&sink);
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  auto& targets = Targets();
  if (targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  targets[hwnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  auto& targets = Targets();
  auto it = targets.find(hwnd);
  if (it == targets.end()) return IsWindow(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
  IDropTarget* target = it->second;
  targets.erase(it);
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  HWND tracker = CreateTracker();
  if (!tracker) return E_OUTOFMEMORY;
  SetCapture(tracker);
  CDragLoop drag(data, okEffects);
  CDragOut out(data, okEffects, tracker);  // the same drag while the pointer is off our windows
  drag.m_keys = KeyStateNow();
  POINT at{};
  GetCursorPos(&at);
  // Shows the target under the pointer (ours, or another program's) what the drag would do
  // there, and the source what that is.
  auto follow = [&] {
    drag.Track(at);
    DWORD shown = drag.Effect();
    if (out.Track(at, drag.m_keys)) shown = out.Effect();
    source->GiveFeedback(shown);
  };
  // Each change of the pointer or the keys first asks the source whether to go on.
  HRESULT decision = source->QueryContinueDrag(FALSE, drag.m_keys);
  if (decision == S_OK) follow();
  while (decision == S_OK) {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      decision = DRAGDROP_S_CANCEL;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsMouseMessage(msg.message)) {
      at = msg.pt;
    } else if (IsKeyMessage(msg.message)) {
      if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE) drag.m_escape = true;
    } else {
      // Another program's window answered: the source shows what it would now do there.
      if (msg.hwnd == tracker && msg.message == WM_NULL) follow();
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    drag.m_keys = KeyStateNow();
    decision = source->QueryContinueDrag(drag.m_escape ? TRUE : FALSE, drag.m_keys);
    if (decision == S_OK) follow();
  }
  HRESULT result;
  if (out.IsOut()) {
    // Released or cancelled over another program's window: it decides.
    drag.Finish(DRAGDROP_S_CANCEL, at, effect);
    if (decision == DRAGDROP_S_DROP)
      *effect = out.Drop();
    else
      out.Leave();
    result = *effect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
  } else {
    result = drag.Finish(decision == DRAGDROP_S_DROP ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL, at, effect);
  }
  if (GetCapture() == tracker) ReleaseCapture();
  DestroyWindow(tracker);
  return result;
}
