#pragma once
// Puts a page into the running editor's design view as a load does before its full update
// (navigation, then the design-to-source update once the page is complete). The document
// lifecycle's Open is the user's way; this is the tests' way until every page goes through it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"

class CDesignView;
class CTB_Base;
struct IHTMLElement;
namespace engine {
class Document;
class Node;
}  // namespace engine

// True when the page became complete and the views are in step.
bool ShowPage(CHeadlessDriver& driver, const std::string& path);

// A folder of the case's own, temp/<prefix>-<process>-<case>, made afresh with the editor's home
// in it. When it goes it takes everything in it (read-only parts too) and puts back what a case
// may leave behind for the next one: the hooks on the file dialogs, whose answers would reach
// it, and the settings in memory (the next editor starts from the built-in ones, as a new
// process would).
class EndToEndScratch {
 public:
  explicit EndToEndScratch(const std::string& prefix);
  ~EndToEndScratch();
  EndToEndScratch(const EndToEndScratch&) = delete;
  EndToEndScratch& operator=(const EndToEndScratch&) = delete;

  const std::filesystem::path& Root() const { return m_path; }
  std::string Home() const { return (m_path / "home").string(); }
  // Starts the editor on this home as the program starts: the built-in settings in memory
  // first, and the program's resources, which an earlier case may have taken away.
  bool Start(CHeadlessDriver& driver, const std::vector<std::u16string>& args, bool reset = true) const;

 protected:
  // A folder made by someone else (a parent process), left to them when `owner` is false.
  EndToEndScratch(const std::filesystem::path& path, bool owner);
  std::filesystem::path m_path;
  bool m_owner = true;
};

// A running editor showing one page, in a home folder of its own that is removed afterwards.
// A fixture's SetUp calls OpenPage, or WritePage (then writes what the page links beside it)
// and StartOnPage, or StartEmpty.
class EndToEndPageTest : public ::testing::Test {
 protected:
  // Makes the home, writes the page into it, starts the editor with nothing open and shows the
  // page in both views.
  void OpenPage(const std::string& name, const std::string& html, const std::string& file = "page.html");
  // Makes the home and starts the editor with nothing open, from the built-in settings.
  void StartEmpty(const std::string& name);
  // Makes the home (`name` tells the tests' homes apart) and writes the page into it.
  void WritePage(const std::string& name, const std::string& html);
  // Starts the editor as the program starts with the page on its command line, from the
  // built-in settings, and waits until it shows in both views.
  void StartOnPage();
  // Closes the editor, answering "No" if it asks to save the page, and puts the settings back
  // to the built-in ones; StartOnPage starts it again on what the home holds then.
  void Stop();
  // Stops the editor, puts back the hooks a case may give the menus and the common dialogs,
  // and removes the home.
  void TearDown() override;

  CMainFrame* Frame() const { return driver->Frame(); }
  CDesignView* View() const { return Frame()->GetDesignView(); }
  engine::Document* Page() const { return driver->DesignDocument(); }
  std::u16string Source() const { return driver->SourceText().GetString(); }
  // The window the design page draws into, which takes the page's mouse and keys.
  HWND PageWindow() const;
  // Ctrl and a letter, pressed in the window that has the focus.
  void CtrlKey(UINT vk);
  // The design view's own selection over [from, to) of the element's first text node.
  void SelectInDesign(const char16_t* id, LONG from, LONG to);
  // The design view's own selection from (node, offset) to (node, offset).
  void SelectInDesign(engine::Node* from, LONG fromOffset, engine::Node* to, LONG toOffset);
  // The design caret put into the text node at the offset, as a click there puts it: the
  // design pane active, no element left chosen (a click away from a panel chose BODY), the
  // keyboard given to the page.
  void CaretIntoText(engine::Node* text, LONG offset);
  std::u16string OuterHtml(const char16_t* id) const;
  // The design page's element with the id; null when there is none.
  IHTMLElement* El(const char16_t* id) const;
  // The element's inline style value of the property ("" when it has none).
  std::string Inline(const char16_t* id, const char16_t* property) const;
  // The source text of the start tag of the element with the id ("" when there is none).
  std::string SourceStartTag(const std::string& id) const;
  // Whether a start tag's text declares the property's value, as the user spelt the style
  // ("left:10px") or as a declaration is written anew ("left: 10px").
  static bool Declares(const std::string& tag, const std::string& property, const std::string& value) {
    return tag.find(property + ":" + value) != std::string::npos || tag.find(property + ": " + value) != std::string::npos;
  }
  // Opens the command's tool-bar panel where its button would be, as the registry does for a
  // mouse resting on the button.
  CTB_Base* ShowPanelFor(int commandId);
  // A picture of the window into the folder QV_PICTURE_DIR names, for a person to look at.
  void Picture(HWND window, const std::string& name);
  // Lets the editor's clock and its threads (colouring, completion) run in steps until `done`
  // holds; false when a minute of real time passed first, which fails the caller's check.
  bool RunUntil(const std::function<bool()>& done);

  std::unique_ptr<CHeadlessDriver> driver;
  std::filesystem::path m_home;
  std::filesystem::path m_page;
};
