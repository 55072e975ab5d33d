#pragma once
// A control host for the common controls: every WM_NOTIFY the host window receives is kept
// (code, sender's id, item) and may be answered by the test.
#include <functional>
#include <vector>

#include "ControlHost.h"
#include "platform/win/CommCtrl.h"

struct Note {
  UINT code;
  UINT_PTR id;
  int item;     // the list-view or header item, when the notification names one
  LRESULT answered;
};

class CommonHost : public ControlHost {
 public:
  explicit CommonHost(int width = 400, int height = 300);

  // Answers WM_NOTIFY; the default answers 0. The header pointer is valid during the call only.
  std::function<LRESULT(NMHDR*)> answer;
  std::vector<Note> notes;

  // The codes among `kinds`, in order.
  std::vector<UINT> Only(std::initializer_list<UINT> kinds) const;
};
