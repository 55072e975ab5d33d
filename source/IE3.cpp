/*
 * Shows each tag's wrap kind as a drop-down list and writes the choices back. EnsureRows builds
 * one row per tag, giving the SELECT an id made from the tag; Fill and Apply find their way
 * between list and tag through that id. ListIdOf and TagOfList must therefore stay exact
 * opposites.
 */
#include "source/IE3.h"

#include <mutex>

#include "foundation/Settings.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"

namespace {

// Comments and declarations are the entry "!", whose list cannot carry that id.
constexpr char16_t kCommentId[] = u"html_comment";

// "!" becomes "html_comment"; other tags are used as their own id.
std::u16string ListIdOf(std::u16string_view tag) {
  return tag.compare(u"!") == 0 ? std::u16string(kCommentId) : std::u16string(tag);
}
std::u16string TagOfList(std::u16string_view id) {
  return id.compare(kCommentId) == 0 ? std::u16string(u"!") : std::u16string(id);
}

}  // namespace

void CIE3::EnsureRows() {
  engine::Element* rows = ById(u"wrap_rows");
  // Rows that already hold lists are kept; Fill then only changes their selection.
  if (!rows || !ByTag(rows, u"select").empty()) return;
  std::u16string html;
  const A_settings::CBreak& breaks = GetSettings().breaks;
  for (INT_PTR i = 0; i < breaks.GetSize(); ++i) {
    const std::u16string tag = breaks[i].tag.GetString();
    html += u"<TR><TD>" + (tag == u"!" ? std::u16string(u"!（コメント）") : tag) + u"</TD><TD><SELECT id=\"" +
            ListIdOf(tag) +
            u"\"><OPTION value=\"1\">折り返す・インデント</OPTION><OPTION value=\"3\">折り返す</OPTION>"
            u"<OPTION value=\"2\" selected>折り返さない</OPTION></SELECT></TD></TR>";
  }
  rows->setInnerHtml(html);
}

void CIE3::Fill() {
  EnsureRows();
  const A_settings::CBreak& breaks = GetSettings().breaks;
  for (INT_PTR i = 0; i < breaks.GetSize(); ++i) {
    engine::Element* list = ById(ListIdOf(breaks[i].tag.GetString()));
    if (!list) continue;
    // The kind as a one-digit option value: 3 gives "3". A kind that matches no option leaves the
    // selection as it was.
    const std::u16string kind(1, static_cast<char16_t>(u'0' + breaks[i].kind));
    const std::vector<engine::Element*> options = engine::FormControls::Options(list);
    for (size_t j = 0; j < options.size(); ++j)
      if (options[j]->attribute(u"value") == kind) SetSelectedIndex(list, static_cast<int>(j));
  }
}

void CIE3::OnButton(engine::Element* button) {
  // Fill reads the settings again, which drops choices not yet applied.
  if (button->innerText() == u"元に戻す") Fill();
}

void CIE3::Apply() {
  engine::Document* page = Page();
  if (!page) return;
  A_settings::CBreak& breaks = GetSettings().breaks;
  // Held over the whole loop, so that other holders of the style lock see all the new kinds or
  // none.
  std::lock_guard<std::recursive_mutex> guard(A_settings::StyleLock());
  for (engine::Element* list : ByTag(page, u"select")) {
    const int index = SelectedIndex(list);
    if (index < 0) continue;
    const std::u16string value = engine::FormControls::Options(list)[index]->attribute(u"value");
    // "3" gives 3; a value that is not one character long gives 0, which the range check below
    // turns away, leaving the stored kind.
    const int kind = value.size() == 1 ? value[0] - u'0' : 0;
    const std::u16string tag = TagOfList(list->attribute(u"id"));
    for (INT_PTR i = 0; i < breaks.GetSize(); ++i)
      if (tag.compare(breaks[i].tag.GetString()) == 0) {
        if (kind >= 1 && kind <= 3) breaks[i].kind = kind;
        break;
      }
  }
}
