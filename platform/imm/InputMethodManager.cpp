// The input contexts, their association with windows, and the input a backend types through
// them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/imm/CompositionWindow.h"
#include "platform/imm/ImeInjection.h"
#include "platform/imm/Imm.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace {

// The strings of one WM_IME_COMPOSITION: a window may handle it after the input method has
// moved on, and must read what that message announced, not the latest state.
struct Strings {
  std::u16string composing;
  std::u16string result;
  int cursor = 0;
  std::string attributes;  // one ATTR_* byte per unit of composing
};

struct Context {
  Strings now;
  // What each queued WM_IME_COMPOSITION announced, by the serial the message carries as its
  // extra information; the oldest are dropped once a window has long since read them.
  std::deque<std::pair<LPARAM, Strings>> announced;
  bool started = false;  // WM_IME_STARTCOMPOSITION went out and no end yet
  HWND composingWindow = nullptr;  // where the open composition's messages go
  DWORD conversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
  DWORD sentence = IME_SMODE_PHRASEPREDICT;
  BOOL open = FALSE;
  COMPOSITIONFORM form{CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
  bool hasFont = false;
  LOGFONTW font{};
};

// Every context and association; guarded by `lock`, any thread.
struct Manager {
  std::mutex lock;
  std::unordered_map<HIMC, std::unique_ptr<Context>> contexts;
  // A window's own context; a null one means its input methods were taken away.
  std::unordered_map<HWND, HIMC> associated;
  HIMC defaultContext = nullptr;
  uintptr_t next = 1;
  LPARAM serial = 0;

  HIMC Make() {
    HIMC handle = reinterpret_cast<HIMC>(next++ << 4);
    contexts.emplace(handle, std::make_unique<Context>());
    return handle;
  }
  Context* Find(HIMC handle) {
    auto it = contexts.find(handle);
    return it == contexts.end() ? nullptr : it->second.get();
  }
  HIMC ContextOf(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    if (auto it = associated.find(hwnd); it != associated.end()) return it->second;
    if (!defaultContext) defaultContext = Make();
    return defaultContext;
  }
};

Manager& M() {
  static Manager manager;
  return manager;
}

void ForWindowAndChildren(HWND hwnd, bool children, const auto& each) {
  each(hwnd);
  if (!children) return;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ForWindowAndChildren(child, true, each);
}

constexpr size_t kAnnouncedKept = 64;

// The strings the message being handled on this thread announced, else the latest.
const Strings& StringsFor(const Context& context) {
  LPARAM serial = GetMessageExtraInfo();
  if (serial)
    for (const auto& [id, strings] : context.announced)
      if (id == serial) return strings;
  return context.now;
}

// Records the context's strings for a message about to be queued; answers its serial.
LPARAM Announce(Context& context) {
  LPARAM serial = ++M().serial;
  context.announced.emplace_back(serial, context.now);
  while (context.announced.size() > kAnnouncedKept) context.announced.pop_front();
  return serial;
}

std::u16string ResultOf(HWND hwnd) {
  Manager& m = M();
  std::lock_guard guard(m.lock);
  Context* context = m.Find(m.ContextOf(hwnd));
  return context ? StringsFor(*context).result : std::u16string();
}

// The context of the window keyboard input goes to, with the manager locked; null when there
// is none. Registers the reader of results and the composition window the system's default
// handling uses.
Context* InputContextLocked(HWND& target) {
  static const bool registered =
      (g_imeResultReader.Set(&ResultOf), g_imeCompositionShower.Set(&ShowCompositionWindow), true);
  (void)registered;
  target = KeyboardInputWindow();
  return target ? M().Find(M().ContextOf(target)) : nullptr;
}

}  // namespace

HIMC ImmCreateContext() {
  std::lock_guard guard(M().lock);
  return M().Make();
}

BOOL ImmDestroyContext(HIMC handle) {
  Manager& m = M();
  std::lock_guard guard(m.lock);
  if (!handle || handle == m.defaultContext || !m.contexts.erase(handle)) return FALSE;
  std::erase_if(m.associated, [&](const auto& entry) { return entry.second == handle; });
  return TRUE;
}

