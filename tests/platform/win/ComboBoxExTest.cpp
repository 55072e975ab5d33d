// Extended combo boxes: items with images and indents, the selection, and the inner combo
// box's notifications passed on as the extended box's own.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

TEST(ComboBoxEx, ItemsKeepTheirImagesAndTheSelectionIsTheParentsToHear) {
  CommonHost host;
  HWND box = host.Make(WC_COMBOBOXEXW, CBS_DROPDOWNLIST | WS_TABSTOP, 98, RECT{10, 10, 210, 200});
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  SendMessageW(box, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  struct Row {
    const char16_t* text;
    int image;
  } rows[] = {{u"赤", 0}, {u"青", -1}, {u"緑", 1}};
  for (const Row& r : rows) {
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | (r.image >= 0 ? CBEIF_IMAGE : 0);
    item.iItem = -1;
    item.pszText = const_cast<LPWSTR>(r.text);
    item.iImage = r.image;
    EXPECT_EQ(SendMessageW(box, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), &r - rows);
  }
  EXPECT_EQ(host.Only({CBEN_INSERTITEM}).size(), 3u);
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);

  char16_t buffer[16] = {};
  COMBOBOXEXITEMW out{};
  out.mask = CBEIF_TEXT | CBEIF_IMAGE;
  out.iItem = 2;
  out.pszText = buffer;
  out.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(std::u16string(buffer), u"緑");
  EXPECT_EQ(out.iImage, 1);

  // The inner combo box's selection changes reach the parent as the extended box's.
  HWND combo = reinterpret_cast<HWND>(SendMessageW(box, CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(SendMessageW(box, CBEM_GETEDITCONTROL, 0, 0), 0);  // a drop-down list has no edit field
  SetFocus(combo);
  host.Clear();
  host.Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
  std::vector<WORD> codes = host.Codes(98);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());

  // Deleting keeps the images beside the right texts.
  host.notes.clear();
  EXPECT_EQ(SendMessageW(box, CBEM_DELETEITEM, 0, 0), 2);
  EXPECT_EQ(host.Only({CBEN_DELETEITEM}).size(), 1u);
  out.iItem = 1;
  SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&out));
  EXPECT_EQ(std::u16string(buffer), u"緑");
  EXPECT_EQ(out.iImage, 1);
  EXPECT_EQ(SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
  DestroyWindow(box);
  ImageList_Destroy(images);
}

}  // namespace
