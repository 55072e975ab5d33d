#include "source/ETreeTextSources.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeTextSplice.h"

namespace {

// Old texts looked in past the one the last fresh text came from: a fresh text that none of
// them holds is new, and a page of a hundred thousand texts is not searched for each.
constexpr size_t kLookAhead = 4;

// Whether a stretch of source ends inside a reference (an '&' with no ';' after it), which
// could run on into what is written after it.
bool EndsInsideReference(std::u16string_view stretch) {
  const size_t reference = stretch.rfind(u'&');
  return reference != std::u16string_view::npos && stretch.find(u';', reference) == std::u16string_view::npos;
}

}  // namespace

const std::vector<size_t>& CETreeTextSources::Old::Starts() {
  if (!looked) {
    looked = true;
    starts = StartsInShown(shown, writing, !inPre);
  }
  return starts;
}

CETreeTextSources::CETreeTextSources(const std::vector<const CETreeNode*>& tops, const CETreeNodeView& view, int from,
                                     int to) {
  if (tops.empty()) return;
  // One read of the view for all of them.
  m_shown = view.GetRangeText(from, to).str();
  for (const CETreeNode* top : tops) {
    std::vector<const CETreeNode*> pending{top};
    while (!pending.empty()) {
      const CETreeNode* node = pending.back();
      pending.pop_back();
      for (int i = node->GetChildCount() - 1; i >= 0; --i) pending.push_back(node->GetChild(i));
      if (node->type != CETreeNode::kText || node->m_contAttr.m_text.IsEmpty()) continue;
      const int start = node->m_contStart, end = node->m_contEnd + 1;
      if (start < from || end > to || end <= start) continue;
      std::u16string_view shown =
          std::u16string_view(m_shown).substr(static_cast<size_t>(start - from), static_cast<size_t>(end - start));
      // A line break right after the start tag of PRE is the one every reading drops: no
      // character of the text.
      if (node->StartsAfterLineFeedDroppingTag() && shown.front() == u'\r') shown.remove_prefix(1);
      Old old;
      old.writing = node->m_contAttr.m_text.str();
      old.shown = shown;
      old.inPre = node->m_inPre != 0;
      m_old.push_back(std::move(old));
    }
  }
}

bool CETreeTextSources::SourceFor(const CETreeNode& fresh, CString& source) {
  const std::u16string& writing = fresh.m_contAttr.m_text.str();
  if (fresh.type != CETreeNode::kText || writing.empty()) return false;
  // SCRIPT, STYLE, XMP and the like read their text as it stands: a reference or a run of
  // blanks of the old source would be other characters there.
  if (CETreeImpl::IsRawTextParent(fresh.m_parent)) return false;
  const size_t last = std::min(m_old.size(), m_text + 1 + kLookAhead);
  // The old characters passed over before the text looked in.
  size_t passed = 0;
  for (size_t i = m_text; i < last; passed += m_old[i].writing.size() - (i == m_text ? m_at : 0), ++i) {
    Old& old = m_old[i];
    if (old.inPre != (fresh.m_inPre != 0)) continue;
    const size_t found = old.writing.find(writing, i == m_text ? m_at : 0);
    if (found == std::u16string_view::npos) continue;
    // A short new text (a word pasted) may stand somewhere further on by chance: found past more
    // old characters than it has, it is taken for new, and the old texts are still looked in
    // where the last one lent ended.
    if (passed + found - (i == m_text ? m_at : 0) > writing.size()) return false;
    const std::vector<size_t>& starts = old.Starts();
    if (starts.empty()) continue;
    // At the old text's edges its stretch takes the blanks the page dropped there too.
    const size_t begin = found == 0 ? 0 : starts[found];
    const size_t end = found + writing.size() == old.writing.size() ? old.shown.size() : starts[found + writing.size()];
    // A text that begins or ends inside the reference of a no-break space the source spells
    // otherwise has no stretch of it.
    if (begin == kInsideReference || end == kInsideReference) continue;
    const std::u16string_view stretch = old.shown.substr(begin, end - begin);
    if (EndsInsideReference(stretch)) continue;
    source = CString(std::u16string(stretch));
    m_text = i;
    m_at = found + writing.size();
    return true;
  }
  return JoinedFrom(fresh, source) || SplicedFrom(fresh, source);
}

bool CETreeTextSources::JoinedFrom(const CETreeNode& fresh, CString& source) {
  const std::u16string_view writing = fresh.m_contAttr.m_text.str();
  std::u16string joined;
  size_t covered = 0;
  size_t i = m_text;
  for (size_t at = m_at; i < m_old.size() && covered < writing.size(); ++i, at = 0) {
    Old& old = m_old[i];
    if (old.inPre != (fresh.m_inPre != 0)) return false;
    const std::u16string_view rest = old.writing.substr(at);
    if (writing.substr(covered, rest.size()) != rest) return false;
    const std::vector<size_t>& starts = old.Starts();
    if (starts.empty() || starts[at] == kInsideReference) return false;
    const std::u16string_view stretch = old.shown.substr(at == 0 ? 0 : starts[at]);
    // Such a stretch would run on into the next text's source.
    if (EndsInsideReference(stretch)) return false;
    joined += stretch;
    covered += rest.size();
  }
  if (covered != writing.size() || i - m_text < 2) return false;
  source = CString(std::move(joined));
  m_text = i;
  m_at = 0;
  return true;
}

bool CETreeTextSources::SplicedFrom(const CETreeNode& fresh, CString& source) {
  if (m_at != 0 || m_text >= m_old.size()) return false;
  const Old& old = m_old[m_text];
  const std::u16string_view writing = fresh.m_contAttr.m_text.str();
  if (old.inPre != (fresh.m_inPre != 0)) return false;
  const size_t most = std::min(old.writing.size(), writing.size());
  size_t head = 0, tail = 0;
  while (head < most && old.writing[head] == writing[head]) ++head;
  while (tail < most - head && old.writing[old.writing.size() - 1 - tail] == writing[writing.size() - 1 - tail]) ++tail;
  // Most of the old text must stay: a new text that shares little with it is new, and leaves
  // the old one to the texts after it.
  if (head + tail == 0 || (head + tail) * 2 < old.writing.size()) return false;
  const std::optional<CETreeTextSplice> splice = SpliceTextChange(old.shown, old.writing, writing, !old.inPre);
  if (!splice) return false;
  std::u16string spliced(old.shown);
  spliced.replace(static_cast<size_t>(splice->from), static_cast<size_t>(splice->to - splice->from), splice->text.str());
  source = CString(std::move(spliced));
  ++m_text;
  m_at = 0;
  return true;
}
