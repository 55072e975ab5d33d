// The style commands whose value comes from a panel of the main tool bars: colours, border
// kinds and colours, clear, the step commands (border widths, width, height, indents, margins
// and paddings), style clearing, and the buttons that only open their panels (borders, box
// model). Each reads its panel's parameter when it runs (a click on the button, a menu item, or
// the panel's own choice re-running it), lets the design view apply it and then marks the
// document and updates the source of the element that changed.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/Dialog_ApplyStyle.h"
#include "panels/TB_Base.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Margins.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "text/HtmlStr.h"

namespace {

// Commands that set one property to their panel's text.
struct PanelValueCommand {
  UINT id;
  const char16_t* property;
  StyleChange::Reach reach;
};
constexpr PanelValueCommand kPanelValueCommands[] = {
    {command::kBackgroundColour, u"background-color", StyleChange::Reach::Block},
    {command::kHighlighter, u"background-color", StyleChange::Reach::Inline},
    {command::kBorderStyle, u"border-style", StyleChange::Reach::Block},
    {command::kBorderStyleLeft, u"border-left-style", StyleChange::Reach::Block},
    {command::kBorderStyleTop, u"border-top-style", StyleChange::Reach::Block},
    {command::kBorderStyleRight, u"border-right-style", StyleChange::Reach::Block},
    {command::kBorderStyleBottom, u"border-bottom-style", StyleChange::Reach::Block},
    {command::kBorderColour, u"border-color", StyleChange::Reach::Block},
    {command::kBorderColourLeft, u"border-left-color", StyleChange::Reach::Block},
    {command::kBorderColourTop, u"border-top-color", StyleChange::Reach::Block},
    {command::kBorderColourRight, u"border-right-color", StyleChange::Reach::Block},
    {command::kBorderColourBottom, u"border-bottom-color", StyleChange::Reach::Block},
    {command::kClear, u"clear", StyleChange::Reach::Block},
};

// Commands that add their panel's amount to one property.
struct StepCommand {
  UINT id;
  const char16_t* property;
};
constexpr StepCommand kStepCommands[] = {
    {command::kBorderWider, u"border-width"},         {command::kBorderWiderLeft, u"border-left-width"},
    {command::kBorderWiderTop, u"border-top-width"},   {command::kBorderWiderRight, u"border-right-width"},
    {command::kBorderWiderBottom, u"border-bottom-width"}, {command::kBorderThinner, u"border-width"},
    {command::kBorderThinnerLeft, u"border-left-width"}, {command::kBorderThinnerTop, u"border-top-width"},
    {command::kBorderThinnerRight, u"border-right-width"}, {command::kBorderThinnerBottom, u"border-bottom-width"},
    {command::kWidthUp, u"width"},                    {command::kWidthDown, u"width"},
    {command::kHeightUp, u"height"},                  {command::kHeightDown, u"height"},
};

}  // namespace

CString CMainFrame::GetPanelParameter(int commandId) const {
  CString value;
  if (CTB_Base* panel = GetAssistPanel(commandId)) panel->GetParameter(value);
  return value;
}

BOOL CMainFrame::OnPanelValueCommand(UINT id) {
  for (const PanelValueCommand& command : kPanelValueCommands) {
    if (command.id != id) continue;
    m_viewSync->ApplyStyleChange(StyleChange{command.property, GetPanelParameter(static_cast<int>(id)), nullptr,
                                             command.reach, true});
    return TRUE;
  }
  return FALSE;
}

void CMainFrame::OnFontColour() {
  CString value;
  if (GetLastCommandLParam() != 0) {
    value = GetPanelParameter(command::kFontColour);
  } else {
    // From a menu: the colour is chosen in the frame's colour dialog as #rrggbb; cancelling
    // it changes nothing.
    if (!ChooseColourText(this, this, value)) return;
  }
  m_viewSync->ApplyStyleChange(StyleChange{u"color", value, nullptr, StyleChange::Reach::Inline, true});
}

BOOL CMainFrame::OnStepCommand(UINT id) {
  for (const StepCommand& command : kStepCommands) {
    if (command.id != id) continue;
    const int amount = ReadStepAmount(GetPanelParameter(static_cast<int>(id)));
    // An amount that is no number (or 0) steps nothing: the page and its mark stay as they were.
    if (amount == 0) return TRUE;
    CComPtr<IHTMLElement> changed;
    StepBlockStyle(command.property, amount, &changed);
    // The panel's hide takes the step of its run of changes.
    m_viewSync->CommitStyleChange(changed, true);
    return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::OnIndentCommand(UINT id) {
  CTB_Base* panel = GetAssistPanel(static_cast<int>(id));
  const int amount = ReadStepAmount(GetPanelParameter(static_cast<int>(id)));
  if (amount == 0) return TRUE;
  CComPtr<IHTMLElement> changed;
  StepBlockStyle(u"text-indent", amount, &changed);
  // The panel's hide takes the step of its run of changes.
  m_viewSync->CommitStyleChange(changed, true);
  // Hiding the panel then records the change for undo.
  if (panel) panel->SetDirty();
  return TRUE;
}

BOOL CMainFrame::OnSideStepCommand(UINT id) {
  auto* panel = dynamic_cast<CTB_Margins*>(GetAssistPanel(static_cast<int>(id)));
  if (!panel) return TRUE;
  CComPtr<IHTMLElement> changed;
  // With every side left out nothing was stepped: the page is as it was, and so is its mark.
  if (!panel->Apply(&changed)) return TRUE;
  // The panel's hide takes the step of its run of changes.
  m_viewSync->CommitStyleChange(changed, true);
  return TRUE;
}

void CMainFrame::OnPanelOnlyCommand() {}
