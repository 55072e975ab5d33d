#pragma once
// Puts a page into the running editor's design view as a load does before its full update
// (navigation, then the design-to-source update once the page is complete). The document
// lifecycle's Open is the user's way; this is the tests' way until every page goes through it.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessDriver.h"

// True when the page became complete and the views are in step.
bool ShowPage(CHeadlessDriver& driver, const std::string& path);

// A running editor showing one page, in a home folder of its own that is removed afterwards.
// A fixture's SetUp calls OpenPage.
class EndToEndPageTest : public ::testing::Test {
 protected:
  void OpenPage(const std::string& name, const std::string& html);
  void TearDown() override;

  std::unique_ptr<CHeadlessDriver> driver;
  std::filesystem::path m_home;
};
