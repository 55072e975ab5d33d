// A text's changes, told as they come or kept for the one who holds them.
#include "platform/richedit/RichTextChangeHold.h"

#include <utility>

void CRichTextChangeHold::SetReader(IRichTextObserver* reader) {
  m_reader = reader;
  // What was kept for the reader that goes would reach nobody.
  if (!reader) m_kept = CKept{};
}

CRichTextChangeHold::CKept CRichTextChangeHold::Take() {
  m_holding = false;
  return std::exchange(m_kept, CKept{});
}

void CRichTextChangeHold::OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) {
  if (!m_reader) return;
  if (!m_holding) {
    m_reader->OnTextReplaced(text, from, to, inserted);
    return;
  }
  m_kept.text = &text;
  m_kept.changes.push_back(CTextChange{from, to, std::u16string(inserted)});
}
