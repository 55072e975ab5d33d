// Start-up registration of table editing for the design view and the main frame.
#include "tables/EditTableLive.h"
#include "tables/TableBA.h"

namespace {

std::unique_ptr<ITableBehaviors> MakeTableBehaviors(CDesignView* view) { return std::make_unique<CTableBA>(view); }

std::unique_ptr<ITableBar> MakeTableBar(IMainFrameHost* frame) { return std::make_unique<CEditTableLive>(frame); }

}  // namespace

void RegisterTableEditing() {
  if (!g_tableBehaviorsMaker.Get()) g_tableBehaviorsMaker.Set(&MakeTableBehaviors);
  if (!g_tableBarMaker.Get()) g_tableBarMaker.Set(&MakeTableBar);
}
