/*
 * Maps handle values to shared GDI objects in one process-wide table, with a mutex around every
 * map access so that threads can add, find and remove concurrently.
 */
#include "platform/gdi/GdiObject.h"

CGdiHandleTable& CGdiHandleTable::Get() {
  static CGdiHandleTable* table = new CGdiHandleTable;  // outlives every static DC and object
  return *table;
}

HGDIOBJ CGdiHandleTable::Add(std::shared_ptr<CGdiObject> object) {
  if (!object) return nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  // The counter shifted left by eight makes each key a multiple of 256: 1 gives 0x100, 2 gives
  // 0x200.
  const std::uintptr_t key = (m_next++) << 8;
  object->m_handle = reinterpret_cast<HGDIOBJ>(key);
  m_objects.emplace(key, std::move(object));
  return reinterpret_cast<HGDIOBJ>(key);
}

std::shared_ptr<CGdiObject> CGdiHandleTable::Find(HGDIOBJ handle) const {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == m_objects.end() ? nullptr : it->second;
}

std::shared_ptr<CGdiObject> CGdiHandleTable::Remove(HGDIOBJ handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == m_objects.end()) return nullptr;
  // Moved out before the erase, so the caller, not the map, decides when this reference ends,
  // after the lock is released.
  auto object = std::move(it->second);
  m_objects.erase(it);
  return object;
}
