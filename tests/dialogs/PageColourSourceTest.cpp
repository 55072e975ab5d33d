// The page colour source the main frame registers for the colour dialogs: the colours of the
// open page's elements in document order, then those of its style sheets, each text once; no
// page without an editor, and none once the frame is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/widgets/DialogTestUtil.h"
#include "tests/support/HeadlessDriver.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "app/MainFrame.h"
#include "dialogs/PageColourSource.h"
#include "text/IDocumentColorSource.h"

namespace {

std::vector<std::u16string> Texts(const CStrArray& array) {
  std::vector<std::u16string> texts;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.emplace_back(array[i].GetString());
  return texts;
}

}  // namespace

TEST(PageColourSource, WithoutAnEditorThereIsNoPage) {
  InstallHeadlessDisplay();
  CWinApp app{u"Quorvane"};
  CHtmlStr names;
  names.EnsureColorNames();
  CStrArray colours;
  CPageColourSource source{nullptr};
  EXPECT_FALSE(source.CollectPageColors(names, colours));
  EXPECT_EQ(colours.GetSize(), 0);
}

TEST(PageColourSource, TheOpenPagesColoursComeInDocumentOrderThenTheSheets) {
  dialogtest::Scratch scratch;
  const auto page = scratch.Pages() / "page.htm";
  std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><style>h1 { color: teal } p { background-color: #123456 }"
                         "</style></head><body bgcolor=\"#fafafa\">"
                         "<h1 style=\"color: red; border-color: #00ff00\">a</h1>"
                         "<table bordercolor=\"navy\"><tr><td><font color=\"red\">b</font></td></tr></table>"
                         "</body></html>";
  CHeadlessDriver driver(scratch.Home());
  GetSettings().InitDefaults();
  RegisterResources();
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  CHtmlStr names;
  names.EnsureColorNames();
  CStrArray colours;
  CPageColourSource source{driver.Frame()};
  ASSERT_TRUE(source.CollectPageColors(names, colours));
  const auto texts = Texts(colours);
  auto at = [&texts](const char16_t* text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
  for (const char16_t* c : {u"#fafafa", u"red", u"#00ff00", u"navy", u"teal", u"#123456"})
    EXPECT_LT(at(c), static_cast<long>(texts.size())) << CString(c).ToUtf8();
  // Elements first, in document order; then the sheets; "red" only once.
  EXPECT_LT(at(u"#fafafa"), at(u"red"));
  EXPECT_LT(at(u"red"), at(u"navy"));
  EXPECT_LT(at(u"navy"), at(u"teal"));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"red"), 1);
  // The source the frame registered for the colour dialogs reads the same page.
  IDocumentColorSource* registered = g_documentColorSource.Get();
  ASSERT_NE(registered, nullptr);
  CStrArray offered;
  ASSERT_TRUE(registered->CollectPageColors(names, offered));
  EXPECT_EQ(Texts(offered), texts);
  driver.Close();
  // A colour dialog after the frame went finds no page, not the frame that is gone.
  EXPECT_EQ(g_documentColorSource.Get(), nullptr);
}
