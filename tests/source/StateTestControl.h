#pragma once
// A rich-text control in a headless parent window, and a temporary folder that stands for
// the backup folder, for the tests of the snapshot store and the caret history.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mfc/RichEditCtrl.h"

class StateTestControl : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the whole text.
  void SetText(const std::u16string& text);
  std::u16string Text() const;
  // Colours [from, to) with the text colour.
  void Colour(LONG from, LONG to, COLORREF colour);
  COLORREF ColourAt(LONG at);
  LONG Caret() const;

  // The temporary backup folder (removed after the test).
  std::filesystem::path home;
  CWnd host;
  CRichEditCtrl control;

 private:
  HWND m_parent = nullptr;
};
