#pragma once
// A page shown in the headless editor the way the editor shows a page it loads: the design view
// goes to it and, once it is complete, the full update writes its source. The editor benchmarks
// start from it.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"

namespace benchpages {

// False when the editor never became ready, the page never completed (200 s on its clock, and
// at least 20 s of real time), or the full update left the views out of step.
inline bool ShowInEditor(CHeadlessDriver& driver, const std::filesystem::path& page) {
  // The editor first shows its start-up page; the page comes after it.
  if (!driver.WaitReady()) return false;
  const std::u16string url = Utf8ToUtf16(page.string());
  driver.Frame()->GetDesignView()->Navigate(url.c_str());
  for (int i = 0; i < 20000; ++i) {
    driver.Advance(10, 10);
    engine::Document* document = driver.DesignDocument();
    if (document && document->readyState() == u"complete" && document->url() == url) {
      driver.Command(32798);  // the full update writes the source
      return driver.SyncState() == 0;
    }
    // A worker thread parses the page in real time while the clock's steps cost next to
    // nothing: without a pause the steps ran out in a fraction of a second, before a 2 MB
    // page had been read.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace benchpages
