// A caret that the full update could not place by its neighbours keeps its offset, but is put
// after a tag it stands inside. Only a tag moves it: a '<' and a '>' in a script's or a style
// sheet's text or in a comment's text are that text's own characters, and a '>' in an
// attribute's quoted value does not end its tag.
#include <gtest/gtest.h>

#include <string>

#include "app/CaretOutsideTag.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "source/ETreeNodeView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/sync/SourceCaretAfter.h"

namespace {

const char kTagsPage[] =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>\n"
    "<style>a[title=\"<\"] { color: red }</style>\n"
    "<script type=\"text/javascript\">if (a < b && c > d) go();</script>\n</head>\n<body>\n"
    "<p title=\"a>b\" class=\"x\">one <b>two</b> three</p>\n"
    "<!-- if a <b and c> d -->\n<div>four</div>\n</body>\n</html>\n";

using EndToEndCaretOutsideTag = EndToEndSharedPageTest;

TEST_F(EndToEndCaretOutsideTag, OnlyACaretInsideATagGoesAfterIt) {
  const struct {
    const char* what;
    const char16_t* at;     // the caret stands just after this text of the source
    const char16_t* after;  // where it goes: just after the first of this text (null: it stays)
  } cases[] = {
      {"in a script's text between its '<' and its '>'", u"if (a < b && c", nullptr},
      {"in a style sheet's rule after a quoted '<'", u"{ color:", nullptr},
      {"in a comment between a '<' and a '>'", u"if a <b", nullptr},
      {"in text", u"one ", nullptr},
      {"in a comment's opening", u"<!-", u"d -->"},
      {"in a comment's closing", u"d --", u"d -->"},
      {"in a quoted value before its '>'", u"title=\"a", u"class=\"x\">"},
      {"in a quoted value after its '>'", u"title=\"a>", u"class=\"x\">"},
      {"in an element's name", u"<di", u"<div>"},
      {"in a script's start tag", u"<script type=", u"\"text/javascript\">"},
      {"in an end tag", u"</b", u"</b>"},
      {"in BODY's end tag", u"</bo", u"</body>"},
  };
  OpenPage("qv-caret-outside-tag", kTagsPage);
  ASSERT_FALSE(HasFatalFailure());
  const std::u16string source = Source();
  const CETreeNodeView view(driver->SourceWindow());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LONG caret = SourceCaretAfter(source, c.at);
    ASSERT_GE(caret, 0) << Utf16ToUtf8(source);
    const LONG expected = c.after ? SourceCaretAfter(source, c.after) : caret;
    EXPECT_EQ(CaretOutsideTag(*driver->Frame()->GetElementTree(), view, caret), expected)
        << Utf16ToUtf8(source.substr(static_cast<size_t>(caret), 30));
  }
}

}  // namespace
