#include "platform/mfc/MessageMapIndex.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// A registered message's entry holds, in place of its signature, the variable that holds
// the number the message was given.
constexpr UINT kRegisteredMessage = 0xC000;

using Order = std::uint32_t;
constexpr Order kNoOrder = std::numeric_limits<Order>::max();

struct Found {
  Order order = kNoOrder;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
};

struct IdRange {
  UINT first;
  UINT last;
  Order order;
  const AFX_MSGMAP_ENTRY* entry;
};

// The entries of one message and code, with their places in the walk.
struct Group {
  // The first entry that is not a registered one, whatever its ids (window messages).
  Found firstWindowEntry;
  // The first entry of each single id.
  std::unordered_map<UINT, Found> singles;
  // The entries of more than one id, in the walk's order.
  std::vector<IdRange> ranges;
};

std::uint64_t KeyOf(UINT message, UINT code) { return (std::uint64_t{message} << 32) | code; }

// The tables of one map chain.
class ChainIndex {
 public:
  explicit ChainIndex(const AFX_MSGMAP* map) {
    Order order = 0;
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
      for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e, ++order) {
        Group& group = m_groups[KeyOf(e->nMessage, e->nCode)];
        if (e->nMessage == kRegisteredMessage)
          m_registered.push_back({order, e});
        else if (!group.firstWindowEntry.entry)
          group.firstWindowEntry = {order, e};
        if (e->nID == e->nLastID)
          group.singles.try_emplace(e->nID, Found{order, e});
        else if (e->nID < e->nLastID)
          group.ranges.push_back({e->nID, e->nLastID, order, e});
        // An entry whose first id lies beyond its last matches no id.
      }
    }
  }

  const AFX_MSGMAP_ENTRY* Find(UINT message, UINT code, UINT id) const {
    const auto group = m_groups.find(KeyOf(message, code));
    if (group == m_groups.end()) return nullptr;
    Found best;
    if (const auto single = group->second.singles.find(id); single != group->second.singles.end())
      best = single->second;
    // A range that comes earlier in the walk than the single entry wins.
    for (const IdRange& range : group->second.ranges) {
      if (range.order > best.order) break;
      if (id >= range.first && id <= range.last) return range.entry;
    }
    return best.entry;
  }

  const AFX_MSGMAP_ENTRY* FindWindowEntry(UINT message, UINT code) const {
    Found best;
    if (const auto group = m_groups.find(KeyOf(message, code)); group != m_groups.end())
      best = group->second.firstWindowEntry;
    // A registered message's number is read now, as the walk reads it: the variable may be
    // set after the table was built.
    if (message >= kRegisteredMessage && message <= 0xFFFF && code == 0) {
      for (const Found& registered : m_registered) {
        if (registered.order > best.order) break;
        if (*reinterpret_cast<const UINT*>(registered.entry->nSig) == message) return registered.entry;
      }
    }
    return best.entry;
  }

 private:
  std::unordered_map<std::uint64_t, Group> m_groups;
  std::vector<Found> m_registered;
};

// Every class's table, built the first time the class is asked. Guarded by TablesLock(): any
// thread may look up; the tables themselves never change once built.
std::mutex& TablesLock() {
  static std::mutex lock;
  return lock;
}

const ChainIndex& IndexOf(const AFX_MSGMAP* map) {
  static std::unordered_map<const AFX_MSGMAP*, std::unique_ptr<ChainIndex>> tables;
  const std::lock_guard<std::mutex> hold(TablesLock());
  std::unique_ptr<ChainIndex>& index = tables[map];
  if (!index) index = std::make_unique<ChainIndex>(map);
  return *index;
}

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageMapEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  return map ? IndexOf(map).Find(message, code, id) : nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindWindowMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code) {
  return map ? IndexOf(map).FindWindowEntry(message, code) : nullptr;
}
