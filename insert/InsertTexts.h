#pragma once
// The fixed texts that the insertion commands and the Insert menu's templates write into the
// page, and the small text steps around them: the META snippets of the meta-tag menu, the
// source and design templates, the robots content, the attribute text of a tag item and the
// placing of an attribute text into an element's start tag.
//
// Everything here is pure text: no document, no window. Threads: any.
#include "platform/mfc/String.h"

namespace inserttext {

// The META text of a meta-tag command that needs no dialog (33387 to 33396); empty for
// every other id.
CString FixedMeta(UINT command);
// The META texts of the four commands with a dialog. Values typed by the user are written
// as attribute text, with the characters that would end the attribute or start markup
// turned into character references.
CString CharsetMeta(const CString& charset);
CString RefreshMeta(const CString& delay, const CString& target);
CString ExpiresMeta(const CString& date);
CString RobotsMeta(bool thisPageAllowed, bool linkedPagesAllowed);
// "all", "nofollow", "noindex" or "none".
const char16_t* RobotsContent(bool thisPageAllowed, bool linkedPagesAllowed);

// The style block of command 33359.
CString StyleBlock();
// Text of an attribute value, with &, <, >, " and ' as character references.
CString EscapeAttribute(const CString& value);

// The template written at the source caret for an Insert-menu item text, or null when the
// text names none of the source templates.
const char16_t* FindSourceTemplate(const CString& itemText);
// A template that works on the design page: a rule text for the page's last style sheet and
// the markup put at the design selection.
struct DesignTemplate {
  const char16_t* key;
  const char16_t* css;
  const char16_t* html;
};
const DesignTemplate* FindDesignTemplate(const CString& itemText);
// Whether an Insert-menu item text stands for a template (it holds "ひな形").
bool IsTemplateItem(const CString& itemText);
// The attribute text of a tag item: type="…" when the text holds "type=", else empty.
CString TypeAttributeOfItem(const CString& itemText);

// The markup of a new element from the engine's outer HTML of it: control characters are
// dropped from both texts and a blank and the attribute text go before the first ">". Empty
// when the outer HTML is empty or has no ">".
CString PlaceAttributeText(const CString& outerHtml, const CString& attributes);

}  // namespace inserttext
