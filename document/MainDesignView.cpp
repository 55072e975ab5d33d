/*
 * Keeps one raw view pointer; setting it hands back the previous one, undeleted.
 */
#include "document/MainDesignView.h"

namespace {
IMainDesignView* g_view = nullptr;  // UI thread only
}

IMainDesignView* SetMainDesignView(IMainDesignView* view) {
  IMainDesignView* old = g_view;
  g_view = view;
  return old;
}

IMainDesignView* GetMainDesignViewOfFrame() { return g_view; }
