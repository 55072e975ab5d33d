// The main tool bars' style panels at the frame: the panel of a command, the re-run of a
// command when its panel reports a choice, and the value sliders driven through their codes.
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "panels/Assists.h"
#include "panels/TB_Slider.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "resources/CommandIds.h"

namespace {

// The value sliders of the main tool bars and the property each edits.
struct SliderCommand {
  int id;
  const char16_t* property;
};
constexpr SliderCommand kSliders[] = {
    {command::kFontSize, u"font-size"},
    {command::kLineHeight, u"line-height"},
    {command::kLetterSpacing, u"letter-spacing"},
};

const char16_t* SliderProperty(int commandId) {
  for (const SliderCommand& slider : kSliders)
    if (slider.id == commandId) return slider.property;
  return nullptr;
}

}  // namespace

CTB_Base* CMainFrame::GetAssistPanel(int commandId) const {
  CAssists* assists = m_toolBars ? m_toolBars->GetAssists() : nullptr;
  return assists ? assists->FindPanel(commandId) : nullptr;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  m_lastCommandWParam = wParam;
  m_lastCommandLParam = lParam;
  return CFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::OnPanelNotify(UINT code, UINT detail, LPARAM lParam) {
  CAssists* assists = m_toolBars ? m_toolBars->GetAssists() : nullptr;
  CTB_Base* panel = assists ? assists->FindHeldPanel(lParam) : nullptr;
  if (!panel) return;
  const int commandId = assists->GetCommandOfPanel(panel);
  auto* slider = dynamic_cast<CTB_Slider*>(panel);

  // The panels whose choice sets a property hand it to the frame as a style change
  // (ApplyStyleChange); only the value sliders report a move here.
  if (code == APN_PANEL_DIRTY) {
    if (slider && SliderProperty(commandId)) slider->ApplyToSelection(static_cast<int>(detail));
    return;
  }

  CComPtr<IHTMLElement> target;
  if (CDesignView* view = GetDesignView()) view->GetTargetElement(&target);
  if (!target) return;
  if (code == APN_PANEL_SHOWN) {
    if (const char16_t* property = SliderProperty(commandId)) panel->BindToElement(property, target);
  } else if (slider && code == APN_PANEL_VALUE_CHANGING) {
    slider->OnSliderReleased(target, static_cast<int>(detail));
  } else if (slider && code == APN_PANEL_VALUE_SET) {
    slider->CommitValue(target, static_cast<int>(detail));
    // A typed number changes the page as a dragged one does: the source and the modified mark
    // follow, or a save would lose it.
    SetModifiedAndRefresh(target);
  }
}
