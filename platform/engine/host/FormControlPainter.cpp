/*
 * Paints form controls inside the boxes layout gave them, and the list a select has open.
 * PaintFormControl picks the drawing by the control's kind, taking text, selection and scroll from
 * the page host's form state and the font and colour from the element's style. Text goes through a
 * ControlText, which must outlive the drawing since it owns the selected font. List boxes and the
 * open list share ListRows, so their rows look the same.
 */
#include "platform/engine/host/FormControlPainter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"

namespace engine {

namespace {

using Kind = FormControls::Kind;
using look::Role;

// Draws with the font of one element's style; the font goes with the object.
class ControlText {
 public:
  ControlText(HDC dc, Document* document, Element* e)
      : m_dc(dc), m_layout(document->layout()), m_style(m_layout.styleOf(e)) {
    m_font = CreatePageFont(m_style ? PageFontFor(m_style->font) : PageFontRequest{});
    m_old = SelectObject(m_dc, m_font);
    SetBkMode(m_dc, TRANSPARENT);
  }
  // The old font goes back first, because GDI does not delete a font that is still selected into a
  // device context.
  ~ControlText() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  // A copy would restore and delete the same font a second time.
  ControlText(const ControlText&) = delete;
  ControlText& operator=(const ControlText&) = delete;

  // Measured by the layout's own measurer, not by the device context, so positions here agree with
  // the layout. Without a style, width and height are both 0.
  int width(std::u16string_view text) { return m_style ? m_layout.measurer().width(m_style->font, text) : 0; }
  int height() { return m_style ? m_layout.measurer().metrics(m_style->font).height() : 0; }
  void draw(int x, int y, std::u16string_view text, COLORREF color) {
    if (text.empty()) return;
    SetTextColor(m_dc, color);
    // At most 65536 units of one text are drawn.
    TextOutW(m_dc, x, y, text.data(), static_cast<int>(std::min<size_t>(text.size(), 1 << 16)));
  }

 private:
  HDC m_dc;
  // Must stay declared before m_style, whose initialiser uses it; members are initialised in the
  // order of declaration.
  LayoutView& m_layout;
  const BoxStyle* m_style;
  HFONT m_font;
  HGDIOBJ m_old;
};

// One line of a field's text from `start`, with the part of the selection on it.
void FieldLine(HDC dc, ControlText& text, int x, int y, int lineHeight, std::u16string_view line, int start, int from,
               int to, COLORREF color) {
  // from and to count from the start of the whole text, so they are moved to this line and clamped
  // to it. With start 10, a line of 5 and a selection from 12 to 20, a is 2 and b is 5: the last
  // three characters are marked. A selection wholly outside the line gives a equal to b.
  int a = std::clamp(from - start, 0, static_cast<int>(line.size()));
  int b = std::clamp(to - start, 0, static_cast<int>(line.size()));
  if (a < b) {
    int left = x + text.width(line.substr(0, static_cast<size_t>(a)));
    int right = x + text.width(line.substr(0, static_cast<size_t>(b)));
    look::Fill(dc, RECT{left, y, right, y + lineHeight}, Role::Selection);
  }
  // The line is drawn in three parts: before, in and after the selection. Each starts at the
  // measured width of all the text before it, so that the selected part begins exactly where its
  // fill does.
  text.draw(x, y, line.substr(0, static_cast<size_t>(a)), color);
  text.draw(x + text.width(line.substr(0, static_cast<size_t>(a))), y,
            line.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)), look::Color(Role::SelectionText));
  text.draw(x + text.width(line.substr(0, static_cast<size_t>(b))), y, line.substr(static_cast<size_t>(b)), color);
}

void Field(HDC dc, FormControls& forms, ControlText& text, Element* e, const RECT& content, bool focused, COLORREF color) {
  std::u16string shown = forms.shownText(e);
  int lineHeight = forms.rowHeight(e);
  int from = std::min(forms.anchor(e), forms.caret(e)), to = std::max(forms.anchor(e), forms.caret(e));
  // An unfocused field shows no selection, though the form state still keeps it.
  if (!focused) from = to = 0;
  int caret = forms.caret(e);
  bool area = FormControls::KindOf(e) == Kind::TextArea;
  int x = content.left - forms.textScroll(e);
  const std::vector<FormControls::TextLine> lines = forms.textLines(e);
  // A single line is centred: a row of 16 in a content height of 20 starts 2 down. If the row is
  // taller than the content, it starts at the top.
  int y = area ? content.top - forms.textScrollY(e, lines)
               : content.top + std::max(0, static_cast<int>(content.bottom - content.top) - lineHeight) / 2;
  const int caretLine = FormControls::LineOf(lines, caret);
  for (size_t i = 0; i < lines.size() && (!area || y < content.bottom); ++i, y += lineHeight) {
    if (area && y + lineHeight <= content.top) continue;  // scrolled out above
    const size_t start = static_cast<size_t>(lines[i].start);
    std::u16string_view line = std::u16string_view(shown).substr(start, static_cast<size_t>(lines[i].length));
    FieldLine(dc, text, x, y + (lineHeight - text.height()) / 2, lineHeight, line, static_cast<int>(start), from, to, color);
    if (focused && static_cast<int>(i) == caretLine) {
      // The caret is one pixel wide, after the text before it on its line: with caret 12 in a line
      // starting at 10, two characters are measured. LineOf must therefore give a line that starts
      // at or before the caret.
      int cx = x + text.width(line.substr(0, static_cast<size_t>(caret) - start));
      look::Fill(dc, RECT{cx, y, cx + 1, y + lineHeight}, Role::FieldText);
    }
  }
}

