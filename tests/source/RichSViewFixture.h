#pragma once
// A source edit control inside a plain parent window, with the message loop's routing
// (PreTranslateMessage before dispatch) so that keys reach the control as in the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/RichSView.h"

class RichSViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Text and selection of the control.
  std::u16string Text() const;
  void SetText(const std::u16string& text);
  CHARRANGE Sel() const;
  void Select(LONG a, LONG b) { view.SetSel(a, b); }
  // Dispatches what the queue holds through PreTranslateMessage; answers the codes of the
  // WM_APP_NOTIFY messages posted to the parent.
  std::vector<WPARAM> Pump();
  // Presses and releases a key, with Ctrl held when asked, and pumps.
  std::vector<WPARAM> Key(UINT key, bool control = false);
  // Types the characters as key presses.
  void Type(const std::u16string& text);
  // Puts a text under one format on the clipboard (CF_UNICODETEXT or CF_TEXT bytes).
  static void SetClipboard(UINT format, const std::string& bytes);
  static void ClearClipboard();
  CHARFORMAT2 FormatAt(LONG a, LONG b);

  CWnd parent;
  CRichSView view;
};
