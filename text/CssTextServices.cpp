#include "text/CssTextServices.h"

#include <atomic>

namespace {
// Registered once on the UI thread before worker threads start; read from any thread.
std::atomic<ICssTextServices*> g_services{nullptr};
}  // namespace

void SetCssTextServices(ICssTextServices* services) { g_services.store(services); }

ICssTextServices* GetCssTextServices() { return g_services.load(); }
