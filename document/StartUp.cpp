/*
 * Runs the five registration calls back to back and checks no result, so their sequence is all it
 * guarantees.
 */
#include "document/StartUp.h"

#include "css/CssServices.h"
#include "document/PageNodeServices.h"
#include "element/PageElementServices.h"
#include "platform/mlang/MultiLanguage.h"
#include "text/Globals.h"

void StartUp() {
  ConstructGlobalObjects();
  RegisterMultiLanguageClass();
  RegisterCssServices();
  RegisterElementServices();
  RegisterDocumentServices();
}
