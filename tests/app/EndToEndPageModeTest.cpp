// A page without a DOCTYPE is laid out in quirks mode, where a TABLE does not close an open P.
// The source written anew from such a page must read as the same page: the default DOCTYPE,
// which asks for standards mode, would make the same markup mean another one while the signal
// calls the views in step.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

using EndToEndPageMode = EndToEndSharedPageTest;

TEST_F(EndToEndPageMode, ASourceWrittenFromThePageReadsAsThePageShown) {
  // The stray end tag makes the update write the source from the page instead of keeping the
  // opened text.
  const char kPage[] =
      "<HTML>\n<HEAD><TITLE>t</TITLE></HEAD>\n"
      "<BODY>\n<P ALIGN=\"LEFT\"><TABLE><TR><TD>cell</TD></TR></TABLE>text</P></P>\n</BODY>\n</HTML>\n";
  const struct {
    const char* what;
    std::string prolog;
    bool doctypeWritten;  // the source begins with a DOCTYPE
  } cases[] = {
      {"no DOCTYPE: quirks mode, kept without one", "", false},
      {"a standards DOCTYPE, kept", "<!DOCTYPE html>\n", true},
      {"a quirks DOCTYPE, kept", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage("qv-page-mode", c.prolog + kPage);
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string source = Source();
    EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(source)) << Utf16ToUtf8(source);
    EXPECT_EQ(source.rfind(u"<!", 0) == 0, c.doctypeWritten)
        << Utf16ToUtf8(source);
  }
}

}  // namespace
