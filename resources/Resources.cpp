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
  RegisterStyleDialogResources();  // the style and attribute dialogs
}
