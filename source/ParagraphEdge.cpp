#include "source/ParagraphEdge.h"

#include <optional>
#include <string>

#include "source/ETreeNode.h"
#include "source/RichSView.h"
#include "source/StartTagSplice.h"

namespace {

// The tag name that begins at `at` of a tag's text, in lower case: its letters and digits.
std::u16string TagNameAt(const std::u16string& text, size_t at) {
  std::u16string name;
  for (; at < text.size(); ++at) {
    char16_t c = text[at];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) break;
    name += c;
  }
  return name;
}

// Whether the markup begins with a start tag before which every reading closes an open
// paragraph (a rule, a heading, a list, a table...).
bool ClosesAParagraph(const CString& markup) {
  const std::u16string& text = markup.str();
  const size_t at = text.find_first_not_of(u" \t\r\n");
  if (at == std::u16string::npos || text[at] != u'<') return false;
  const std::u16string name = TagNameAt(text, at + 1);
  static const char16_t* const kClosing[] = {
      u"address", u"article", u"aside", u"blockquote", u"center", u"details", u"dialog", u"dir", u"div",
      u"dl", u"fieldset", u"figcaption", u"figure", u"footer", u"form", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6",
      u"header", u"hgroup", u"hr", u"li", u"dd", u"dt", u"listing", u"main", u"menu", u"nav", u"ol", u"p",
      u"plaintext", u"pre", u"search", u"section", u"summary", u"table", u"ul", u"xmp"};
  for (const char16_t* closing : kClosing)
    if (name == closing) return true;
  return false;
}

// Whether a stretch of a paragraph's source shows nothing: blanks, comments, and start tags
// (`opening`) or end tags of elements that show nothing of their own (not an image, a line
// break or a form control).
bool ShowsNothing(const CString& stretch, bool opening) {
  static const char16_t* const kShown[] = {u"img", u"br", u"wbr", u"input", u"button", u"select", u"textarea",
                                           u"iframe", u"embed", u"object", u"video", u"audio", u"canvas", u"svg",
                                           u"math", u"hr"};
  const std::u16string& text = stretch.str();
  for (size_t at = 0; at < text.size();) {
    const char16_t c = text[at];
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      ++at;
      continue;
    }
    if (c != u'<') return false;
    if (text.compare(at, 4, u"<!--") == 0) {
      const size_t close = text.find(u"-->", at + 4);
      if (close == std::u16string::npos) return false;
      at = close + 3;
      continue;
    }
    const size_t close = text.find(u'>', at);
    if (close == std::u16string::npos) return false;
    const bool endTag = at + 1 < text.size() && text[at + 1] == u'/';
    if (endTag == opening) return false;
    const std::u16string name = TagNameAt(text, at + (endTag ? 2 : 1));
    for (const char16_t* shown : kShown)
      if (name == shown) return false;
    at = close + 1;
  }
  return true;
}

// The paragraph the offset stands in, or null (also past BODY).
const CETreeNode* ParagraphAt(const CRichSView& edit, int pos) {
  int code = 0, index = -1;
  const CETreeNode* paragraph = edit.NodeAtOffset(pos, code, index);
  while (paragraph && !(paragraph->type == CETreeNode::kElement && paragraph->IsTag(u"p"))) {
    if (paragraph->type == CETreeNode::kElement && (paragraph->IsTag(u"body") || paragraph->IsTag(u"html")))
      return nullptr;
    paragraph = paragraph->m_parent;
  }
  return paragraph && paragraph->m_end >= paragraph->m_start ? paragraph : nullptr;
}

}  // namespace

int PlaceBesideParagraph(const CRichSView& edit, int pos, const CString& markup) {
  if (!ClosesAParagraph(markup)) return pos;
  const CETreeNode* paragraph = ParagraphAt(edit, pos);
  if (!paragraph) return pos;
  const int contStart = paragraph->m_contStart, contEnd = paragraph->m_contEnd + 1;
  if (pos <= contStart || ShowsNothing(edit.GetRangeText(contStart, pos), true)) return paragraph->m_start;
  if (pos >= contEnd || ShowsNothing(edit.GetRangeText(pos, contEnd), false)) return paragraph->m_end + 1;
  return pos;
}

CString PartParagraphAround(const CRichSView& edit, int pos, const CString& markup) {
  if (!ClosesAParagraph(markup)) return markup;
  const CETreeNode* paragraph = ParagraphAt(edit, pos);
  // Only in the paragraph's own text, with both its tags in the source: inside an element of
  // it the element would have to be parted too.
  if (!paragraph || pos <= paragraph->m_contStart || pos > paragraph->m_contEnd ||
      paragraph->m_contEnd + 1 >= paragraph->m_end + 1 || paragraph->m_contStart <= paragraph->m_start)
    return markup;
  int code = 0, index = -1;
  if (edit.NodeAtOffset(pos, code, index) != paragraph) return markup;
  // The block ends the paragraph before it on every reading; the rest of the text takes the
  // copy, without the id two elements may not share, and the paragraph's own end tag ends that.
  const std::optional<std::u16string> copy =
      WithoutAttribute(edit.GetRangeText(paragraph->m_start, paragraph->m_contStart).str(), u"id");
  if (!copy) return markup;
  return markup + CString(*copy);
}
