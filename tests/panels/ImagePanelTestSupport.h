#pragma once
// What the image panel tests share: the suite's running editor on a page in the case's folder, pictures
// written in the formats the panel collects (BMP, and one-colour GIF and JPEG), a scripted
// picture dialog, and reading the image box's page.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "tests/widgets/DialogTestUtil.h"
#include "tests/widgets/BmpFile.h"
#include "dialogs/ImgBox.h"

namespace imagepanel {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A GIF of one colour. Its compressed stream sends a clear code before every two pixels, so
// the code table never grows past three-bit codes.
inline void WriteGif(const fs::path& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&out](int v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  put16(width);
  put16(height);
  out.insert(out.end(), {0x80, 0, 0, r, g, b, 0, 0, 0});  // global table of two colours
  out.push_back(0x2C);
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  out.push_back(0);
  out.push_back(2);  // minimum code size: clear code 4, end code 5
  Bytes data;
  unsigned bits = 0, count = 0;
  auto code = [&](unsigned c) {
    bits |= c << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<unsigned char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  const int pixels = width * height;
  for (int i = 0; i < pixels; i += 2) {
    code(4);
    code(0);
    if (i + 1 < pixels) code(0);
  }
  code(5);
  if (count > 0) data.push_back(static_cast<unsigned char>(bits & 0xFF));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  WriteFile(path, out);
}

inline void WriteJpeg(const fs::path& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Bytes rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
  Bytes out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &out, width, height, 3, rgb.data(), 95);
  WriteFile(path, out);
}

// The images listed in a box's page, in order.
inline std::vector<engine::Element*> Images(CImgBox& box) {
  std::vector<engine::Element*> images;
  engine::DocumentView* view = box.GetDocumentView();
  if (view == nullptr || view->document() == nullptr || view->document()->body() == nullptr) return images;
  for (engine::Node* n = view->document()->body()->firstChild(); n; n = n->nextSibling())
    if (auto* e = dynamic_cast<engine::Element*>(n)) images.push_back(e);
  return images;
}

inline std::vector<std::u16string> Titles(CImgBox& box) {
  std::vector<std::u16string> titles;
  for (engine::Element* e : Images(box)) titles.push_back(e->attribute(u"title"));
  return titles;
}

inline std::vector<std::u16string> Classes(CImgBox& box) {
  std::vector<std::u16string> classes;
  for (engine::Element* e : Images(box)) classes.push_back(e->attribute(u"class"));
  return classes;
}

// The centre of an image of the box, in the box's client coordinates.
inline POINT ImageCentre(CImgBox& box, engine::Element* image) {
  engine::Document* page = box.GetDocumentView()->document();
  const RECT r = page->layout().boundingClientRect(image);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::MapWindowPoints(box.GetDocumentView()->window(), box.GetSafeHwnd(), &p, 1);
  return p;
}

inline RECT WindowRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

inline POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The editor open on a page of a scratch folder that holds pictures: img/blue.bmp (40 x 30),
// img/red.bmp, img2/green.bmp, pics/a.jpg, pics/b.gif, pics/c.jpg and pics/skip.png.
class EditorWithPictures : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path pages = Pages();
    for (const char* folder : {"img", "img2", "pics"}) fs::create_directories(pages / folder);
    WriteBmp(pages / "img" / "blue.bmp", 40, 30, 0, 0, 255);
    WriteBmp(pages / "img" / "red.bmp", 30, 30, 220, 0, 0);
    WriteBmp(pages / "img2" / "green.bmp", 20, 20, 0, 160, 0);
    WriteJpeg(pages / "pics" / "a.jpg", 24, 24, 255, 200, 0);
    WriteGif(pages / "pics" / "b.gif", 24, 24, 160, 0, 200);
    WriteJpeg(pages / "pics" / "c.jpg", 24, 24, 0, 200, 200);
    WriteBmp(pages / "pics" / "skip.bmp", 10, 10, 0, 0, 0);
    m_page = pages / "page.htm";
    std::ofstream(m_page) << "<html><head><meta charset=\"utf-8\"></head><body><p>text</p>"
                             "<img src=\"img/blue.bmp\"><img src=\"img/red.bmp\"><img src=\"img/blue.bmp\">"
                             "</body></html>";
    OpenFile(m_page);
    if (HasFatalFailure()) return;
    driver->Display()->SetModalHook([this](const ModalRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }

  // Lets the box's page load.
  void WaitForBox(CImgBox& box) {
    for (int i = 0; i < 200; ++i) {
      engine::DocumentView* view = box.GetDocumentView();
      if (view != nullptr && view->document() != nullptr && view->document()->body() != nullptr &&
          view->document()->body()->attribute(u"id") == u"CImgBox")
        return;
      driver->Advance(50);
    }
    FAIL() << "the image box's page did not load";
  }

  // Answers the next picture dialogs with `names` of `folder` (no names: Cancel), keeping the
  // requests.
  void AnswerDialog(std::vector<std::u16string> names, const fs::path& folder) {
    const std::u16string where = Utf8ToUtf16(folder.string());
    SetFileDialogHook([this, names, where](const FileDialogRequest& request, FileDialogAnswer* answer) {
      m_requests.push_back(request);
      if (names.empty()) return false;
      answer->folder = where;
      answer->names = names;
      return true;
    });
  }

  CString Path(const fs::path& p) const { return CString::FromUtf8(p.string()); }

  fs::path m_page;
  std::vector<std::u16string> m_messages;
  std::vector<FileDialogRequest> m_requests;
};

}  // namespace imagepanel
