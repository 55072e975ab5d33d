#pragma once
// The event object every widget area owns: it hands the tree's messages to the area's routing.
#include "widgets/MyEvent.h"

class CMyArea;

class CAreaEvent : public CMyEvent {
 public:
  explicit CAreaEvent(CMyArea* area) : target(area) {}
  HRESULT OnMessage(int kind, int mode, CMyAreaMsg* msg) override;
  HRESULT OnMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) override;

  CMyArea* target;  // not counted; the area releases this object in its destructor
};
