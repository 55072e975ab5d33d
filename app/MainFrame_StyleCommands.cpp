// The style commands of the style tool bars and of the design view's "style" pop-up: each
// sets one CSS property on the design selection, lets the design view apply it, then marks
// the document and updates the source of the element that changed.
//
// The commands whose value comes from a tool-bar panel (border kinds and colours, steps,
// padding and margin, indents, font name and colour) wait for the panels; until those exist
// they have no handler here and the frame shows them disabled.
#include <iterator>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CmdUI.h"
#include "resources/CommandIds.h"

namespace {

enum class Setter { Inline, Block };

struct FixedStyleCommand {
  UINT id;
  const char16_t* property;
  const char16_t* value;
  Setter setter;
};

// Inline properties style the selected text (wrapping it when needed); block properties the
// selected element or the elements the selection covers.
constexpr FixedStyleCommand kFixedStyleCommands[] = {
    {command::kBold, u"font-weight", u"bold", Setter::Inline},
    {command::kItalic, u"font-style", u"italic", Setter::Inline},
    {command::kSuperscript, u"vertical-align", u"super", Setter::Inline},
    {command::kSubscript, u"vertical-align", u"sub", Setter::Inline},
    {command::kUnderline, u"text-decoration", u"underline", Setter::Inline},
    {command::kLineThrough, u"text-decoration", u"line-through", Setter::Inline},
    {command::kOverline, u"text-decoration", u"overline", Setter::Inline},
    {command::kAlignLeft, u"text-align", u"left", Setter::Block},
    {command::kAlignRight, u"text-align", u"right", Setter::Block},
    {command::kAlignCenter, u"text-align", u"center", Setter::Block},
    {command::kAlignJustify, u"text-align", u"justify", Setter::Block},
    {command::kDisplayBlock, u"display", u"block", Setter::Block},
    {command::kDisplayInline, u"display", u"inline", Setter::Block},
    {command::kFloatLeft, u"float", u"left", Setter::Block},
    {command::kFloatRight, u"float", u"right", Setter::Block},
    {command::kVerticalAlignTop, u"vertical-align", u"top", Setter::Block},
    {command::kVerticalAlignMiddle, u"vertical-align", u"middle", Setter::Block},
    {command::kVerticalAlignBottom, u"vertical-align", u"bottom", Setter::Block},
};

const FixedStyleCommand* FindFixedStyleCommand(UINT id) {
  for (const FixedStyleCommand& command : kFixedStyleCommands)
    if (command.id == id) return &command;
  return nullptr;
}

}  // namespace

void CMainFrame::ApplyInlineStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element) {
  if (element) *element = nullptr;
  if (CDesignView* view = GetDesignView()) view->ApplyStyleToSelection(property, value, element);
}

void CMainFrame::ApplyBlockStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element) {
  if (element) *element = nullptr;
  if (CDesignView* view = GetDesignView()) view->SetStyleOfSelection(property, value, element);
}

void CMainFrame::StepBlockStyle(LPCWSTR property, int step, IHTMLElement** element) {
  if (element) *element = nullptr;
  if (CDesignView* view = GetDesignView()) view->StepStyleOfSelection(property, step, element);
}

BOOL CMainFrame::OnFixedStyleCommand(UINT id) {
  const FixedStyleCommand* command = FindFixedStyleCommand(id);
  if (!command) return FALSE;
  CComPtr<IHTMLElement> changed;
  if (command->setter == Setter::Inline)
    ApplyInlineStyle(command->property, command->value, &changed);
  else
    ApplyBlockStyle(command->property, command->value, &changed);
  m_viewSync->CommitStyleChange(changed, true);
  return TRUE;
}

void CMainFrame::OnUpdateStyleCommand(CCmdUI* cmdUI) {
  // The commands act on the design page; without one there is nothing to style.
  cmdUI->Enable(GetDesignView() != nullptr);
}
