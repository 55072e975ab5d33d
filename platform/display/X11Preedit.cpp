#include "platform/display/X11Preedit.h"

#include "platform/base/Utf.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The text of an XIMText as code points: wide characters as they are, multi-byte text in
// the locale's encoding. Bad bytes end the text there.
std::u32string TextOf(const XIMText* text) {
  std::u32string out;
  if (!text || text->length == 0) return out;
  if (text->encoding_is_wchar) {
    if (!text->string.wide_char) return out;
    for (unsigned short i = 0; i < text->length && text->string.wide_char[i]; ++i)
      out += static_cast<char32_t>(text->string.wide_char[i]);
    return out;
  }
  const char* bytes = text->string.multi_byte;
  if (!bytes) return out;
  std::mbstate_t state{};
  const char* end = bytes + std::strlen(bytes);
  while (bytes < end) {
    wchar_t c = 0;
    const size_t used = std::mbrtowc(&c, bytes, static_cast<size_t>(end - bytes), &state);
    if (used == 0 || used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) break;
    out += static_cast<char32_t>(c);
    bytes += used;
  }
  return out;
}

// UTF-16 of code points; the units before `caret` code points are counted into `units`.
std::u16string ToUtf16(const std::u32string& text, int caret, int& units) {
  std::u16string out;
  units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<int>(i) == caret) units = static_cast<int>(out.size());
    char32_t c = text[i];
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    AppendUtf16(out, c);
  }
  if (caret >= static_cast<int>(text.size())) units = static_cast<int>(out.size());
  return out;
}

}  // namespace

void CX11Preedit::Start() {
  m_text.clear();
  m_caret = 0;
  m_composing = true;
  m_announced = false;
}

void CX11Preedit::Draw(int first, int length, const std::u32string& inserted, int caret) {
  // An input method that draws without saying it started has started all the same.
  if (!m_composing) Start();
  const int size = static_cast<int>(m_text.size());
  first = Clamp(first, 0, size);
  length = Clamp(length, 0, size - first);
  m_text.replace(static_cast<size_t>(first), static_cast<size_t>(length), inserted);
  m_caret = Clamp(caret, 0, static_cast<int>(m_text.size()));
  // Nothing to show yet is no composition for the program.
  if (m_text.empty() && !m_announced) return;
  Announce();
}

void CX11Preedit::MoveCaret(CaretMove move, int position) {
  if (!m_composing) return;
  const int size = static_cast<int>(m_text.size());
  switch (move) {
    case CaretMove::Absolute: m_caret = Clamp(position, 0, size); break;
    case CaretMove::Backward: m_caret = Clamp(m_caret - 1, 0, size); break;
    case CaretMove::Forward: m_caret = Clamp(m_caret + 1, 0, size); break;
  }
  if (m_announced) Announce();
}

void CX11Preedit::Done() {
  if (m_announced) m_events.push_back(Event{Event::Kind::Cancel, {}, 0});
  m_text.clear();
  m_caret = 0;
  m_composing = false;
  m_announced = false;
}

void CX11Preedit::Announce() {
  Event event;
  event.text = ToUtf16(m_text, m_caret, event.cursor);
  m_events.push_back(std::move(event));
  m_announced = true;
}

std::vector<CX11Preedit::Event> CX11Preedit::TakeEvents() {
  std::vector<Event> events;
  events.swap(m_events);
  return events;
}

int CX11Preedit::StartCallback(XIC, XPointer client, XPointer) {
  if (auto* preedit = reinterpret_cast<CX11Preedit*>(client)) preedit->Start();
  return -1;  // no limit on the composition's length
}

void CX11Preedit::DoneCallback(XIC, XPointer client, XPointer) {
  if (auto* preedit = reinterpret_cast<CX11Preedit*>(client)) preedit->Done();
}

void CX11Preedit::DrawCallback(XIC, XPointer client, XIMPreeditDrawCallbackStruct* data) {
  auto* preedit = reinterpret_cast<CX11Preedit*>(client);
  if (!preedit || !data) return;
  preedit->Draw(data->chg_first, data->chg_length, TextOf(data->text), data->caret);
}

void CX11Preedit::CaretCallback(XIC, XPointer client, XIMPreeditCaretCallbackStruct* data) {
  auto* preedit = reinterpret_cast<CX11Preedit*>(client);
  if (!preedit || !data) return;
  switch (data->direction) {
    case XIMAbsolutePosition: preedit->MoveCaret(CaretMove::Absolute, data->position); break;
    case XIMBackwardChar: preedit->MoveCaret(CaretMove::Backward, 0); break;
    case XIMForwardChar: preedit->MoveCaret(CaretMove::Forward, 0); break;
    default: break;  // word and line moves have no meaning in one line of composition
  }
  data->position = preedit->Caret();
}
