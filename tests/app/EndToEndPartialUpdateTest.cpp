// The partial update from the design view to the source (32911) works on the design view's own
// selection: the element around it is written again into the source, no other.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kPartialUpdatePage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>部分更新</title>\n</head>\n"
    "<body>\n<p id=\"a\">alpha beta</p>\n<p id=\"b\">gamma delta</p>\n</body>\n</html>\n";

class EndToEndPartialUpdate : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("qv-partial-e2e", kPartialUpdatePage); }
  // Changes the page only: the source knows nothing of it until it is carried over.
  void Retitle(const char16_t* id, const char16_t* title) {
    static_cast<IHTMLElement*>(Page()->elementById(id))->setAttribute(CComBSTR(u"title"), CComVariant(title), 0);
  }
  bool SourceHas(const char16_t* text) const { return Source().find(text) != std::u16string::npos; }
};

TEST_F(EndToEndPartialUpdate, TheElementAroundTheOwnSelectionIsWrittenIntoTheSource) {
  struct Case {
    const char16_t* selected;
    LONG from, to;
    const char16_t* written;
    const char16_t* left;
  } cases[] = {
      {u"a", 2, 5, u"title=\"一\"", u"title=\"二\""},
      {u"b", 1, 1, u"title=\"四\"", u"title=\"三\""},
  };
  const char16_t* titles[][2] = {{u"一", u"二"}, {u"三", u"四"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.selected));
    const size_t i = &c - cases;
    Retitle(u"a", titles[i][0]);
    Retitle(u"b", titles[i][1]);
    SelectInDesign(c.selected, c.from, c.to);
    const int snapshots = driver->UndoStore().CountSnapshots();
    driver->Command(command::kPartialDesignToSource);
    EXPECT_TRUE(SourceHas(c.written)) << Utf16ToUtf8(Source());
    EXPECT_FALSE(SourceHas(c.left)) << Utf16ToUtf8(Source());
    EXPECT_EQ(driver->UndoStore().CountSnapshots(), snapshots + 1);
  }
}

}  // namespace
