/*
 * Forwards both message forms to the target area and returns S_OK whatever the routing does.
 */
#include "widgets/AreaEvent.h"

#include "widgets/MyArea.h"

HRESULT CAreaEvent::OnMessage(int kind, int mode, CMyAreaMsg* msg) {
  target->RouteMessage(kind, mode, msg);
  return S_OK;
}

HRESULT CAreaEvent::OnMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) {
  target->RouteMessageAt(kind, mode, msg, x, y);
  return S_OK;
}
