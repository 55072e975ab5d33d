#pragma once
// EndToEndSharedPageTest: an EndToEndPageTest whose suite starts one editor for all its cases,
// in a home of the suite's own. Each case finds it on a new document, as a start leaves it, and
// shows its page from a folder of the case's own (m_home, removed afterwards): OpenPage as the
// base does, StartOnPage by File > Open of the page WritePage wrote. The case's end moves the
// mouse off the windows, closes the tool-bar panels, lets the page go unsaved by File > New, and
// puts back the hooks, the settings in memory, the tool windows (CSS, analysis, find, image
// map, colour), the frame's place and the pane that had the focus after the start.
// A case that failed, or ended the editor, leaves the next case a new one.
//
// Threads: the test's thread only, which is the editor's UI thread; the suite's editor and home
// below are touched by nothing else.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/app/EndToEndPage.h"

class EndToEndSharedPageTest : public EndToEndPageTest {
 public:
  static void TearDownTestSuite();

 protected:
  // As EndToEndPageTest::OpenPage, in the suite's editor (started when there is none).
  void OpenPage(const std::string& name, const std::string& html, const std::string& file = "page.html");
  // As EndToEndPageTest::StartEmpty: the suite's editor on a new document, the case's home made.
  void StartEmpty(const std::string& name);
  // Opens the page WritePage wrote in the suite's editor as File > Open does, and waits until
  // both views show it. After Stop, the suite's next editor starts in the same home, as the
  // editor StartOnPage starts again finds the home of the one before.
  void StartOnPage();
  void TearDown() override;

 private:
  // Makes driver the suite's editor: the one the case before left, or one started in the
  // suite's home from the built-in settings; false when it did not come up.
  bool TakeEditor();

  inline static std::unique_ptr<CHeadlessDriver> s_editor;
  inline static std::filesystem::path s_home;
  // Whether the design pane had the focus once the editor had started.
  inline static bool s_designActive = false;
  // Where the frame stood once the editor had started; a case may move it.
  inline static CRect s_frameRect;
};
