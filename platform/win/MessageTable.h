#pragma once
// A window procedure written as a table from message to handler: each message, or a small
// family of messages, has a named handler; a message the table does not hold goes to
// DefWindowProc.
//
// Threads: a table is a constant, read by any thread; its handlers run on the window's own.
#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/win/Window.h"
#include "platform/win/WinTypes.h"

namespace controls {

// A handler gets the message as the procedure did, with the control's state found for it.
template <typename State>
using MessageHandler = LRESULT (*)(HWND hwnd, State& state, UINT message, WPARAM wParam, LPARAM lParam);

template <typename State>
struct MessageEntry {
  UINT message;
  MessageHandler<State> handler;
};

template <typename State, std::size_t N>
class MessageTable {
 public:
  // Sorted by message while the program compiles, so that a lookup is a binary search; a
  // message given two handlers does not compile (as a switch with two equal cases would not).
  consteval explicit MessageTable(const MessageEntry<State> (&entries)[N]) {
    std::copy(entries, entries + N, m_entries.begin());
    std::sort(m_entries.begin(), m_entries.end(),
              [](const MessageEntry<State>& a, const MessageEntry<State>& b) { return a.message < b.message; });
    for (std::size_t i = 1; i < N; ++i)
      if (m_entries[i - 1].message == m_entries[i].message) throw "a message has two handlers";
  }

  // The message's handler, or null.
  MessageHandler<State> Find(UINT message) const {
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), message,
                               [](const MessageEntry<State>& entry, UINT m) { return entry.message < m; });
    return at != m_entries.end() && at->message == message ? at->handler : nullptr;
  }

  LRESULT Dispatch(HWND hwnd, State& state, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (MessageHandler<State> handler = Find(message)) return handler(hwnd, state, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 private:
  std::array<MessageEntry<State>, N> m_entries{};
};

// MakeMessageTable<State>({{WM_PAINT, OnPaint}, ...}): the count comes from the list.
template <typename State, std::size_t N>
consteval MessageTable<State, N> MakeMessageTable(const MessageEntry<State> (&entries)[N]) {
  return MessageTable<State, N>(entries);
}

}  // namespace controls
