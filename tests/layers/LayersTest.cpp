// The folders link in one order: every #include of the tree and every library a folder's
// CMakeLists.txt links must be allowed by the table of folder dependencies (docs/Layers.txt),
// whose rows name only folders listed above them, so no two libraries can reach each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/layers/LayerCheck.h"
#include "tests/layers/LayerTable.h"
#include "tests/layers/SourceTree.h"

namespace layers {
namespace {

// For checks that depend on the table alone. With no file to be found beside the includer, a
// quoted header with a folder in it is taken from the root. LayerCheck keeps a reference to its
// tree, so this one lives as long as the program.
const SourceTree kNoFiles;

// The real tree, read once (by the test thread, the only one these tests run on).
const SourceTree& TheTree() {
  static const SourceTree tree = ReadSourceTree(QV_SOURCE_DIR);
  // Returned by reference, so a LayerCheck or an iterator made from it stays valid for the whole
  // run.
  return tree;
}

LayerTable TheTable() {
  const auto table = TheTree().find("docs/Layers.txt");
  // A missing docs/Layers.txt becomes an empty text, which parses to no rows and no errors. The
  // tests on the real tree therefore also check how much they found, since an empty table alone
  // would not show up as an error.
  return LayerTable::Parse(table == TheTree().end() ? std::string() : table->second);
}

// One fault to a line, for the message of a failed expectation.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Five rows, each naming just the ones above it. Platform has no layers here, so every path below
// platform/ is held by that single row and the rows above the platform may use all of it.
const char kSmallTable[] =
    "# a comment\n"
    "platform:\n"
    "text: platform\n"
    "foundation: platform text\n"
    "design: platform text foundation\n"
    "app: platform text foundation design\n";

// Each case is a file with one include, judged by the rows that hold the two paths. For
// design/DesignView.cpp and app/MainFrame.h these are design and app; design's row does not name
// app, so the include is refused. Two paths in the same row, such as platform/mfc and
// platform/engine/dom here, are allowed without being named.
TEST(Layers, TheCheckRefusesAnIncludeUpwardsOrAcrossAndAllowsWhatTheRowNames) {
  const LayerTable table = LayerTable::Parse(kSmallTable);
  // A faulty table would make the answers below meaningless, so the test stops here.
  ASSERT_TRUE(table.Errors().empty()) << Joined(table.Errors());
  const LayerCheck check(table, kNoFiles);
  struct Case {
    const char* path;
    const char* include;
    bool allowed;
  } cases[] = {
      {"design/DesignView.cpp", "foundation/Settings.h", true},
      {"design/DesignView.cpp", "platform/engine/dom/Document.h", true},
      {"design/DesignView.cpp", "design/DRange.h", true},
      {"design/DesignView.cpp", "app/MainFrame.h", false},  // the frame is above the views
      {"foundation/HtmlFile.cpp", "app/MainFrame.h", false},
      {"foundation/HtmlFile.cpp", "design/DesignView.h", false},
      {"app/MainFrame.cpp", "foundation/Settings.h", true},
      {"app/MainFrame.cpp", "design/DesignView.h", true},
      {"text/HtmlStr.cpp", "design/DRange.h", false},
      {"platform/win/Window.cpp", "text/HtmlStr.h", false},  // the platform includes no editor folder
      {"platform/mfc/Wnd.cpp", "platform/engine/dom/Document.h", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> wrong =
        check.CheckFile(c.path, std::string("// x\n#include <vector>\n#include \"") + c.include + "\"\n");
    EXPECT_EQ(wrong.empty(), c.allowed) << c.path << " -> " << c.include << "\n" << Joined(wrong);
    // The fault must name the line of the include, as in "design/DesignView.cpp:3 includes". The
    // space after the number keeps 3 from matching 30. An empty list has already failed above and
    // has no first element to read.
    if (!c.allowed && !wrong.empty()) EXPECT_NE(wrong[0].find(std::string(c.path) + ":3 "), std::string::npos);
  }
  // The text is empty, so the fault can come from the missing row alone.
  EXPECT_FALSE(check.CheckFile("widgets/MyRect.cpp", "").empty()) << "a folder without a row";
}

// Parse looks each name up among the rows read so far, so a name whose row comes later is an error
// even though the row exists. This order rules out cycles: two rows cannot each stand above the
// other.
TEST(Layers, ATableRowMayNameOnlyFoldersAboveIt) {
  EXPECT_FALSE(LayerTable::Parse("text: platform\nplatform:\n").Errors().empty()) << "platform named before its row";
  // Here text names design, whose row follows it, and design names text in turn. The first of the
  // two is the error.
  EXPECT_FALSE(LayerTable::Parse("platform:\ntext: platform design\ndesign: platform text\n").Errors().empty());
  EXPECT_FALSE(LayerTable::Parse("platform:\nplatform:\n").Errors().empty()) << "two rows";
  EXPECT_FALSE(LayerTable::Parse("platform\n").Errors().empty()) << "no colon";
  EXPECT_TRUE(LayerTable::Parse(kSmallTable).Errors().empty());
}

// Parse's second pass compares the outer rows of the naming and the named folder. In "text:
// platform/base" the named row lies inside platform and text lies inside nothing, so they are not
// beside each other, although platform/base does stand above text.
TEST(Layers, ATableRowNamesOnlyTheRowsBesideIt) {
  struct Case {
    const char* table;
    // Whether the table must parse without errors. In each unsound table the named rows do stand
    // above, so the errors come from the rule about rows beside each other.
    bool sound;
  } cases[] = {
      {"platform:\nplatform/base:\nplatform/win: platform/base\ntext: platform\n", true},
      // An editor folder names the platform as a whole, never one of its layers.
      {"platform:\nplatform/base:\ntext: platform/base\n", false},
      // A platform folder cannot let itself use an editor folder, nor a layer of another folder.
      {"platform:\ntext: platform\nplatform/base: text\n", false},
      {"platform:\nplatform/engine:\nplatform/engine/dom:\nplatform/mfc: platform/engine/dom\n", false},
      {"platform:\nplatform/engine:\nplatform/engine/dom:\nplatform/engine/style: platform/engine/dom\n", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayerTable::Parse(c.table).Errors().empty(), c.sound)
        << c.table << Joined(LayerTable::Parse(c.table).Errors());
}

// The texts are scanned for qv_ names, each name is turned into a folder, and the folder is judged
// like an include.
TEST(Layers, TheLibraryCheckRefusesALinkTheRowDoesNotAllow) {
  const LayerTable table = LayerTable::Parse(kSmallTable);
  const LayerCheck check(table, kNoFiles);
  // qv_platform_mfc has no row of its own here. It becomes platform/mfc by its prefix, which the
  // platform row holds and design may use.
  EXPECT_TRUE(check.CheckLibraries("design", "qv_library(qv_design LIBS qv_foundation qv_platform_mfc)").empty());
  // The word after EXCLUDE has no qv_ prefix, so it is not taken for a library.
  EXPECT_TRUE(check.CheckLibraries("app", "qv_library(qv_app EXCLUDE foundation LIBS qv_design qv_text)").empty());
  // qv_text is allowed, so qv_app alone brings the fault.
  EXPECT_FALSE(check.CheckLibraries("design", "qv_library(qv_design LIBS qv_app qv_text)").empty());
  EXPECT_FALSE(check.CheckLibraries("foundation", "qv_library(qv_foundation LIBS qv_design)").empty());
}

// Checks the steps of Resolve against a tree of three files. A quoted header is tried beside the
// includer, then from the root; one that starts with a dot stays relative to the includer even if
// nothing is there. From design/DesignView.cpp, "../../outside.h" goes up twice from a folder one
// level deep, so it leaves the root and comes out empty.
TEST(Layers, AnIncludeLandsWhereTheCompilerFindsIt) {
  const LayerTable table = LayerTable::Parse(kSmallTable);
  // The paths alone matter here, so the texts are empty. No file of app is in the tree:
  // <app/MainFrame.h> counts as part of it because app has a row.
  const SourceTree tree = {{"design/DesignView.h", ""}, {"design/view/Caret.h", ""}, {"design/view/Caret.cpp", ""}};
  const LayerCheck check(table, tree);
  struct Case {
    const char* includer;
    const char* line;
    const char* landing;  // "" for a header outside the tree
  } cases[] = {
      {"design/DesignView.cpp", "#include \"app/MainFrame.h\"", "app/MainFrame.h"},
      {"design/DesignView.cpp", "#include \"DesignView.h\"", "design/DesignView.h"},
      {"design/DesignView.cpp", "#include \"view/Caret.h\"", "design/view/Caret.h"},         // beside the file first
      {"design/view/Caret.cpp", "#include \"design/DesignView.h\"", "design/DesignView.h"},  // then from the root
      {"design/view/Caret.cpp", "#include \"../DesignView.h\"", "design/DesignView.h"},
      {"design/view/Caret.cpp", "#include \"../../app/MainFrame.h\"", "app/MainFrame.h"},
      {"design/DesignView.cpp", "#include \"./../app/./MainFrame.h\"", "app/MainFrame.h"},
      {"design/DesignView.cpp", "#include \"../../outside.h\"", ""},
      {"design/DesignView.cpp", "#include <app/MainFrame.h>", "app/MainFrame.h"},
      {"design/DesignView.cpp", "  #  include   <design/view/Caret.h>", "design/view/Caret.h"},
      {"design/DesignView.cpp", "#include <vector>", ""},
      {"design/DesignView.cpp", "#include <X11/Xlib.h>", ""},
      {"design/DesignView.cpp", "#include <view/Caret.h>", ""},  // angle brackets never look beside the file
  };
  for (const Case& c : cases) {
    const std::vector<Include> includes = IncludesOf(std::string("// x\n") + c.line + "\n");
    // The lines below read the first include, so a line that was not recognised must stop the
    // test.
    ASSERT_EQ(includes.size(), 1u) << c.line;
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(check.Resolve(c.includer, includes[0]), c.landing) << c.includer << ": " << c.line;
  }
  // Neither line is an include: the first begins with a slash and not with '#', and the second is
  // a directive of another name.
  EXPECT_TRUE(IncludesOf("// #include \"app/MainFrame.h\"\n#define X <app/MainFrame.h>\n").empty());
}

// A small tree with the editor's folders above the platform's, the platform's in their own
// order and the engine's layers inside its folder; it breaks none of its table's rows.
const char kMadeUpTable[] =
    "platform:\n"
    "text: platform\n"
    "foundation: platform text\n"
    "app: platform text foundation\n"
    "platform/base:\n"
    "platform/gdi: platform/base\n"
    "platform/win: platform/base platform/gdi\n"
    "platform/engine: platform/base platform/gdi platform/win\n"
    "platform/engine/dom:\n"
    "platform/engine/style: platform/engine/dom\n";

// Each call builds a new tree, so a case can change its copy without touching the next one's.
// Cascade.cpp shows how nested rows are judged: it and Window.h share the platform row, the next
// pair is platform/engine and platform/win, and the engine's row names the latter.
SourceTree MadeUpTree() {
  return {
      {"CMakeLists.txt",
       "set(QV_FOLDERS\n  platform/base platform/gdi platform/win platform/engine\n  text foundation app)\n"},
      {"platform/base/Types.h", "#pragma once\n#include <cstdint>\n"},
      {"platform/gdi/Dc.h", "#pragma once\n#include \"platform/base/Types.h\"\n"},
      {"platform/gdi/CMakeLists.txt", "qv_library(qv_platform_gdi LIBS qv_platform_base)\n"},
      {"platform/win/Window.h", "#pragma once\n#include \"platform/gdi/Dc.h\"\n"},
      {"platform/win/CMakeLists.txt", "qv_library(qv_platform_win LIBS qv_platform_base qv_platform_gdi)\n"},
      {"platform/engine/CMakeLists.txt", "qv_library(qv_platform_engine LIBS qv_platform_win)\n"},
      {"platform/engine/dom/Node.h", "#pragma once\n#include \"platform/base/Types.h\"\n"},
      {"platform/engine/style/Cascade.cpp",
       "#include \"platform/engine/dom/Node.h\"\n#include \"platform/win/Window.h\"\n#include <vector>\n"},
      {"text/HtmlStr.h", "#pragma once\n#include \"platform/base/Types.h\"\n"},
      {"foundation/Settings.h", "#pragma once\n#include <string>\n#include \"text/HtmlStr.h\"\n"},
      {"foundation/CMakeLists.txt", "qv_library(qv_foundation LIBS qv_text qv_platform_engine)\n"},
      {"app/MainFrame.h", "#pragma once\n#include \"foundation/Settings.h\"\n"},
  };
}

// Each case changes a few files of the sound tree and runs the complete check. The tree without
// changes must pass, which shows that a fault in another case comes from that case's own files.
TEST(Layers, AMadeUpTreeIsRefusedForEachWayOfReachingUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // added to the tree, or replacing its files
    const char* fault;                                       // in the first fault; nullptr for a sound tree
  } cases[] = {
      {"the tree as it is", {}, nullptr},
      {"downward includes of every form",
       {{"foundation/Settings.cpp",
         "#include \"Settings.h\"\n#include <text/HtmlStr.h>\n#include \"../text/HtmlStr.h\"\n#include <map>\n"}},
       nullptr},
      {"a table the sources include, including downwards",
       {{"foundation/Settings.cpp", "#include \"foundation/Keys.inc\"\n"},
        {"foundation/Keys.inc", "#include \"text/HtmlStr.h\"\n"}},
       nullptr},
      {"angle brackets",
       {{"foundation/Settings.cpp", "#include <vector>\n#include <app/MainFrame.h>\n"}},
       "foundation/Settings.cpp:2 includes app/MainFrame.h, but foundation may not use app"},
      {"a relative path",
       {{"foundation/Settings.cpp", "#include \"../app/MainFrame.h\"\n"}},
       "foundation/Settings.cpp:1 includes ../app/MainFrame.h, but foundation may not use app"},
      {"a relative path from a sub-folder",
       {{"text/css/Rule.h", "#include \"../../foundation/Settings.h\"\n"}},
       "text/css/Rule.h:1 includes ../../foundation/Settings.h, but text may not use foundation"},
      {"an .inc file",
       {{"foundation/Keys.inc", "\n#include \"app/MainFrame.h\"\n"}},
       "foundation/Keys.inc:2 includes app/MainFrame.h, but foundation may not use app"},
      {"a file of any name that a source includes",
       {{"foundation/Settings.cpp", "#include \"Keys.table\"\n"},
        {"foundation/Keys.table", "#include \"app/MainFrame.h\"\n"}},
       "foundation/Keys.table:1 includes app/MainFrame.h, but foundation may not use app"},
      {"a platform folder including a higher one",
       {{"platform/gdi/Dc.cpp", "#include \"platform/win/Window.h\"\n"}},
       "platform/gdi/Dc.cpp:1 includes platform/win/Window.h, but platform/gdi may not use platform/win"},
      {"a platform folder including a higher one by a relative path",
       {{"platform/gdi/Dc.cpp", "#include \"../win/Window.h\"\n"}},
       "platform/gdi may not use platform/win"},
      {"a platform folder including the engine's DOM",
       {{"platform/win/Window.cpp", "#include <platform/engine/dom/Node.h>\n"}},
       "platform/win may not use platform/engine"},
      {"the platform including an editor folder",
       {{"platform/win/Window.cpp", "#include \"text/HtmlStr.h\"\n"}},
       "platform/win/Window.cpp:1 includes text/HtmlStr.h, but platform may not use text"},
      {"an engine layer including a higher one",
       {{"platform/engine/dom/Node.cpp", "#include \"platform/engine/style/Cascade.h\"\n"}},
       "platform/engine/dom may not use platform/engine/style"},
      {"a platform folder without a row",
       {{"platform/display/Display.cpp", "#include \"platform/win/Window.h\"\n"}},
       "platform/display/Display.cpp: its folder has no row of its own among the layers of platform"},
      {"an editor folder without a row", {{"widgets/MyRect.h", ""}}, "widgets/MyRect.h: its folder has no row"},
      {"a platform CMakeLists linking a higher platform library",
       {{"platform/gdi/CMakeLists.txt", "qv_library(qv_platform_gdi LIBS qv_platform_base qv_platform_win)\n"}},
       "platform/gdi/CMakeLists.txt links qv_platform_win, but platform/gdi may not use platform/win"},
      {"an editor CMakeLists linking a higher library",
       {{"text/CMakeLists.txt", "qv_library(qv_text LIBS qv_foundation)\n"}},
       "text/CMakeLists.txt links qv_foundation, but text may not use foundation"},
      {"the build adding a platform folder before one it uses",
       {{"CMakeLists.txt",
         "set(QV_FOLDERS platform/base platform/win platform/gdi platform/engine text foundation app)\n"}},
       "QV_FOLDERS lists platform/win before platform/gdi, which it may use"},
      {"the build adding a folder that has no row",
       {{"CMakeLists.txt",
         "set(QV_FOLDERS platform/base platform/gdi platform/win platform/engine text widgets app)\n"}},
       "QV_FOLDERS lists widgets, which has no row"},
  };
  const LayerTable table = LayerTable::Parse(kMadeUpTable);
  // CheckTree lists the table's errors first, so an error here would stand in front of the fault
  // each case looks for.
  ASSERT_TRUE(table.Errors().empty()) << Joined(table.Errors());
  for (const Case& c : cases) {
    SourceTree tree = MadeUpTree();
    // Assigning through the path adds a new file or replaces the text of an existing one.
    for (const auto& [path, text] : c.files) tree[path] = text;
    // The checker is a temporary, but the faults are strings of their own and outlast it.
    const std::vector<std::string> wrong = LayerCheck(table, tree).CheckTree();
    if (!c.fault) {
      EXPECT_TRUE(wrong.empty()) << c.what << ":\n" << Joined(wrong);
    } else {
      // A case that should have failed but passed is recorded and skipped, so the first fault is
      // not read from an empty list and the remaining cases still run.
      if (wrong.empty()) {
        ADD_FAILURE() << c.what << " passes the check";
        continue;
      }
      // It is enough that the first fault contains the expected text, so a case may give just the
      // part after "but". All faults are printed if it does not match.
      EXPECT_NE(wrong[0].find(c.fault), std::string::npos) << c.what << ":\n" << Joined(wrong);
    }
  }
}

// The real table must keep its own rules. Since a row may name just the rows above it, the row in
// first place can name none, so platform at the top means that the platform depends on no other
// row.
TEST(Layers, TheTreesTableListsEveryFolderBelowTheOnesThatUseIt) {
  const LayerTable table = TheTable();
  EXPECT_TRUE(table.Errors().empty()) << Joined(table.Errors());
  // An empty table has no errors either, so the number of rows shows that the file was found and
  // read.
  EXPECT_GT(table.Rows().size(), 10u);
  EXPECT_EQ(table.Rows().front().folder, "platform");
}

// Runs the include check over the real tree. Sources also returns files of unusual names that a
// source includes, so their includes are judged as well.
TEST(Layers, EveryIncludeOfTheTreeFollowsTheTable) {
  const LayerTable table = TheTable();
  const LayerCheck check(table, TheTree());
  const std::vector<std::string> sources = check.Sources();
  // With a wrong source folder there would be no files and so no faults, and the test would pass
  // without checking anything. The minimum makes that a failure and names the folder.
  ASSERT_GT(sources.size(), 500u) << "the tree was not found at " << QV_SOURCE_DIR;
  std::vector<std::string> wrong;
  for (const std::string& path : sources)
    for (const std::string& fault : check.CheckFile(path, TheTree().at(path))) wrong.push_back(fault);
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// Goes through the rows and reads the CMakeLists.txt of each one's folder, so a library in a
// folder without a row is not seen here. The next test looks for such folders in the platform.
TEST(Layers, EveryFoldersLibraryLinksOnlyWhatTheTableAllows) {
  const LayerTable table = TheTable();
  const LayerCheck check(table, TheTree());
  int checked = 0;
  int platform = 0;
  std::vector<std::string> wrong;
  for (const Row& row : table.Rows()) {
    const auto lists = TheTree().find(row.folder + "/CMakeLists.txt");
    // A row need not have a CMakeLists.txt of its own. Such rows are left out of the counts below
    // as well.
    if (lists == TheTree().end()) continue;
    ++checked;
    // Adds one for a folder that is platform or lies inside it.
    platform += IsInside(row.folder, "platform");
    for (const std::string& fault : check.CheckLibraries(row.folder, lists->second)) wrong.push_back(fault);
  }
  EXPECT_GT(checked, 10);
  // A separate minimum for the platform, because the total above could be reached by other folders
  // alone.
  EXPECT_GE(platform, 12) << "the platform's libraries are not checked against each other";
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// Works from the files to the table: every platform folder with a CMakeLists.txt must have a row.
// Then the folder list of the root CMakeLists.txt is compared with the order the table requires.
TEST(Layers, EveryPlatformFolderHasARowAndTheBuildAddsTheFoldersLowestFirst) {
  const LayerTable table = TheTable();
  std::vector<std::string> wrong;
  // Two slashes mean a folder directly below platform: platform/win/CMakeLists.txt is looked at,
  // platform/engine/dom/CMakeLists.txt has three and is passed over.
  for (const auto& [path, text] : TheTree()) {
    // platform/<folder>/CMakeLists.txt: a library of the platform's own
    if (path.rfind("platform/", 0) != 0 || std::count(path.begin(), path.end(), '/') != 2 ||
        !path.ends_with("/CMakeLists.txt"))
      continue;
    const std::string folder = path.substr(0, path.rfind('/'));
    // Find wants the folder's exact name, so the platform row that holds all of these folders does
    // not count as a row for them.
    if (!table.Find(folder)) wrong.push_back(folder + " has no row");
  }
  const auto lists = TheTree().find("CMakeLists.txt");
  // The iterator is read on the next line, so a missing root CMakeLists.txt must stop the test
  // here.
  ASSERT_NE(lists, TheTree().end());
  for (const std::string& fault : LayerCheck(table, TheTree()).CheckBuildOrder(lists->second)) wrong.push_back(fault);
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// Four engine layers without a row for platform/engine, so they lie directly inside platform. Each
// names the ones above it, which puts dom lowest and host highest.
const char kEngineTable[] =
    "platform:\n"
    "platform/engine/dom:\n"
    "platform/engine/style: platform/engine/dom\n"
    "platform/engine/layout: platform/engine/dom platform/engine/style\n"
    "platform/engine/host: platform/engine/dom platform/engine/style platform/engine/layout\n";

// The same check one level down. Both paths share the platform row, so the decision falls on the
// next pair: style against layout is refused because style's row does not name layout. For
// platform/com/ComPtr.h there is no second row to compare, so the include is allowed.
TEST(Layers, AnEngineFileIncludesNoEngineFolderAboveItsOwn) {
  const LayerTable table = LayerTable::Parse(kEngineTable);
  ASSERT_TRUE(table.Errors().empty()) << Joined(table.Errors());
  const LayerCheck check(table, kNoFiles);
  struct Case {
    const char* path;
    const char* include;
    bool allowed;
  } cases[] = {
      {"platform/engine/dom/Node.cpp", "platform/engine/dom/Document.h", true},
      {"platform/engine/dom/Node.cpp", "platform/engine/style/Cascade.h", false},  // the DOM is the lowest
      {"platform/engine/dom/Node.cpp", "platform/engine/host/PageHost.h", false},
      {"platform/engine/dom/Node.cpp", "platform/com/ComPtr.h", true},  // the platform outside the engine
      {"platform/engine/style/Cascade.cpp", "platform/engine/dom/Element.h", true},
      {"platform/engine/style/Cascade.cpp", "platform/engine/layout/LayoutView.h", false},
      {"platform/engine/layout/LayoutView.cpp", "platform/engine/style/BoxStyle.h", true},
      {"platform/engine/layout/LayoutView.cpp", "platform/engine/host/PageHost.h", false},
      {"platform/engine/host/PageHost.cpp", "platform/engine/layout/LayoutView.h", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> wrong =
        check.CheckFile(c.path, std::string("// x\n#include <vector>\n#include \"") + c.include + "\"\n");
    EXPECT_EQ(wrong.empty(), c.allowed) << c.path << " -> " << c.include << "\n" << Joined(wrong);
    if (!c.allowed && !wrong.empty()) EXPECT_NE(wrong[0].find(std::string(c.path) + ":3 "), std::string::npos);
  }
  // Platform has rows inside it, so its own row is not enough for a file in a sub-folder that
  // belongs to none of them.
  EXPECT_FALSE(check.CheckFile("platform/engine/paint/Painter.cpp", "").empty()) << "an engine folder without a row";
  // platform/engine has no row here either, but it lies above the four layers, and a file standing
  // above layers is accepted.
  EXPECT_TRUE(check.CheckFile("platform/engine/CMakeLists.txt", "").empty());
}

// Repeats the include check for the engine's files, with minimums of its own. Without layer rows,
// includes between the engine's folders would all fall in one row and pass, so the rows are
// counted first.
TEST(Layers, EveryIncludeOfTheEngineFollowsItsLayers) {
  const LayerTable table = TheTable();
  const LayerCheck check(table, TheTree());
  int rows = 0;
  for (const Row& row : table.Rows())
    rows += IsInside(row.folder, "platform/engine") && row.folder != "platform/engine";
  EXPECT_GE(rows, 6) << "the engine's layers are missing from docs/Layers.txt";
  std::vector<std::string> wrong;
  int checked = 0;
  for (const std::string& path : check.Sources()) {
    // Sources covers the whole tree, so files outside the engine are passed over before counting.
    if (!IsInside(path, "platform/engine")) continue;
    ++checked;
    for (const std::string& fault : check.CheckFile(path, TheTree().at(path))) wrong.push_back(fault);
  }
  // Shows that the filter above let the engine's files through; with none, the list of faults
  // would be empty as well.
  EXPECT_GT(checked, 150) << "the engine's sources were not found";
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

}  // namespace
}  // namespace layers
