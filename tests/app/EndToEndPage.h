#pragma once
// Puts a page into the running editor's design view as a load does before its full update
// (navigation, then the design-to-source update once the page is complete). The document
// lifecycle's Open is the user's way; this is the tests' way until every page goes through it.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessDriver.h"
#include "app/MainFrame.h"

class CDesignView;
namespace engine {
class Document;
}  // namespace engine

// True when the page became complete and the views are in step.
bool ShowPage(CHeadlessDriver& driver, const std::string& path);

// A running editor showing one page, in a home folder of its own that is removed afterwards.
// A fixture's SetUp calls OpenPage.
class EndToEndPageTest : public ::testing::Test {
 protected:
  void OpenPage(const std::string& name, const std::string& html);
  // Closes the editor, answering "No" if it asks to save the page, puts the settings back to
  // the built-in ones and removes the home.
  void TearDown() override;

  CMainFrame* Frame() const { return driver->Frame(); }
  CDesignView* View() const { return Frame()->GetDesignView(); }
  engine::Document* Page() const { return driver->DesignDocument(); }
  std::u16string Source() const { return driver->SourceText().GetString(); }
  // The design view's own selection over [from, to) of the element's first text node.
  void SelectInDesign(const char16_t* id, LONG from, LONG to);
  std::u16string OuterHtml(const char16_t* id) const;

  std::unique_ptr<CHeadlessDriver> driver;
  std::filesystem::path m_home;
};
