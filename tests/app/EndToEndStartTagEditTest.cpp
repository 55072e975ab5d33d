// A command that changes an element's attributes (centring, which sets its style) writes only
// that attribute into the start tag as the file spells it: the tag name in capitals, the other
// attributes and the line breaks inside the tag stay, the paragraph's text too. The file is
// saved and read back, as the user would find it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/MainFrame.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kPage[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML\n><HEAD\n><META HTTP-EQUIV=\"Content-Type\" "
    "CONTENT=\"text/html; charset=utf-8\"\n><TITLE\n>Tags</TITLE\n></HEAD\n><BODY\n><P\nCLASS=\"COPYRIGHT\"\nID=\"a\"\n>Copyright "
    "&copy; 2005</P\n><P\nSTYLE=\"/* lead */ COLOR: red\"\nID=\"c\"\n>Styled</P\n><DIV\nALIGN='left'\nID=\"b\"\n>Block &amp; text</DIV\n></BODY\n></HTML\n>\n";

class EndToEndStartTagEdit : public EndToEndSharedPageTest {};

TEST_F(EndToEndStartTagEdit, CentringWritesOnlyTheStyleIntoTheTagAsTheFileSpellsIt) {
  const struct {
    const char* what;
    const char16_t* id;
    const char* before;
    const char* after;
  } cases[] = {
      {"a paragraph without a style", u"a", "<P\nCLASS=\"COPYRIGHT\"\nID=\"a\"\n>Copyright &copy; 2005</P\n>",
       "<P\nCLASS=\"COPYRIGHT\"\nID=\"a\" style=\"text-align: center\"\n>Copyright &copy; 2005</P\n>"},
      {"a block with a value in quotes of its own", u"b", "<DIV\nALIGN='left'\nID=\"b\"\n>Block &amp; text</DIV\n>",
       "<DIV\nALIGN='left'\nID=\"b\" style=\"text-align: center\"\n>Block &amp; text</DIV\n>"},
      {"a paragraph whose style holds a comment and capitals", u"c",
       "<P\nSTYLE=\"/* lead */ COLOR: red\"\nID=\"c\"\n>Styled</P\n>",
       "<P\nSTYLE=\"/* lead */ COLOR: red; text-align: center\"\nID=\"c\"\n>Styled</P\n>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WritePage("qv-start-tag-edit-e2e", kPage);
    StartOnPage();
    ASSERT_FALSE(HasFatalFailure());
    SelectInDesign(c.id, 2, 2);
    driver->Command(command::kAlignCenter);
    driver->Advance(1500);
    ASSERT_TRUE(Frame()->SaveDocument());
    std::ifstream in(m_page, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    std::string expected = kPage;
    const size_t at = expected.find(c.before);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, std::string(c.before).size(), c.after);
    // The page takes the compatibility META as it is opened; the rest is the file's.
    std::string got = saved.str();
    const std::string meta = "\n<META content='IE=edge' http-equiv='x-ua-compatible'>";
    if (const size_t m = got.find(meta); m != std::string::npos) got.erase(m, meta.size());
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
