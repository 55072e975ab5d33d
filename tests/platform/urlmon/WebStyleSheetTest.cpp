#include <gtest/gtest.h>

#include <string>

#include "LoopbackServer.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/StyleInterfaces.h"

namespace {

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

// A page's linked sheet on a web server is read through the URL reader and decoded by its
// own charset; one the server does not have gives an empty sheet.
TEST(WebStyleSheet, LinkedSheetsAreReadFromTheServer) {
  LoopbackServer server;
  auto doc = engine::Document::Create();
  const std::u16string html = u"<head><link rel=stylesheet href='" + Utf8ToUtf16(server.Url("/sheet.css")) +
                              u"'><link rel=stylesheet href='" + Utf8ToUtf16(server.Url("/gone.css")) +
                              u"'></head><body><p>x</p></body>";
  doc->loadFromString(html);
  EXPECT_NE(SheetText(doc, 0).find("ＭＳ ゴシック"), std::string::npos) << SheetText(doc, 0);
  EXPECT_EQ(SheetText(doc, 1), "");
}

}  // namespace
