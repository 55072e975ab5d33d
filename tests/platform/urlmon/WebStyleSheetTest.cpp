#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/urlmon/BackgroundRead.h"
#include "tests/platform/engine/HostTestUtil.h"

namespace {

using namespace std::chrono_literals;

std::string SheetText(engine::Document* doc, LONG index) {
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  EXPECT_EQ(doc->get_styleSheets(&sheets), S_OK);
  CComVariant at(index, VT_I4);
  CComVariant item;
  EXPECT_EQ(sheets->item(&at, &item), S_OK);
  CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
  if (!sheet) return "(no sheet)";
  CComBSTR text;
  sheet->get_cssText(&text);
  return Utf16ToUtf8(text.m_str ? std::u16string(text.m_str) : std::u16string());
}

class WebStyleSheet : public ::testing::Test {
 protected:
  void SetUp() override { ForgetBackgroundReads(); }
  void TearDown() override { ForgetBackgroundReads(); }
  LoopbackServer m_server;
};

// A page's linked sheet on a web server is read without waiting for it: empty at first, its
// text (decoded by its own charset) once the page takes in what came. One the server does not
// have stays empty.
TEST_F(WebStyleSheet, LinkedSheetsAreReadFromTheServerWithoutWaitingForThem) {
  auto doc = engine::Document::Create();
  const std::u16string html = u"<head><link rel=stylesheet href='" + Utf8ToUtf16(m_server.Url("/sheet.css")) +
                              u"'><link rel=stylesheet href='" + Utf8ToUtf16(m_server.Url("/gone.css")) +
                              u"'></head><body><p>x</p></body>";
  doc->loadFromString(html);
  EXPECT_EQ(SheetText(doc, 0), "");
  bool changed = false;
  for (int i = 0; i < 500 && !changed; ++i) {
    std::this_thread::sleep_for(10ms);
    changed = doc->resourcesArrived();
  }
  ASSERT_TRUE(changed);
  std::this_thread::sleep_for(50ms);
  doc->resourcesArrived();
  EXPECT_NE(SheetText(doc, 0).find("ＭＳ ゴシック"), std::string::npos) << SheetText(doc, 0);
  EXPECT_EQ(SheetText(doc, 1), "");
  EXPECT_FALSE(doc->resourcesArrived());  // nothing more to take in
}

// A page in the view is laid out and painted before its slow sheet and picture come, and laid
// out again with them when they do, as a browser shows a page.
TEST_F(WebStyleSheet, AShownPageIsLaidOutAgainWhenItsSheetAndPictureCome) {
  const std::string path = hosttest::WritePage(
      "web-resources.html", "<!DOCTYPE html><html><head><link rel=stylesheet href='" + m_server.Url("/slow.css") +
                                "'></head><body><div id=wide>text</div><img id=picture src='" +
                                m_server.Url("/picture.bmp") + "'></body></html>");
  hosttest::ShownPage page;
  // The server keeps the sheet and the picture until the first paint is done: the page could
  // only have been opened and painted without them.
  m_server.HoldSlowAnswers();
  engine::Document* doc = page.Open(hosttest::FileUrl(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->readyState(), u"complete");
  engine::Element* wide = doc->elementById(u"wide");
  engine::Element* picture = doc->elementById(u"picture");
  ASSERT_TRUE(wide && picture);
  page.Picture();  // the first layout and paint
  EXPECT_NE(doc->layout().boundingClientRect(wide).right - doc->layout().boundingClientRect(wide).left, 123);
  EXPECT_NE(doc->layout().boundingClientRect(picture).right - doc->layout().boundingClientRect(picture).left, 4);
  m_server.ReleaseSlowAnswers();

  const auto shown = [&] {
    const RECT w = doc->layout().boundingClientRect(wide), p = doc->layout().boundingClientRect(picture);
    return w.right - w.left == 123 && p.right - p.left == 4 && p.bottom - p.top == 3;
  };
  for (int i = 0; i < 500 && !shown(); ++i) {
    std::this_thread::sleep_for(10ms);
    hosttest::Pump();
  }
  EXPECT_TRUE(shown());
}

}  // namespace