BOOL ImmAssociateContextEx(HWND hwnd, HIMC handle, DWORD flags) {
  if (!IsWindow(hwnd)) return FALSE;
  Manager& m = M();
  std::lock_guard guard(m.lock);
  if (handle && !m.Find(handle)) return FALSE;
  bool children = flags & IACE_CHILDREN;
  ForWindowAndChildren(hwnd, children, [&](HWND each) {
    if (flags & IACE_DEFAULT)
      m.associated.erase(each);
    else if (!(flags & IACE_IGNORENOCONTEXT) || !m.associated.contains(each) || m.associated[each])
      m.associated[each] = handle;
  });
  return TRUE;
}

HIMC ImmGetContext(HWND hwnd) {
  std::lock_guard guard(M().lock);
  return M().ContextOf(hwnd);
}

BOOL ImmReleaseContext(HWND hwnd, HIMC handle) { return handle != nullptr; }

LONG ImmGetCompositionStringW(HIMC handle, DWORD index, LPVOID buffer, DWORD bytes) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context) return IMM_ERROR_GENERAL;
  const Strings& strings = StringsFor(*context);
  if (index == GCS_CURSORPOS) return strings.cursor;
  if (index == GCS_COMPATTR) {
    // Units the input method gave no attribute are being typed.
    std::string attributes = strings.attributes;
    attributes.resize(strings.composing.size(), static_cast<char>(ATTR_INPUT));
    const LONG size = static_cast<LONG>(attributes.size());
    if (!buffer || bytes == 0) return size;
    const LONG copied = std::min<LONG>(size, static_cast<LONG>(bytes));
    std::memcpy(buffer, attributes.data(), static_cast<size_t>(copied));
    return copied;
  }
  const std::u16string* text = index == GCS_COMPSTR ? &strings.composing : index == GCS_RESULTSTR ? &strings.result : nullptr;
  if (!text) return IMM_ERROR_NODATA;
  LONG size = static_cast<LONG>(text->size() * sizeof(char16_t));
  if (!buffer || bytes == 0) return size;
  LONG copied = std::min<LONG>(size, static_cast<LONG>(bytes / sizeof(char16_t) * sizeof(char16_t)));
  std::memcpy(buffer, text->data(), static_cast<size_t>(copied));
  return copied;
}

BOOL ImmGetConversionStatus(HIMC handle, LPDWORD conversion, LPDWORD sentence) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context) return FALSE;
  if (conversion) *conversion = context->conversion;
  if (sentence) *sentence = context->sentence;
  return TRUE;
}

BOOL ImmSetConversionStatus(HIMC handle, DWORD conversion, DWORD sentence) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context) return FALSE;
  context->conversion = conversion;
  context->sentence = sentence;
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC handle) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  return context ? context->open : FALSE;
}

BOOL ImmSetOpenStatus(HIMC handle, BOOL open) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context) return FALSE;
  context->open = open ? TRUE : FALSE;
  return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC handle, LPCOMPOSITIONFORM form) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context || !form) return FALSE;
  context->form = *form;
  return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC handle, LPCOMPOSITIONFORM form) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context || !form) return FALSE;
  *form = context->form;
  return TRUE;
}

BOOL ImmSetCompositionFontW(HIMC handle, const LOGFONTW* font) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context || !font) return FALSE;
  context->font = *font;
  context->hasFont = true;
  return TRUE;
}

BOOL ImmGetCompositionFontW(HIMC handle, LOGFONTW* font) {
  std::lock_guard guard(M().lock);
  Context* context = M().Find(handle);
  if (!context || !font || !context->hasFont) return FALSE;
  *font = context->font;
  return TRUE;
}

BOOL ImmNotifyIME(HIMC handle, DWORD action, DWORD index, DWORD) {
  if (action != NI_COMPOSITIONSTR || (index != CPS_COMPLETE && index != CPS_CANCEL)) return FALSE;
  {
    std::lock_guard guard(M().lock);
    Context* context = M().Find(handle);
    if (!context || !context->started) return FALSE;
  }
  return EndImeComposition(index == CPS_COMPLETE) ? TRUE : FALSE;
}

