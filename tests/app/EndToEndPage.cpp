#include "tests/app/EndToEndPage.h"

#include "app/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"

bool ShowPage(CHeadlessDriver& driver, const std::string& path) {
  CMainFrame* frame = driver.Frame();
  if (!frame || !frame->GetDesignView()) return false;
  // The editor first shows its start-up page; the page comes after it.
  if (!driver.WaitReady()) return false;
  const std::u16string url = Utf8ToUtf16(path);
  frame->GetDesignView()->Navigate(url.c_str());
  for (int i = 0; i < 400; ++i) {
    driver.Advance(50);
    engine::Document* document = driver.DesignDocument();
    if (document && document->readyState() == u"complete" && document->url() == url) {
      driver.Command(32798);
      return driver.SyncState() == 0;
    }
  }
  return false;
}
