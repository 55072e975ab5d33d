#include "platform/display/X11InputMethod.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/base/Utf.h"
#include "platform/imm/ImeInjection.h"

CX11InputMethod::CX11InputMethod(Display* display) : m_display(display) {
  // XMODIFIERS names the input method server; an empty list asks for that one.
  if (!XSupportsLocale() || !XSetLocaleModifiers("")) return;
  m_im = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!m_im) return;
  XIMStyles* styles = nullptr;
  if (XGetIMValues(m_im, XNQueryInputStyle, &styles, nullptr) || !styles) {
    XCloseIM(m_im);
    m_im = nullptr;
    return;
  }
  // On the spot when the input method can, else over the spot, else a pre-edit of its own
  // choosing.
  const XIMStyle wanted[] = {XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditCallbacks | XIMStatusNone,
                             XIMPreeditPosition | XIMStatusNothing, XIMPreeditNothing | XIMStatusNothing,
                             XIMPreeditNone | XIMStatusNone};
  for (XIMStyle style : wanted) {
    for (unsigned short i = 0; i < styles->count_styles && !m_style; ++i)
      if (styles->supported_styles[i] == style) m_style = style;
    if (m_style) break;
  }
  XFree(styles);
  if (!m_style) {
    XCloseIM(m_im);
    m_im = nullptr;
  }
}

CX11InputMethod::~CX11InputMethod() {
  for (auto& [window, context] : m_contexts) XDestroyIC(context.ic);
  if (m_im) XCloseIM(m_im);
}

void CX11InputMethod::AddWindow(unsigned long window) {
  if (!m_im || m_contexts.count(window)) return;
  XIC ic = nullptr;
  std::unique_ptr<CX11Preedit> preedit;
  if (m_style & XIMPreeditCallbacks) {
    preedit = std::make_unique<CX11Preedit>();
    XPointer client = reinterpret_cast<XPointer>(preedit.get());
    XIMCallback start{client, reinterpret_cast<XIMProc>(&CX11Preedit::StartCallback)};
    XIMCallback done{client, reinterpret_cast<XIMProc>(&CX11Preedit::DoneCallback)};
    XIMCallback draw{client, reinterpret_cast<XIMProc>(&CX11Preedit::DrawCallback)};
    XIMCallback caret{client, reinterpret_cast<XIMProc>(&CX11Preedit::CaretCallback)};
    XVaNestedList callbacks = XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                                  XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
    ic = XCreateIC(m_im, XNInputStyle, m_style, XNClientWindow, window, XNFocusWindow, window, XNPreeditAttributes,
                   callbacks, nullptr);
    XFree(callbacks);
  } else if (m_style & XIMPreeditPosition) {
    XPoint spot{0, 0};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    ic = XCreateIC(m_im, XNInputStyle, m_style, XNClientWindow, window, XNFocusWindow, window,
                   XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
  } else {
    ic = XCreateIC(m_im, XNInputStyle, m_style, XNClientWindow, window, XNFocusWindow, window, nullptr);
  }
  if (!ic) return;
  long mask = 0;
  if (!XGetICValues(ic, XNFilterEvents, &mask, nullptr)) m_eventMask |= mask;
  Context& context = m_contexts[window];
  context.ic = ic;
  context.preedit = std::move(preedit);
}

void CX11InputMethod::RemoveWindow(unsigned long window) {
  auto it = m_contexts.find(window);
  if (it == m_contexts.end()) return;
  XDestroyIC(it->second.ic);
  m_contexts.erase(it);
}

void CX11InputMethod::Focus(unsigned long window, bool in) {
  auto it = m_contexts.find(window);
  if (it == m_contexts.end()) return;
  if (in) {
    m_focused = window;
    XSetICFocus(it->second.ic);
  } else {
    if (m_focused == window) m_focused = 0;
    XUnsetICFocus(it->second.ic);
  }
}

bool CX11InputMethod::MayBeComposing() const {
  auto it = m_contexts.find(m_focused);
  if (it == m_contexts.end()) return false;
  return !it->second.preedit || it->second.preedit->IsComposing();
}

std::u16string CX11InputMethod::Forget() {
  auto it = m_contexts.find(m_focused);
  if (it == m_contexts.end()) return {};
  std::u16string text;
  if (char* kept = Xutf8ResetIC(it->second.ic)) {
    text = Utf8ToUtf16(kept);
    XFree(kept);
  }
  // What the input method still draws of the forgotten composition is not a new one.
  if (it->second.preedit) it->second.preedit->Forget();
  return text;
}

void CX11InputMethod::Place(unsigned long window, POINT spot) {
  auto it = m_contexts.find(window);
  // On the spot the program draws the composition, but the input method still places its
  // candidate list by the spot: without it the list opens at a corner of the window.
  if (it == m_contexts.end() || !(m_style & (XIMPreeditPosition | XIMPreeditCallbacks))) return;
  if (it->second.spot.x == spot.x && it->second.spot.y == spot.y) return;
  it->second.spot = spot;
  XPoint at{static_cast<short>(spot.x), static_cast<short>(spot.y)};
  XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &at, nullptr);
  XSetICValues(it->second.ic, XNPreeditAttributes, preedit, nullptr);
  XFree(preedit);
  // Some input methods move their candidate list only when the context takes the focus.
  if ((m_style & XIMPreeditCallbacks) && m_focused == window) XSetICFocus(it->second.ic);
}

