// The design view hosts the engine: it loads pages (Japanese ones in their own charsets) to
// readiness on the manual clock, answers the download-control property, tells its frame that
// the page is ready, and serves the document services around full updates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/AppNotify.h"
#include "foundation/AsyncProc.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "document/StartUp.h"
#include "element/ElementPtr.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "resources/Resources.h"
#include "text/StrArray.h"

namespace {

DWORD s_designViewNow = 0;  // the manual clock; the test thread only

int DesignViewPumpPending() {
  int count = 0;
  MSG msg{};
  while (count < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) break;
    ++count;
  }
  return count;
}

class DesignView : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    OleInitialize(nullptr);
    folder = std::filesystem::temp_directory_path() /
             ("qv-designview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}));
    view = static_cast<CDesignView*>(RUNTIME_CLASS(CDesignView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, frame, AFX_IDW_PANE_FIRST));
  }
  void TearDown() override {
    frame->DestroyWindow();
    DesignViewPumpPending();
    std::filesystem::remove_all(folder);
  }

  std::u16string WritePage(const char* name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return u"file://" + Utf8ToUtf16(path.string());
  }
  // Loads the page and runs the queue on the manual clock until the body is complete.
  void Load(const std::u16string& url) {
    view->Navigate(url.c_str());
    for (int i = 0; i < 100 && !(view->IsBodyComplete() && view->GetLocationURL().str() == url); ++i) {
      DesignViewPumpPending();
      s_designViewNow += 100;
    }
    ASSERT_EQ(1, view->IsBodyComplete());
    ASSERT_EQ(url, view->GetLocationURL().str());
  }
  CComPtr<IHTMLDocument2> Document() const {
    CComPtr<IHTMLDocument2> document;
    view->GetDocument2(&document);
    return document;
  }
  CString SourceText() const {
    CString text;
    view->GetSourceText(text);
    return text;
  }

  ScopedServiceOverride<TimeSource> clock{g_timeSource, [] { return s_designViewNow; }};
  std::filesystem::path folder;
  CFrameWnd* frame = nullptr;      // deletes itself with its window
  CDesignView* view = nullptr;     // likewise
};

TEST_F(DesignView, InitialUpdateLoadsABlankPageSilentlyAndKeepsDropsAwayFromTheEngine) {
  view->OnInitialUpdate();
  for (int i = 0; i < 20 && !view->IsBodyComplete(); ++i) DesignViewPumpPending();
  EXPECT_EQ(1, view->IsBodyComplete());
  EXPECT_EQ(u"about:blank", view->GetLocationURL().str());
  EXPECT_TRUE(view->GetSilent());
  EXPECT_FALSE(view->GetRegisterAsDropTarget());
}

TEST_F(DesignView, JapanesePagesInTheirOwnCharsetsReachReadinessOnTheManualClock) {
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"utf8.html", "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><p>日本語</p></body></html>"},
      {"sjis.html",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><title>t</title>"
       "</head><body><p>\x93\xfa\x96\x7b\x8c\xea</p></body></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Load(WritePage(c.file, c.bytes));
    const CString text = SourceText();
    EXPECT_NE(-1, text.Find(u"<p>日本語</p>")) << Utf16ToUtf8(text.str());
    EXPECT_EQ(0, text.Find(u"<html>"));
  }
}

