/*
 * Keeps one process-wide services pointer in an atomic; the setter swaps it and returns the
 * previous one.
 */
#include "text/PageElementServices.h"

#include <atomic>

namespace {

std::atomic<IPageElementServices*> g_services{nullptr};

}  // namespace

IPageElementServices* SetPageElementServices(IPageElementServices* services) { return g_services.exchange(services); }

IPageElementServices* GetPageElementServices() { return g_services.load(); }
