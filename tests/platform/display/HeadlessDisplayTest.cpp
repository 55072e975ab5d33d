/*
 * Checks the display that works without a screen: message boxes answered with no user present, and
 * windows painted in memory and captured as pictures. A box goes to the installed backend, which
 * keeps a record of the request and answers from the hook if one is set, otherwise with the
 * default button. The backend outlives a single test, so the tests that count boxes clear the
 * record first. The capture test gives parent and child different solid colours and reads pixels
 * back, both from the surface and from a saved PNG.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

TEST(HeadlessDisplay, MessageBoxesAnswerTheirDefaultButtonAndAreRecorded) {
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  // A hook left from an earlier test would answer in place of the default buttons.
  display->SetModalHook(nullptr);
  display->ClearModalRecord();
  struct Case {
    UINT style;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // beyond the buttons there are: the first
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxW(nullptr, u"置換しますか？", u"Quorvane", c.style), c.answer);
  auto record = display->ModalRecord();
  // Stops the test on a wrong count, since the lines below index into the record.
  ASSERT_EQ(record.size(), std::size(cases));
  EXPECT_EQ(record[0].text, u"置換しますか？");
  EXPECT_EQ(record[0].caption, u"Quorvane");
  EXPECT_EQ(record[2].style, static_cast<UINT>(MB_YESNOCANCEL | MB_DEFBUTTON2));
}

TEST(HeadlessDisplay, AHookAnswersInsteadOfTheDefault) {
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  display->ClearModalRecord();
  // The hook tells the boxes apart by their text. For the save question it answers No, where the
  // default button would have given Yes, so the result shows which of the two was used.
  display->SetModalHook([](const ModalRequest& request) {
    return request.text == u"見つかりませんでした" ? IDOK : IDNO;
  });
  EXPECT_EQ(MessageBoxW(nullptr, u"保存しますか？", nullptr, MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"見つかりませんでした", nullptr, MB_OK | MB_ICONINFORMATION), IDOK);
  display->SetModalHook(nullptr);
  // Boxes answered by the hook are recorded as well.
  EXPECT_EQ(display->ModalRecord().size(), 2u);
}

TEST(HeadlessDisplay, WithoutADisplayAMessageBoxFails) {
  InstallHeadlessDisplay();
  ScopedServiceOverride<IDisplayBackend*> none(g_displayBackend, nullptr);
  // Zero is the failure result of MessageBoxW; no button has that id.
  EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", MB_OK), 0);
}

// Fills the client area with the colour kept in the window's user data, so one class serves
// windows of different colours. Until that value is set it is 0, which paints black.
LRESULT FillProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(HeadlessDisplay, CapturesAChildOutOfItsTopLevelSurface) {
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FillProc;
  wc.lpszClassName = u"QvFill";
  RegisterClassExW(&wc);
  HWND top = CreateWindowExW(0, u"QvFill", u"", WS_POPUP | WS_VISIBLE, 30, 40, 120, 80, nullptr,
                             nullptr, nullptr, nullptr);
  // The window is already visible at this point. The procedure looks the colour up at each paint,
  // so only painting done after this call shows it.
  SetWindowLongPtrW(top, GWLP_USERDATA, RGB(0, 128, 0));
  HWND child = CreateWindowExW(0, u"QvFill", u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 25, top,
                               nullptr, nullptr, nullptr);
  // In the picture this colour reads 0xC80A14 (200 = 0xC8, 10 = 0x0A, 20 = 0x14).
  SetWindowLongPtrW(child, GWLP_USERDATA, RGB(200, 10, 20));
  EXPECT_TRUE(display->IsShown(top));
  cairo_surface_t* picture = CaptureWindow(child);
  ASSERT_NE(picture, nullptr);
  // The picture has the child's own size, not the 120 by 80 of the window it lies in.
  EXPECT_EQ(cairo_image_surface_get_width(picture), 30);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 25);
  auto pixel = [&](cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) &
           0xFFFFFF;
  };
  // The two opposite corners prove the cut: if it were off by a pixel to either side, one of them
  // would show the parent's green.
  EXPECT_EQ(pixel(picture, 0, 0), 0xC80A14u);
  EXPECT_EQ(pixel(picture, 29, 24), 0xC80A14u);
  cairo_surface_destroy(picture);
  EXPECT_GT(display->DamageCount(top), 0);
  std::string path = std::string(QV_OUTPUT_DIR) + "/child.png";
  EXPECT_TRUE(CaptureWindowToPng(child, path.c_str()));
  // The file holds the window's colours, red kept red, at the window's size.
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked.
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 30);
  EXPECT_EQ(cairo_image_surface_get_height(read), 25);
  EXPECT_EQ(pixel(read, 0, 0), 0xC80A14u);
  EXPECT_EQ(pixel(read, 29, 24), 0xC80A14u);
  cairo_surface_destroy(read);
  // The folder does not exist, so the file cannot be created and the call must report it.
  EXPECT_FALSE(CaptureWindowToPng(child, "/nonexistent-folder/child.png"));
  // A path the picture cannot be written to is left as it was: a folder stays a folder.
  const std::string folder = std::string(QV_OUTPUT_DIR) + "/capture-into-folder";
  // This succeeds too when the folder remains from an earlier run.
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(CaptureWindowToPng(child, folder.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  DestroyWindow(top);
  // The handle is used after its window is gone on purpose: the display must have forgotten it,
  // and a capture must give null.
  EXPECT_FALSE(display->IsShown(top));
  EXPECT_EQ(CaptureWindow(top), nullptr);
}

}  // namespace
