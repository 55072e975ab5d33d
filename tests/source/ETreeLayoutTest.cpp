// Line layout of the written source for whole small pages as they come from files: blank runs
// between the tags, a HEAD with META, TITLE and a several-line STYLE, a BODY with blocks,
// lists and a table. Every break comes from the tags' break kinds, never from the file's own
// blank runs, and the STYLE text keeps one break per line of its own.
#include <gtest/gtest.h>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

struct LayoutCase {
  const char* name;
  const char16_t* html;
  const char* expected;  // paragraph breaks shown as "|"
};

const LayoutCase kLayoutCases[] = {
    {"head elements one per line",
     u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>題名</title>\n"
     u"<style>\np { color: red; }\nh1 { margin: 0; }\ntd.x { text-align: right; }\n</style>\n</head>\n"
     u"<body>\n<p>本文</p>\n</body>\n</html>\n",
     "<!doctype html>|<html lang=\"ja\">|<head>|<meta charset=\"utf-8\">|<title>題名</title>|<style>|"
     "p { color: red; }|h1 { margin: 0; }|td.x { text-align: right; }|</style>|</head>|<body>|<p>|本文|</p>|"
     "</body>|</html>"},
    {"head written with CR LF line ends",
     u"<html>\r\n<head>\r\n<title>T</title>\r\n<style>\r\na { b: c }\r\nd { e: f }\r\n</style>\r\n"
     u"<link rel=\"stylesheet\" href=\"s.css\">\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>\r\n",
     "<!doctype html>|<html>|<head>|<title>T</title>|<style>|a { b: c }|d { e: f }|</style>|"
     "<link rel=\"stylesheet\" href=\"s.css\">|</head>|<body>|<p>|x|</p>|</body>|</html>"},
    {"indented head with a script",
     u"<html>\n  <head>\n    <meta name=\"k\" content=\"v\">\n    <script>var a = 1;\nvar b = 2;</script>\n"
     u"  </head>\n  <body>\n    <p>y</p>\n  </body>\n</html>",
     "<!doctype html>|<html>|<head>|<meta name=\"k\" content=\"v\">|<script>|var a = 1;|var b = 2;|</script>|"
     "</head>|<body>|<p>|y|</p>|</body>|</html>"},
    {"lists and tables in the body",
     u"<html>\n<head>\n<title>L</title>\n</head>\n<body>\n<h1>見出し</h1>\n<ul>\n<li>一</li>\n<li>二</li>\n</ul>\n"
     u"<table border=\"1\">\n<tr><th>a</th><th>b</th></tr>\n<tr><td>c</td><td class=\"n\">d</td></tr>\n</table>\n"
     u"</body>\n</html>\n",
     "<!doctype html>|<html>|<head>|<title>L</title>|</head>|<body>|<h1>|見出し|</h1>|<ul>|<li>一</li>|<li>二</li>|"
     "</ul>|<table border=\"1\">|<tbody>|<tr>|<th>a</th>|<th>b</th>|</tr>|<tr>|<td>c</td>|<td class=\"n\">d</td>|"
     "</tr>|</tbody>|</table>|</body>|</html>"},
    {"inline runs keep their blanks",
     u"<html>\n<head>\n<title>I</title>\n</head>\n<body>\n<p>a <b>b</b> <i>c</i>\nd</p>\n</body>\n</html>\n",
     "<!doctype html>|<html>|<head>|<title>I</title>|</head>|<body>|<p>|a <b>b</b> <i>c</i> d|</p>|</body>|</html>"},
};

class LayoutTable : public ETreeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, LinesFollowTheBreakKindsAndNodesKeepTheirOwnTags) {
  const LayoutCase& c = GetParam();
  Load(c.html);
  BuildAndWrite();
  EXPECT_EQ(ShownText(), c.expected);
  // Every written element's recorded parts still hold its own tags.
  Walk(&tree.Root(), [&](CETreeNode* node) {
    if (node->type != CETreeNode::kElement) return;
    if (node->m_parent && node->m_parent->elem_type == CETreeNode::kTitle) return;
    SCOPED_TRACE(U8(node->m_tag));
    EXPECT_EQ(U8(node->GetOpenTagSource(*view)), U8(node->m_openAttr.m_text));
    EXPECT_EQ(U8(node->GetCloseTagSource(*view)), U8(node->m_closeAttr.m_text));
  });
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

}  // namespace
