#pragma once
// The handler search of message maps done the slow way, entry by entry along the class chain,
// to hold the class library's lookup tables against; and the map of any command target.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/MessageMapIndex.h"

namespace mapwalk {

inline const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* map) {
  return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
}

// The first entry, derived maps first, with the message and code whose ids hold id.
inline const AFX_MSGMAP_ENTRY* WalkCommand(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map; map = BaseOf(map))
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
      if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
  return nullptr;
}

// The first entry for a window message, a registered one by its number.
inline const AFX_MSGMAP_ENTRY* WalkWindow(const AFX_MSGMAP* map, UINT message, UINT code) {
  for (; map; map = BaseOf(map))
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (e->nMessage == 0xC000) {
        if (message >= 0xC000 && message <= 0xFFFF && code == 0 &&
            *reinterpret_cast<const UINT*>(e->nSig) == message)
          return e;
        continue;
      }
      if (e->nMessage == message && e->nCode == code) return e;
    }
  return nullptr;
}

// The map the object's class routes through (its most derived map).
struct MapOf : CCmdTarget {
  static const AFX_MSGMAP* Get(const CCmdTarget& target) { return (target.*(&MapOf::GetMessageMap))(); }
};

// Every id any entry of the chain names, the ids either side of each and the ends of the id
// space.
inline std::set<UINT> IdsOf(const AFX_MSGMAP* map) {
  std::set<UINT> ids{0, 1, 0xFFFF, 0x10000};
  for (; map; map = BaseOf(map))
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
      for (UINT id : {e->nID, e->nLastID}) ids.insert({id - 1, id, id + 1});
  return ids;
}

// Every message and code of the chain's entries with every id of IdsOf: the lookup finds the
// entry the walk finds.
inline void ExpectSameAsTheWalk(const AFX_MSGMAP* map) {
  std::set<std::pair<UINT, UINT>> keys;
  for (const AFX_MSGMAP* m = map; m; m = BaseOf(m))
    for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e->nSig != AfxSig_end; ++e) keys.insert({e->nMessage, e->nCode});
  const std::set<UINT> ids = IdsOf(map);
  for (const auto& [message, code] : keys) {
    for (UINT id : ids)
      ASSERT_EQ(AfxFindMessageMapEntry(map, message, code, id), WalkCommand(map, message, code, id))
          << "message " << message << " code " << code << " id " << id;
    ASSERT_EQ(AfxFindWindowMessageEntry(map, message, code), WalkWindow(map, message, code))
        << "message " << message << " code " << code;
  }
}

}  // namespace mapwalk
