#pragma once
// One process-wide place for an implementation that a lower library asks for and a higher
// one provides (the CSS library answering the text buffer, the main frame answering the
// document toolkit, the display answering the window system). Every such registry is a
// ServiceSlot; start-up fills them, tests replace them with a ScopedServiceOverride.
//
// Threads: Set and overrides run on the UI thread, during start-up before any other thread
// exists, or on a test's main thread; Get and Require may run on any thread. The slot only
// hands out the pointer: it never owns the service, which must outlive its registration and
// be safe for the threads that call it.
#include <atomic>
#include <type_traits>

// Writes one line naming the slot to the standard error stream: a library asked for a
// service that start-up registers, and nothing is registered.
void ReportMissingService(const char* name);

template <class Pointer>
class ServiceSlot {
  static_assert(std::is_pointer_v<Pointer>, "a slot holds an interface or function pointer");

 public:
  explicit constexpr ServiceSlot(const char* name) : m_name(name) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  // The registered service; null when there is none, which callers treat as a normal state.
  Pointer Get() const { return m_service.load(std::memory_order_acquire); }

  // The registered service of a slot that start-up always fills. Null when nothing is
  // registered; the first such call after the slot was emptied says so on the standard
  // error stream, so a process that skipped start-up fails visibly instead of quietly
  // finding nothing.
  Pointer Require() const {
    Pointer service = Get();
    if (!service && !m_missReported.exchange(true)) ReportMissingService(m_name);
    return service;
  }

  // Registers the service (null removes it); answers the one registered before.
  Pointer Set(Pointer service) {
    m_missReported.store(false);
    return m_service.exchange(service, std::memory_order_acq_rel);
  }

  const char* Name() const { return m_name; }

 private:
  const char* m_name;
  std::atomic<Pointer> m_service{nullptr};
  mutable std::atomic<bool> m_missReported{false};
};

// Puts a service (or null) into a slot for the life of the object and then restores what
// was there before. Overrides nest; each must end on the thread that made it, innermost
// first.
template <class Pointer>
class ScopedServiceOverride {
 public:
  ScopedServiceOverride(ServiceSlot<Pointer>& slot, Pointer service)
      : m_slot(slot), m_previous(slot.Set(service)) {}
  ~ScopedServiceOverride() { m_slot.Set(m_previous); }
  ScopedServiceOverride(const ScopedServiceOverride&) = delete;
  ScopedServiceOverride& operator=(const ScopedServiceOverride&) = delete;

 private:
  ServiceSlot<Pointer>& m_slot;
  Pointer m_previous;
};
