#pragma once
// A page opened as File > Open opens it, so that the source is the file's own text, for the
// tests of commands that must change that text only where they mean to.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndTableBar.h"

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
  std::u16string m_before;
};
