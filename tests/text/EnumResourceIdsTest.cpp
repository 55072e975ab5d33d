/*
 * Checks that EnumResourceIds appends a (type, id) pair for each resource of one numeric type.
 */
#include <gtest/gtest.h>

#include "platform/win/Resource.h"
#include "text/EnumResourceIds.h"

namespace {

const BYTE kBytes[] = {1, 2, 3};

std::vector<std::pair<UINT, UINT>> Listed(const CResourceIdArray& ids) {
  return std::vector<std::pair<UINT, UINT>>(ids.begin(), ids.end());
}

// 907 is registered before 903 but listed after it, so the order is by id. The entry {1, 2} stays
// in front, and 905 is left out because its type is RT_HTML.
TEST(EnumResourceIds, ListsTheIdsOfOneTypeInOrderAfterWhatTheListHeld) {
  AfxRegisterDataResource(RT_RCDATA, 907, kBytes, sizeof kBytes);
  AfxRegisterDataResource(RT_RCDATA, 903, kBytes, sizeof kBytes);
  AfxRegisterDataResource(RT_HTML, 905, kBytes, sizeof kBytes);
  CResourceIdArray ids;
  ids.Add({1, 2});
  EnumResourceIds(ids, RT_RCDATA);
  EXPECT_EQ(Listed(ids), (std::vector<std::pair<UINT, UINT>>{{1, 2}, {10, 903}, {10, 907}}));
  // A type without resources, and a type given by name, add nothing.
  CResourceIdArray none;
  EnumResourceIds(none, MAKEINTRESOURCEW(777));
  EnumResourceIds(none, u"NAMED");
  EnumResourceIds(none, nullptr);
  EXPECT_EQ(none.GetSize(), 0);
}

}  // namespace
