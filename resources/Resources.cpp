#include "resources/Resources.h"

void RegisterResources() {
  RegisterSettingsResources();
  RegisterAppCoreResources();
}
