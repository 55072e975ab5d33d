#include "resources/Resources.h"

void RegisterResources() {
  RegisterSettingsResources();
  RegisterMainResources();
  RegisterAppCoreResources();
  RegisterWidgetResources();
  RegisterColourResources();
  RegisterSourceStyleResources();
  RegisterClassDialogResources();
  RegisterDialogResources();
  RegisterCompletionResources();
  RegisterToolBarResources();
  RegisterFindResources();
  RegisterTemplateSnippetResources();
  RegisterMapResources();
  RegisterTableResources();
  RegisterInsertResources();
  RegisterPanelResources();
  RegisterQuickStyleResources();
  RegisterImagePanelResources();
  // The analysis window.
  RegisterAnalysisResources();
  // CSS window
  RegisterCssWindowResources();
  // The style panels of the main tool bars.
  RegisterStylePanelResources();
  RegisterStyleDialogResources();  // the style and attribute dialogs
  // The effect panels: shadows, gradients, transitions, animations, flex and grid.
  RegisterEffectPanelResources();
  RegisterFontAndLinePanelResources();  // font name, lines, columns, caption-bar panels
  RegisterInsertPanelResources();  // the insert panels
  RegisterTableBarResources();  // table bar: the bar and its assist panels
  RegisterLinkPanelResources();    // the link-and-anchor panel and the caption bar's insertion place
}
