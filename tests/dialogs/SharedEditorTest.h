#pragma once
// SharedEditorTest: the fixture of suites whose cases need a fresh page, not a fresh editor.
// The suite starts one editor (from the built-in settings, in a home of the suite's own); each
// case writes its page into a folder of its own and opens it there as the user's File > Open
// does (the page before it let go unsaved, the undo history and the modified flag starting
// afresh), and its TearDown puts back what a case may have changed around the editor: the
// hooks that answer message boxes, file, menu and colour dialogs, the record of message boxes,
// the tool-bar panels and the pending step of a modal loop. The suite's end closes the editor,
// puts the built-in settings back and removes the home. A case that ended the editor, or a
// start that failed, makes the next case start another.
//
// Threads: the test's thread only, which is the editor's UI thread; the suite's editor and
// home below are touched by nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/HeadlessDriver.h"

class CMainFrame;
namespace engine {
class Element;
class Node;
}  // namespace engine

// The source text as one line: the line breaks the full update places as it likes left out.
std::string SourceOnOneLine(std::u16string text);

class SharedEditorTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // The first element with the tag below the node, in document order; null when none.
  static engine::Element* FirstOfTag(engine::Node* node, std::u16string_view tag);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the page into this case's folder under `name` (folders made) and opens it.
  void OpenPage(const std::string& html, const std::filesystem::path& name = "page.html");
  // Opens a page file as File > Open does and waits until both views show it.
  void OpenFile(const std::filesystem::path& page);
  // Begins a new document as File > New does and waits until both views show it.
  void OpenNewDocument();
  // This case's folder for its pages and what they link; empty before the first case began.
  std::filesystem::path Pages() const;

  // Lets the scheduled refresh rebuild the design view, then waits until the views are in step.
  void Refresh(DWORD ms = 1500);
  // Whether the frame would let the command run now, as its menu item shows it.
  bool Enabled(UINT id) const;
  CMainFrame* Frame() const { return driver->Frame(); }
  std::u16string Source() const { return driver->SourceText().GetString(); }

  // The suite's editor, for the case that runs.
  CHeadlessDriver* driver = nullptr;

 private:
  // Starts the suite's editor on a new document; false when it did not come up.
  static bool StartEditor();
  static void CloseEditor();
  // Runs File > Open or File > New, the question to save answered No, and waits until both
  // views show the page; the last question asked.
  std::u16string RunFileCommand(UINT id);

  inline static std::unique_ptr<CHeadlessDriver> s_editor;
  inline static std::filesystem::path s_home;
  // Whether the design pane had the focus once the editor had started, as each page finds it.
  inline static bool s_designActive = false;
};
