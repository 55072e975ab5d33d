// String lists read from and written to combo boxes.
#include <gtest/gtest.h>

#include "platform/mfc/ControlWnds.h"
#include "platform/win/Window.h"
#include "text/StrArray.h"

namespace {

// Each test calls Make with the style it needs, since whether the box sorts depends on its
// creation style; the parent is never shown.
class ComboFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxRegisterStandardControls();
    m_parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
  }
  void TearDown() override {
    // The child goes first: destroying the parent would destroy the combo window too and leave
    // m_combo holding a dead handle.
    m_combo.DestroyWindow();
    DestroyWindow(m_parent);
  }
  void Make(DWORD style) {
    HWND hwnd = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | style, 0, 0, 120, 120, m_parent, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    m_combo.Attach(hwnd);
  }
  HWND m_parent = nullptr;
  CComboBox m_combo;
};

TEST_F(ComboFixture, FillAddsInOrderAndTheSortedBoxOrdersThem) {
  Make(CBS_DROPDOWN | CBS_SORT);
  m_combo.AddString(u"kept");
  CStrArray names(u"zeta", u"Alpha", u"mid");
  names.FillComboBox(&m_combo);  // not emptied first
  CStrArray read;
  read.AddComboBoxItems(&m_combo);
  EXPECT_EQ(read.Join(u","), CString(u"Alpha,kept,mid,zeta"));

  names.ResetComboBox(&m_combo);
  // AddComboBoxItems appends, so without this the four texts of the first read would precede the
  // new ones.
  read.RemoveAll();
  read.AddComboBoxItems(&m_combo);
  EXPECT_EQ(read.Join(u","), CString(u"Alpha,mid,zeta"));
  CStrArray().ResetComboBox(&m_combo);  // an empty list empties the box
  EXPECT_EQ(m_combo.GetCount(), 0);
}

TEST_F(ComboFixture, ItemsAreAppendedAfterTheEntriesAndEmptyTextsKept) {
  Make(CBS_DROPDOWNLIST);
  CStrArray source(u"b", u"", u"a");
  source.FillComboBox(&m_combo);  // unsorted: as given
  CStrArray read(u"first");
  read.AddComboBoxItems(&m_combo);
  ASSERT_EQ(read.GetSize(), 4);
  // The doubled bar is the empty text between b and a: one entry held before plus three items
  // gives the size of 4.
  EXPECT_EQ(read.Join(u"|"), CString(u"first|b||a"));
  // A null box adds nothing and leaves the entries as they were.
  read.AddComboBoxItems(nullptr);
  EXPECT_EQ(read.GetSize(), 4);
}

}  // namespace
