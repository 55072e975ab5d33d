// Start-up registration of table editing for the design view.
#include "tables/TableBA.h"

namespace {

std::unique_ptr<ITableBehaviors> MakeTableBehaviors(CDesignView* view) { return std::make_unique<CTableBA>(view); }

}  // namespace

void RegisterTableEditing() {
  if (!g_tableBehaviorsMaker.Get()) g_tableBehaviorsMaker.Set(&MakeTableBehaviors);
}