// The rows of a list: option groups as headings, options under them indented.
void ListRows(HDC dc, FormControls& forms, ControlText& text, Element* select, const RECT& area, bool focused, COLORREF color) {
  int lineHeight = forms.rowHeight(select);
  int y = area.top;
  std::vector<Element*> rows = FormControls::Rows(select);
  int first = forms.firstRow(select);
  for (size_t i = static_cast<size_t>(first); i < rows.size(); ++i) {
    Element* row = rows[i];
    // A last row that fits only in part is still drawn, and the clip set by the caller cuts it.
    if (y >= area.bottom) break;
    RECT r{area.left, y, area.right, y + lineHeight};
    int indent = kSelectTextInset;
    // Each option group around the row adds 12 pixels. The walk begins at the parent, so a group's
    // own heading is not indented by itself.
    for (Node* n = row->parent(); n && n != select; n = n->parent())
      if (Element* g = n->asElement(); g && g->is(u"optgroup")) indent += 12;
    int textY = y + (lineHeight - text.height()) / 2;
    if (row->is(u"optgroup")) {
      text.draw(area.left + indent, textY, row->attribute(u"label"), look::Color(Role::DisabledText));
    } else {
      BSTR label = nullptr;
      row->get_text(&label);
      bool selected = forms.optionSelected(row);
      if (selected) look::Fill(dc, r, Role::Selection);
      // A disabled option keeps the disabled text colour even when selected, over the selection's
      // fill.
      COLORREF c = row->hasAttribute(u"disabled") ? look::Color(Role::DisabledText)
                   : selected                    ? look::Color(Role::SelectionText)
                                                 : color;
      text.draw(area.left + indent, textY, label ? std::u16string_view(label) : std::u16string_view(), c);
      // Freed only after the drawing, which reads the label through a view of it.
      SysFreeString(label);
      if (focused && selected) look::FocusRect(dc, r);
    }
    y += lineHeight;
  }
}

// Whether the page gives the control a background of its own: any background colour,
// transparent too, or a picture. Browsers then draw that background (under the border,
// painted already) and not the control's own fill, so a transparent one shows the page.
bool PageGivesBackground(Document* document, Element* e, const BoxStyle* style) {
  if (style && style->hasBackground) return true;
  Cascade& cascade = document->cascade();
  static const std::u16string colorKey = PropertyKey(u"background-color"), imageKey = PropertyKey(u"background-image");
  if (!cascade.ownValue(e, colorKey).empty()) return true;
  std::u16string image = cascade.ownValue(e, imageKey);
  // Lowered so that "None" in any case counts as no picture.
  for (auto& c : image) c = CharToLower16(c);
  return !image.empty() && image != u"none";
}

}  // namespace

