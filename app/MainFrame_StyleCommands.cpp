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
    {33253, u"font-weight", u"bold", Setter::Inline},
    {33254, u"font-style", u"italic", Setter::Inline},
    {33275, u"vertical-align", u"super", Setter::Inline},
    {33276, u"vertical-align", u"sub", Setter::Inline},
    {33255, u"text-decoration", u"underline", Setter::Inline},
    {33256, u"text-decoration", u"line-through", Setter::Inline},
    {33257, u"text-decoration", u"overline", Setter::Inline},
    {33258, u"text-align", u"left", Setter::Block},
    {33259, u"text-align", u"right", Setter::Block},
    {33260, u"text-align", u"center", Setter::Block},
    {33261, u"text-align", u"justify", Setter::Block},
    {33263, u"display", u"block", Setter::Block},
    {33264, u"display", u"inline", Setter::Block},
    {33265, u"float", u"left", Setter::Block},
    {33266, u"float", u"right", Setter::Block},
    {33277, u"vertical-align", u"top", Setter::Block},
    {33278, u"vertical-align", u"middle", Setter::Block},
    {33279, u"vertical-align", u"bottom", Setter::Block},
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
  SetModifiedAndRefresh(changed);
  return TRUE;
}

void CMainFrame::OnUpdateStyleCommand(CCmdUI* cmdUI) {
  // The commands act on the design page; without one there is nothing to style.
  cmdUI->Enable(GetDesignView() != nullptr);
}
