#pragma once
// StartUpProgram: the program's one start-up. It fills every slot and maker the editor's
// libraries ask through, in a fixed order, each step needing only those before it:
//   1. the toolkits' start-up (StartUp): their global objects, the charset service and the
//      services the CSS, element and document libraries lend the libraries below them;
//   2. the resources: menus, dialogs, texts and pictures;
//   3. what the shell's foundation asks of the dialogs above it: the character-set chooser
//      and the document type dialog;
//   4. the main frame's dialogs: class paste and clear, the template snippets and media
//      dialogs with the colour chooser (RegisterClassDialogs, RegisterSourceTools);
//   5. what the design view and the frame ask of the libraries above the views: table editing
//      and the quick-style panel;
//   6. the maker of the main frame, which the application object loads.
// The program's main and the headless driver of the tests both call it, so the tests run the
// program people run. A slot already filled keeps what it holds (an earlier start-up's
// service, or a test's own registered before it starts the editor), so calling it again
// changes nothing. The slots of what windows are (the design view, the frame's host, the page
// colours the colour dialogs offer) are filled by the windows when they are made, not here.
//
// Threads: the UI thread, before the editor's other threads exist.
#include <functional>
#include <vector>

#include "platform/base/ServiceSlot.h"

// The slots of steps 3 to 6 as one start-up left them. A test driver withdraws them when its
// editor ends, so that the tests after it in the process find the slots as they were before
// it started; the program never does.
class CProgramServices {
 public:
  // Each slot that still holds what the start-up left in it gets back what it held before.
  void Withdraw();

 private:
  friend CProgramServices StartUpProgram();
  // Notes what the slot holds before the start-up fills it.
  template <class Pointer>
  void Watch(ServiceSlot<Pointer>& slot) {
    m_watched.push_back([&slot, before = slot.Get()]() -> std::function<void()> {
      return [&slot, before, after = slot.Get()] {
        if (slot.Get() == after) slot.Set(before);
      };
    });
  }
  // Notes what the watched slots hold after it.
  void Seal();

  std::vector<std::function<std::function<void()>()>> m_watched;
  std::vector<std::function<void()>> m_withdraw;
};

CProgramServices StartUpProgram();