bool InjectImeComposition(std::u16string_view composing, int cursor, std::string_view attributes) {
  HWND target = nullptr;
  bool start = false;
  LPARAM serial = 0;
  {
    std::lock_guard guard(M().lock);
    Context* context = InputContextLocked(target);
    if (!context) return false;
    start = !context->started;
    if (start) {
      context->now.result.clear();
      context->composingWindow = target;
    }
    context->started = true;
    context->now.composing = composing;
    context->now.attributes = attributes;
    context->now.cursor =
        cursor < 0 ? static_cast<int>(composing.size()) : std::min<int>(cursor, static_cast<int>(composing.size()));
    serial = Announce(*context);
    target = context->composingWindow;
  }
  // A composition stays with the window it began in until it ends.
  if (start) InjectKeyboardMessage(WM_IME_STARTCOMPOSITION, 0, 0, 0, target);
  InjectKeyboardMessage(WM_IME_COMPOSITION, composing.empty() ? 0 : composing.back(), GCS_COMPSTR | GCS_CURSORPOS, serial,
                        target);
  return true;
}

namespace {

// The result of `context`, typed into the window of its open composition (else the keyboard's,
// `target`); the manager's lock is held and released here before the messages are queued.
bool SendResultLocked(std::unique_lock<std::mutex>& guard, Context& context, HWND target, std::u16string_view result) {
  const bool start = !context.started;
  if (context.started && context.composingWindow) target = context.composingWindow;
  context.started = false;
  context.composingWindow = nullptr;
  context.now = Strings{{}, std::u16string(result), 0, {}};
  const LPARAM serial = Announce(context);
  guard.unlock();
  // A result with no composition before it (a committed character) still comes framed.
  if (start) InjectKeyboardMessage(WM_IME_STARTCOMPOSITION, 0, 0, 0, target);
  InjectKeyboardMessage(WM_IME_COMPOSITION, result.empty() ? 0 : result.back(), GCS_RESULTSTR, serial, target);
  InjectKeyboardMessage(WM_IME_ENDCOMPOSITION, 0, 0, 0, target);
  return true;
}

bool SendCancelLocked(std::unique_lock<std::mutex>& guard, Context& context) {
  if (!context.started) return false;
  const HWND target = context.composingWindow;
  context.started = false;
  context.composingWindow = nullptr;
  context.now.composing.clear();
  context.now.attributes.clear();
  context.now.cursor = 0;
  const LPARAM serial = Announce(context);
  guard.unlock();
  InjectKeyboardMessage(WM_IME_COMPOSITION, 0, 0, serial, target);
  InjectKeyboardMessage(WM_IME_ENDCOMPOSITION, 0, 0, 0, target);
  return true;
}

// The context with an open composition, else the keyboard's; the manager is locked.
Context* OpenOrInputContextLocked(HWND& target) {
  Context* input = InputContextLocked(target);
  if (input && input->started) return input;
  for (auto& [handle, context] : M().contexts)
    if (context->started) return context.get();
  return input;
}

}  // namespace

bool InjectImeResult(std::u16string_view result) {
  HWND target = nullptr;
  std::unique_lock guard(M().lock);
  Context* context = InputContextLocked(target);
  if (!context) return false;
  return SendResultLocked(guard, *context, target, result);
}

bool InjectImeCancel() {
  HWND target = nullptr;
  std::unique_lock guard(M().lock);
  Context* context = InputContextLocked(target);
  if (!context) return false;
  return SendCancelLocked(guard, *context);
}

bool IsImeComposing() {
  std::lock_guard guard(M().lock);
  for (const auto& [handle, context] : M().contexts)
    if (context->started) return true;
  return false;
}

bool EndImeComposition(bool complete) {
  // The input method forgets first (outside the manager's lock: the backend takes its own),
  // so that nothing it still says about this composition starts another.
  std::u16string kept;
  if (ImeCompositionForgetter forget = g_imeCompositionForgetter.Get()) kept = forget();
  HWND target = nullptr;
  std::unique_lock guard(M().lock);
  Context* context = OpenOrInputContextLocked(target);
  if (!context) return false;
  // On the spot the manager holds the composition as it was shown; an input method that drew
  // it itself tells it only now.
  const std::u16string text = context->started && !context->now.composing.empty() ? context->now.composing : kept;
  if (complete && !text.empty()) return SendResultLocked(guard, *context, target, text);
  return SendCancelLocked(guard, *context);
}
