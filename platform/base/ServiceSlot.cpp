/*
 * Prints the missing-service line, with the word "service" standing in for a null name.
 */
#include "platform/base/ServiceSlot.h"

#include <cstdio>

void ReportMissingService(const char* name) {
  std::fprintf(stderr, "Quorvane: no %s registered; start-up has not run in this process\n",
               name ? name : "service");
}
