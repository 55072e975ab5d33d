#include "resources/Resources.h"

void RegisterResources() {
  RegisterSettingsResources();
  RegisterMainResources();
  RegisterAppCoreResources();
  RegisterWidgetResources();
  RegisterColourResources();
  RegisterFindResources();
}