CX11InputMethod::Lookup CX11InputMethod::LookupKey(XEvent& keyPress, std::u16string* text, unsigned long* keysym) {
  XKeyEvent& event = keyPress.xkey;
  char small[256];
  KeySym symbol = NoSymbol;
  auto it = m_contexts.find(event.window);
  if (it == m_contexts.end()) {
    const int length = XLookupString(&event, small, sizeof small, &symbol, nullptr);
    *keysym = symbol;
    // Keysyms above 0x1000100 carry a Unicode code point; the looked-up text is Latin-1.
    if (symbol >= 0x1000100 && symbol <= 0x100FFFF)
      *text = std::u16string(1, static_cast<char16_t>(symbol & 0xFFFF));
    else if (length == 1)
      *text = std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>(small[0])));
    else
      text->clear();
    return Lookup::Key;
  }
  Status status = 0;
  char* buffer = small;
  std::vector<char> large;
  int length = Xutf8LookupString(it->second.ic, &event, buffer, sizeof small, &symbol, &status);
  // A commit longer than the buffer (a sentence of Japanese passes 256 bytes) is kept by the
  // input method until it is asked again for the same event with room for all of it.
  if (status == XBufferOverflow && length > 0) {
    large.resize(static_cast<size_t>(length) + 1);
    buffer = large.data();
    length = Xutf8LookupString(it->second.ic, &event, buffer, static_cast<int>(large.size()), &symbol, &status);
  }
  *keysym = symbol;
  *text = (status == XLookupChars || status == XLookupBoth) && length > 0
              ? Utf8ToUtf16(std::string_view(buffer, static_cast<size_t>(length)))
              : std::u16string();
  if (status == XLookupNone || status == XBufferOverflow) return Lookup::Nothing;
  // Text with no key behind it is what the input method finished composing (or a compose
  // sequence finished).
  if (status == XLookupChars) return Lookup::Committed;
  return Lookup::Key;
}

bool CX11InputMethod::IsOnTheSpot() const { return (m_style & XIMPreeditCallbacks) != 0; }

void CX11InputMethod::TakePending(std::vector<std::function<void()>>& inputs) {
  for (auto& [window, context] : m_contexts) {
    if (!context.preedit) continue;
    for (CX11Preedit::Event& event : context.preedit->TakeEvents()) {
      if (event.kind == CX11Preedit::Event::Kind::Cancel)
        inputs.push_back([] { InjectImeCancel(); });
      else
        inputs.push_back([text = std::move(event.text), cursor = event.cursor,
                          attributes = std::move(event.attributes)] { InjectImeComposition(text, cursor, attributes); });
    }
  }
}
