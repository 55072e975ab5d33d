#include "platform/display/X11Preedit.h"

#include "platform/base/Utf.h"
#include "platform/imm/Imm.h"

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

// The looks of an XIMText's characters; none when it carries no feedback.
std::vector<unsigned long> LooksOf(const XIMText* text) {
  std::vector<unsigned long> looks;
  if (!text || !text->feedback) return looks;
  for (unsigned short i = 0; i < text->length; ++i) looks.push_back(text->feedback[i]);
  return looks;
}

// The manager's attribute of a look: what the input method shows reversed or highlighted is
// the clause being converted; anything else is text still being typed or already converted,
// which the input method does not tell apart.
char AttributeOf(unsigned long look) {
  return (look & (CX11Preedit::Reverse | CX11Preedit::Highlight)) ? static_cast<char>(ATTR_TARGET_CONVERTED)
                                                                   : static_cast<char>(ATTR_INPUT);
}

// UTF-16 of code points; the units before `caret` code points are counted into `units`, and
// each unit gets the attribute of its character's look.
std::u16string ToUtf16(const std::u32string& text, const std::vector<unsigned long>& looks, int caret, int& units,
                       std::string& attributes) {
  std::u16string out;
  units = 0;
  attributes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<int>(i) == caret) units = static_cast<int>(out.size());
    char32_t c = text[i];
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    const size_t before = out.size();
    AppendUtf16(out, c);
    attributes.append(out.size() - before, AttributeOf(i < looks.size() ? looks[i] : 0));
  }
  if (caret >= static_cast<int>(text.size())) units = static_cast<int>(out.size());
  return out;
}

}  // namespace

void CX11Preedit::Start() {
  m_text.clear();
  m_looks.clear();
  m_caret = 0;
  m_composing = true;
  m_announced = false;
}

void CX11Preedit::Draw(int first, int length, const std::u32string& inserted, int caret,
                       const std::vector<unsigned long>& looks) {
  // An input method that draws without saying it started has started all the same.
  if (!m_composing) Start();
  const int size = static_cast<int>(m_text.size());
  first = Clamp(first, 0, size);
  length = Clamp(length, 0, size - first);
  m_text.replace(static_cast<size_t>(first), static_cast<size_t>(length), inserted);
  std::vector<unsigned long> added(inserted.size(), Plain);
  for (size_t i = 0; i < added.size() && i < looks.size(); ++i) added[i] = looks[i];
  m_looks.erase(m_looks.begin() + first, m_looks.begin() + first + length);
  m_looks.insert(m_looks.begin() + first, added.begin(), added.end());
  m_caret = Clamp(caret, 0, static_cast<int>(m_text.size()));
  // Nothing to show yet is no composition for the program.
  if (m_text.empty() && !m_announced) return;
  Announce();
}

void CX11Preedit::Restyle(int first, const std::vector<unsigned long>& looks, int caret) {
  if (!m_composing) return;
  const int size = static_cast<int>(m_text.size());
  first = Clamp(first, 0, size);
  for (size_t i = 0; i < looks.size() && first + static_cast<int>(i) < size; ++i)
    m_looks[static_cast<size_t>(first) + i] = looks[i];
  m_caret = Clamp(caret, 0, size);
  if (m_announced) Announce();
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
  if (m_announced) m_events.push_back(Event{Event::Kind::Cancel, {}, 0, {}});
  m_text.clear();
  m_looks.clear();
  m_caret = 0;
  m_composing = false;
  m_announced = false;
}

void CX11Preedit::Forget() {
  // Its deletion and end, said while it was being forgotten, are no news either.
  m_events.clear();
  m_text.clear();
  m_looks.clear();
  m_caret = 0;
  m_composing = false;
  m_announced = false;
}

void CX11Preedit::Announce() {
  Event event;
  event.text = ToUtf16(m_text, m_looks, m_caret, event.cursor, event.attributes);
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
  const XIMText* text = data->text;
  // Text without characters but with looks changes only how those characters show.
  if (text && text->feedback && !(text->encoding_is_wchar ? static_cast<const void*>(text->string.wide_char)
                                                          : static_cast<const void*>(text->string.multi_byte))) {
    preedit->Restyle(data->chg_first, LooksOf(text), data->caret);
    return;
  }
  preedit->Draw(data->chg_first, data->chg_length, TextOf(text), data->caret, LooksOf(text));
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
