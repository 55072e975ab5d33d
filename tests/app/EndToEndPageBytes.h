#pragma once
// A page opened as File > Open opens it, so that the source is the file's own text, for the
// tests of commands that must change that text only where they mean to.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndTableBar.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

// Replaces the first `was` after `from` in the text by `now`.
inline std::u16string Replaced(std::u16string text, const std::u16string& was, const std::u16string& now,
                               const std::u16string& from = u"") {
  const size_t at = text.find(was, text.find(from));
  EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(was);
  if (at != std::u16string::npos) text.replace(at, was.size(), now);
  return text;
}

class EndToEndPageBytesTest : public EndToEndTableBarTest {
 protected:
  // The page written into the case's home and opened; its source is m_before.
  void OpenAsFile(const std::string& name, const char* page) {
    WritePage(name, page);
    StartOnPage();
    m_before = Source();
  }
  // The source is `expected`; one undo gives back the text as the page was opened.
  void ExpectSourceThenUndo(const std::u16string& expected) {
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(expected));
    EXPECT_TRUE(Frame()->IsModified());
    driver->Command(command::kEditUndo);
    driver->Pump();
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(m_before));
  }
  // The CSS window opened, the declarations of the rule of the selector replaced in its list and
  // the window saved.
  void SaveCssWindowWithRule(const char16_t* selector, const char16_t* declarations) {
    driver->Command(32879);
    driver->Pump();
    CCss* css = Frame()->GetCssWindow();
    ASSERT_NE(css, nullptr);
    CListCtrl& upper = css->GetUpperList()->GetListCtrl();
    int row = -1;
    for (int r = 0; r < upper.GetItemCount() && row < 0; ++r)
      if (CCssListText::HeadCell(upper.GetItemText(r, kColSel)).Trim() == selector) row = r;
    ASSERT_GE(row, 0);
    upper.SetItemText(row, kColRule, declarations);
    css->SendMessage(WM_COMMAND, command::kCssSave);
    driver->Pump();
  }
  std::u16string m_before;
};