// False leaves the element to the caller. A hidden control returns true with nothing drawn, so the
// caller does not treat it as an ordinary element.
bool PaintFormControl(HDC dc, Document* document, Element* e, const RECT& box, const RECT& inner, const RECT& content) {
  Kind kind = FormControls::KindOf(e);
  if (kind == Kind::None || kind == Kind::Image) return false;
  if (kind == Kind::Hidden) return true;
  FormControls& forms = document->host().forms();
  const BoxStyle* style = document->layout().styleOf(e);
  bool focused = forms.focused() == e;
  bool enabled = !e->hasAttribute(u"disabled");
  bool background = PageGivesBackground(document, e, style);
  COLORREF color = !enabled ? look::Color(Role::DisabledText) : style ? static_cast<COLORREF>(style->color) : look::Color(Role::FieldText);
  if (kind == Kind::CheckBox || kind == Kind::Radio) {
    // The mark is a square of the shorter side at the top left: a box of 20 by 13 gets a mark of
    // 13.
    int size = std::min(box.right - box.left, box.bottom - box.top);
    look::DrawCheck(dc, POINT{box.left, box.top}, size, kind == Kind::Radio, forms.checked(e) ? 1 : 0, enabled, focused);
    return true;
  }
  ControlText text(dc, document, e);
  // Saved after ControlText has selected its font, and restored before its destructor runs, so the
  // two undo their changes in reverse order.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  if (kind == Kind::Button || kind == Kind::Submit || kind == Kind::Reset || kind == Kind::ButtonElement || kind == Kind::File) {
    if (!background) look::Fill(dc, inner, Role::Face);
    // Each line of the label centred, the lines together in the middle.
    const std::vector<std::u16string> lines = ControlLabelLines(
        e, static_cast<int>(content.right - content.left), [&](std::u16string_view t) { return text.width(t); });
    // The block of lines is centred as a whole: two lines of 15 in a height of 40 start 5 down.
    int y = content.top +
            std::max(0, static_cast<int>(content.bottom - content.top) - text.height() * static_cast<int>(lines.size())) / 2;
    for (const std::u16string& label : lines) {
      // A file control's label stays at the left. Other labels are centred, and one too wide
      // starts at the left edge, so that its beginning is seen.
      int x = kind == Kind::File ? content.left : content.left + std::max(0, static_cast<int>(content.right - content.left) - text.width(label)) / 2;
      text.draw(x, y, label, enabled ? (style && style->color ? static_cast<COLORREF>(style->color) : look::Color(Role::Text)) : color);
      y += text.height();
    }
    if (focused) look::FocusRect(dc, inner);
  } else if (kind == Kind::Select) {
    if (!background) look::Fill(dc, inner, Role::Field);
    int arrowWidth = kScrollbarSize;
    RECT arrow{inner.right - arrowWidth, inner.top, inner.right, inner.bottom};
    look::Fill(dc, arrow, Role::Face);
    look::DrawArrow(dc, arrow, look::Arrow::Down, Role::Mark);
    int index = forms.selectedIndex(e);
    std::vector<Element*> options = FormControls::Options(e);
    // Ends at the arrow at the latest, so the selection's fill does not cover the button.
    RECT field{content.left, content.top, std::min(content.right, arrow.left), content.bottom};
    COLORREF c = color;
    if (focused && index >= 0) {
      look::Fill(dc, field, Role::Selection);
      c = look::Color(Role::SelectionText);
    }
    if (index >= 0) {
      BSTR label = nullptr;
      // The index counts options alone, so it goes with Options(), not with Rows(), which also
      // holds the group headings.
      options[static_cast<size_t>(index)]->get_text(&label);
      text.draw(field.left + kSelectTextInset, field.top + std::max(0, static_cast<int>(field.bottom - field.top) - text.height()) / 2,
                label ? std::u16string_view(label) : std::u16string_view(), c);
      SysFreeString(label);
    }
  } else if (kind == Kind::ListBox) {
    if (!background) look::Fill(dc, inner, Role::Field);
    ListRows(dc, forms, text, e, content, focused, color);
  } else {
    if (!background) look::Fill(dc, inner, Role::Field);
    // The extra pixel leaves room for a caret standing right after text that fills the whole
    // width.
    IntersectClipRect(dc, content.left, content.top, content.right + 1, content.bottom);
    Field(dc, forms, text, e, content, focused, color);
  }
  // The clip to the inner box has to go before the outline is drawn, since the outline runs along
  // the outer box.
  RestoreDC(dc, saved);
  // The outline of the focused control.
  if (focused && kind != Kind::Button && kind != Kind::Submit && kind != Kind::Reset && kind != Kind::ButtonElement)
    look::Frame(dc, box, Role::HotBorder);
  return true;
}

void PaintOpenList(HDC dc, Document* document) {
  FormControls& forms = document->host().forms();
  Element* select = forms.openList();
  if (!select) return;
  RECT r = forms.openListRect();
  // An empty rectangle means there is nothing to show, even with a list marked open.
  if (r.right <= r.left) return;
  look::Fill(dc, r, Role::Field);
  look::Frame(dc, r, Role::Border);
  ControlText text(dc, document, select);
  const BoxStyle* style = document->layout().styleOf(select);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  // Rows keep one pixel clear of the border on each side. Passing false for focused leaves out the
  // focus rectangle, but the selected row is still filled.
  ListRows(dc, forms, text, select, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, false,
           style ? static_cast<COLORREF>(style->color) : look::Color(Role::FieldText));
  RestoreDC(dc, saved);
}

}  // namespace engine