TEST_F(DesignView, PageReadyIsPostedToTheParentFrame) {
  MSG msg{};
  while (PeekMessageW(&msg, frame->m_hWnd, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
  }
  view->PostDocumentReady();
  ASSERT_TRUE(PeekMessageW(&msg, frame->m_hWnd, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE));
  EXPECT_EQ(MakeAppNotify(APN_DESIGN_PAGE_READY), msg.wParam);
  EXPECT_EQ(0, msg.lParam);
}

// A wait for the page that polls every 500 ms: the view's completed page has it answer at its
// next tick instead (a large page completes long after the wait's first poll).
TEST_F(DesignView, ACompletedPageHasTheWaitForItAnsweredAtOnce) {
  struct CountingWait : CAsyncProc {
    int* done;
    explicit CountingWait(int* count) : done(count) {}
    void OnDone() override { ++*done; }
  };
  RegisterResources();
  int done = 0;
  auto* wait = new CountingWait(&done);  // deletes itself with its window
  if (!wait->Run(view)) {
    delete wait;
    FAIL() << "no wait dialog";
  }
  s_designViewNow += 20;
  DesignViewPumpPending();
  EXPECT_EQ(0, done) << "the first poll came before any page";
  view->Navigate(WritePage("late.html", "<html><body><p>x</p></body></html>").c_str());
  DesignViewPumpPending();
  ASSERT_EQ(1, view->IsBodyComplete());
  EXPECT_EQ(0, done) << "the poll is a timer tick";
  s_designViewNow += 10;
  DesignViewPumpPending();
  EXPECT_EQ(1, done) << "not at the 500 ms poll";
}

TEST_F(DesignView, DownloadControlComesFromTheSettingsUntilAnotherAmbientPropertyLocksItDown) {
  const DWORD fromSettings = static_cast<DWORD>(GetSettings().GetDownloadControlFlags());
  EXPECT_EQ(fromSettings, view->GetDownloadControlFlags());
  CComVariant answer;
  ASSERT_TRUE(view->OnAmbientProperty(nullptr, DISPID_AMBIENT_DLCONTROL, &answer));
  EXPECT_EQ(VT_I4, answer.vt);
  EXPECT_EQ(fromSettings, static_cast<DWORD>(answer.lVal));

  CComVariant other;
  view->OnAmbientProperty(nullptr, -5501, &other);  // any other ambient property
  CComVariant locked;
  ASSERT_TRUE(view->OnAmbientProperty(nullptr, DISPID_AMBIENT_DLCONTROL, &locked));
  EXPECT_EQ(fromSettings | kDesignViewLockedDownload, static_cast<DWORD>(locked.lVal));
}

TEST_F(DesignView, SourceTextKeepsTheDoctypeInFrontOfTheHtmlElement) {
  Load(WritePage("doctype.html", "\xef\xbb\xbf<!DOCTYPE html>\n<html><head><title>題</title></head><body><p>本文</p></body></html>"));
  const CString text = SourceText();
  EXPECT_EQ(0, text.Find(u"<!DOCTYPE html><html>")) << Utf16ToUtf8(text.str());
  EXPECT_NE(-1, text.Find(u"<title>題</title>"));
  EXPECT_EQ(text.GetLength() - 7, text.Find(u"</html>"));
}

// The engine names a page read through its byte-order mark by its own charset names; the
// doctype must come through whatever the page's encoding.
TEST_F(DesignView, SourceTextKeepsTheDoctypeOfAPageInEveryEncoding) {
  const std::string page = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><title>題</title></head><body><p>本文</p></body></html>";
  auto utf16 = [](const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (char16_t c : Utf8ToUtf16(utf8)) {
      const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
      out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf8.html", page},
      {"utf8-bom.html", "\xef\xbb\xbf" + page},
      {"utf16le.html", utf16(page, false)},
      {"utf16be.html", utf16(page, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(WritePage(c.name, c.bytes));
    const CString text = SourceText();
    EXPECT_EQ(0, text.Find(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html>")) << Utf16ToUtf8(text.str());
    EXPECT_NE(-1, text.Find(u"<p>本文</p>"));
  }
}

// The prolog alone is what the whole source text holds in front of its first "<html": the
// same text, read without serialising the page, in every charset and whatever the nodes in
// front of the html element hold; the same for the copy a commit carries.
TEST_F(DesignView, PrologTextIsWhatTheSourceTextHoldsBeforeItsHtmlElement) {
  auto before = [](const CString& text) {
    CString lower = text;
    lower.MakeLower();
    const int html = lower.Find(u"<html");
    return html > 0 ? text.Left(html) : CString();
  };
  const std::string body = "<html><head><title>題</title></head><body><p>本文 <!-- <html> --></p></body></html>";
  auto utf16le = [](const std::string& utf8) {
    std::string out = "\xff\xfe";
    for (char16_t c : Utf8ToUtf16(utf8)) out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return out;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool empty;
  } cases[] = {
      {"doctype.html", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n" + body, false},
      {"none.html", body, true},
      {"comments.html", "<!-- 前書き -->\n<!DOCTYPE html>\n<!-- <htmlish> and <html lang=x> -->" + body, false},
      {"sjis.html",
       "<!DOCTYPE html><!-- \x93\xfa\x96\x7b -->\n<html><head><meta http-equiv=\"Content-Type\" "
       "content=\"text/html; charset=Shift_JIS\"></head><body><p>\x8c\xea</p></body></html>",
       false},
      {"utf16le.html", utf16le("<!-- 絵文字 \xf0\x9f\x98\x80 -->\n" + body), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(WritePage(c.name, c.bytes));
    const CString expected = before(SourceText());
    EXPECT_EQ(Utf16ToUtf8(view->GetPrologText().str()), Utf16ToUtf8(expected.str()));
    EXPECT_EQ(expected.IsEmpty(), c.empty);
    // The copy a typed key's commit carries follows each page the view loads, not the one
    // read before it.
    const CString* carried = view->PrologToCarry();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(Utf16ToUtf8(carried->str()), Utf16ToUtf8(expected.str()));
  }
}

TEST_F(DesignView, SourceTextIsLeftAloneWithoutADocument) {
  CDesignView* loose = static_cast<CDesignView*>(RUNTIME_CLASS(CDesignView)->CreateObject());
  CString text = u"unchanged";
  loose->GetSourceText(text);
  EXPECT_EQ(u"unchanged", text.str());
  delete loose;
}

TEST_F(DesignView, ReplacedContentIsWhatTheSourceTextGivesBack) {
  Load(WritePage("before.html", "<!DOCTYPE html><html><head><title>前</title></head><body><p>置換前</p></body></html>"));
  view->ReplaceDocumentContent(u"<html><head><title>後</title></head><body><h1>見出し</h1><p>置換後の本文</p></body></html>");
  const CString text = SourceText();
  EXPECT_EQ(-1, text.Find(u"置換前")) << Utf16ToUtf8(text.str());
  EXPECT_NE(-1, text.Find(u"<h1>見出し</h1><p>置換後の本文</p>"));
  EXPECT_NE(-1, text.Find(u"<title>後</title>"));
  // The new content is a page of its own again: replacing it with its own text changes nothing.
  view->ReplaceDocumentContent(text.Mid(text.Find(u"<html>")).GetString());
  EXPECT_EQ(text.Mid(text.Find(u"<html>")), SourceText().Mid(SourceText().Find(u"<html>")));
}

TEST_F(DesignView, EnsureUtf8CharsetDeclaresUtf8OnlyWhenThePageDeclaresNothing) {
  struct Case {
    const char* name;
    const char* page;
    const char16_t* expectedHead;
  } cases[] = {
      {"empty head", "<html><head></head><body><p>x</p></body></html>",
       u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"},
      {"title only", "<html><head><title>t</title></head><body></body></html>",
       u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>t</title></head>"},
      {"declared later", "<html><head><title>t</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head><body></body></html>",
       u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><title>t</title></head>"},
      {"declared first", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\"><title>t</title></head><body></body></html>",
       u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\"><title>t</title></head>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(WritePage((std::string(c.name) + ".html").c_str(), c.page));
    view->EnsureUtf8Charset();
    const CString text = SourceText();
    EXPECT_NE(-1, text.Find(c.expectedHead)) << Utf16ToUtf8(text.str());
    view->EnsureUtf8Charset();  // a second call finds the declaration and adds nothing
    EXPECT_EQ(text, SourceText());
  }
}

TEST_F(DesignView, RemovingBogusEndTagsKeepsEveryRealElement) {
  // The engine drops stray end tags while parsing, so none of these elements is bogus.
  Load(WritePage("stray.html", "<html><head><title>t</title></head><body><div><p>一</p></p><span>二</span></div>"
                               "</b><p>三</p></body></html>"));
  const CString before = SourceText();
  view->RemoveBogusEndTagElements();
  EXPECT_EQ(before, SourceText());
  EXPECT_NE(-1, before.Find(u"<span>二</span>"));
}

TEST_F(DesignView, AttributeNamesOfATagIncludeThoseNotSpecified) {
  Load(WritePage("blank.html", "<html><body></body></html>"));
  CStrArray names;
  view->GetAttributeNamesOfTag(u"img", names);
  EXPECT_GE(names.Find(u"src"), 0);
  EXPECT_GE(names.Find(u"alt"), 0);
}

}  // namespace
