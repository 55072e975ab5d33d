#pragma once
// CImeHolder: the input context the design view's selection controller owns for the view's
// window. The page never takes the engine's editing mode, so the program keeps the input
// method's context itself: a fresh one at each click in the page (and at the half-width /
// full-width key), carrying the conversion mode the user last typed with.
//
// Threads: UI thread only.
#include "platform/imm/Imm.h"

class CImeHolder {
 public:
  CImeHolder() = default;
  ~CImeHolder();
  CImeHolder(const CImeHolder&) = delete;
  CImeHolder& operator=(const CImeHolder&) = delete;

  void AttachToView(HWND view) { window = view; }
  // A new context for the window and its children, given the remembered modes when any is
  // set (else the system's default ones).
  void Renew();
  // The modes of the window's current context become the ones the next renewal sets.
  void RememberStatus();

  HIMC context = nullptr;
  DWORD conversion = 0;
  DWORD sentence = 0;
  HWND window = nullptr;
};
