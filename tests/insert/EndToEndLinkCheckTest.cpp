// The link check in the running editor: every link of the page listed, in-page references
// found by name and by id, local files, and http links to a server of the test's own on the
// loopback address (200, a redirect to 200, 404 and 500 with error pages, one that never
// answers) each reported by what actually came back, within the time limits, while the editor
// keeps handling its messages; Suspend stops the test; the list sorts both ways.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "insert/LinkCheck.h"
#include "insert/LinkProbe.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "element/ElementPtr.h"
#include "source/RichSView.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "tests/widgets/DialogTestUtil.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A small http server on the loopback address: "/ok" 200, "/moved" 301 to "/ok", "/missing"
// 404 and "/broken" 500 with an error page each, "/silent" accepts and never answers.
class LoopbackServer {
 public:
  LoopbackServer() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_socket, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    m_stop = true;
    m_thread.join();
    for (int held : m_held) ::close(held);
    ::close(m_socket);
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd p{m_socket, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(m_socket, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      const bool head = request.rfind("HEAD ", 0) == 0;
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      // As strict servers do, a request whose path holds blanks or raw non-ASCII bytes is refused.
      if (path.find_first_of(" \x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                             "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                             "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                             "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"
                             "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                             "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
                             "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                             "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF") !=
          std::string::npos) {
        const std::string refusal = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, refusal.data(), refusal.size(), MSG_NOSIGNAL);
        ::close(client);
        continue;
      }
      if (path == "/silent") {
        m_held.push_back(client);
        continue;
      }
      std::string status = "200 OK", extra, body = "<html><body>ok</body></html>";
      if (path == "/moved") {
        status = "301 Moved Permanently";
        extra = "Location: /ok\r\n";
        body = "moved";
      } else if (path == "/missing") {
        status = "404 Not Found";
        body = "<html><body>見つかりません。長いエラーページ。</body></html>";
      } else if (path == "/broken") {
        status = "500 Internal Server Error";
        body = "<html><body>サーバーの誤り</body></html>";
      }
      std::string answer = "HTTP/1.1 " + status + "\r\n" + extra + "Content-Type: text/html\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
      if (!head) answer += body;
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int m_socket = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::vector<int> m_held;
  std::thread m_thread;
};

// The link check window over the page that `Editor`'s driver shows, and what the cases do with it.
template <class Editor>
class LinkCheckWindowTest : public Editor {
 protected:
  // Writes the page with `body` as its BODY (and "other.html" beside it) into `folder`; its path.
  static fs::path WritePage(const fs::path& folder, const std::string& body, const fs::path& name) {
    const fs::path page = folder / name;
    fs::create_directories(page.parent_path());
    std::ofstream(folder / "other.html") << "<p>other</p>";
    std::ofstream(page, std::ios::binary)
        << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>リンク</title></head><body>\n" << body
        << "\n</body></html>\n";
    return page;
  }
  // Shows the window with short time limits.
  void ShowWindow() {
    this->driver->Command(command::kLinkCheck);
    window = this->driver->Frame()->GetLinkCheckWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(::IsWindowVisible(window->GetSafeHwnd()));
    window->m_limits.connectMs = 1000;
    window->m_limits.totalMs = 1500;
  }
  // Handles the editor's messages until the test ends; false when it took longer than `limit`.
  bool PumpUntilDone(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (window->IsChecking()) {
      if (Clock::now() > end) return false;
      this->driver->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    this->driver->Pump();
    return true;
  }
  // Clicks the row of the link, as the list reports a click; false when no row shows it.
  bool ClickRowOf(const char16_t* link) {
    int row = 0;
    while (row < window->RowCount() && window->RowText(row, CLinkCheck::kLinkColumn) != CString(link)) ++row;
    if (row == window->RowCount()) return false;
    ClickRow(row);
    return true;
  }
  void ClickRow(int row) {
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = window->m_list.GetSafeHwnd();
    click.hdr.idFrom = CLinkCheck::kList;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    window->SendMessage(WM_NOTIFY, CLinkCheck::kList, reinterpret_cast<LPARAM>(&click));
    this->driver->Pump();
  }
  // The status of each row by its link text.
  std::map<std::string, std::string> Statuses() const {
    std::map<std::string, std::string> out;
    for (int row = 0; row < window->RowCount(); ++row)
      out[Utf16ToUtf8(window->RowText(row, CLinkCheck::kLinkColumn).str())] =
          Utf16ToUtf8(window->RowText(row, CLinkCheck::kStatusColumn).str());
    return out;
  }

  CLinkCheck* window = nullptr;
};

// The suite's cases share one editor: each opens its page there as File > Open does, and the
// window, which outlives the page as it does for the user, is hidden with its check stopped after
// each case and sorts afresh in the next.
class EndToEndLinkCheck : public LinkCheckWindowTest<SharedEditorTest> {
 protected:
  void Open(const std::string& body, const fs::path& name = "page.html") {
    OpenFile(WritePage(Pages(), body, name));
    ASSERT_FALSE(HasFatalFailure());
    ShowWindow();
  }
  void TearDown() override {
    if (window) {
      window->OnSuspend();
      window->OnCancel();
      window->m_sortDirection = 1;  // the direction a new window sorts in first
      if (!window->m_checkLocal) window->OnCheckLocal();
    }
    SharedEditorTest::TearDown();
  }
};

TEST_F(EndToEndLinkCheck, EveryLinkIsReportedByWhatItsTargetAnswered) {
  LoopbackServer server;
  Open("<a name=\"named\">名前</a><div id=\"byid\">id</div><div name=\"divname\">div</div>\n"
       "<a href=\"#named\">a</a> <a href=\"#byid\">b</a> <a href=\"#nothing\">c</a> <a href=\"#divname\">d</a>\n"
       "<a href=\"other.html\">e</a> <a href=\"missing.html\">f</a> <a href=\"mailto:a@example.invalid\">g</a>\n"
       "<img src=\"" + server.Url("/ok") + "\"> <a href=\"" + server.Url("/moved") + "\">h</a>\n"
       "<a href=\"" + server.Url("/missing") + "\">i</a> <a href=\"" + server.Url("/broken") + "\">j</a>\n"
       "<a href=\"" + server.Url("/silent") + "\">k</a> <a href=\"nosuchscheme:x\" src=\"never.png\">l</a>");
  const auto started = Clock::now();
  window->OnUpdate();
  // The silent server never answers: a window that waited for it would take the whole time-out,
  // so a bound well below that tells the two apart even on a busy machine.
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(5000)) << "the window does not wait for the servers";
  EXPECT_TRUE(window->IsChecking());
  EXPECT_NE(Utf16ToUtf8(window->ProgressText().str()).find("チェック中"), std::string::npos);
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(20)));
  const std::map<std::string, std::string> expected = {
      {"#named", "OK"},  {"#byid", "OK"},  {"#nothing", "NG"}, {"#divname", "NG"},
      {"other.html", "OK"}, {"missing.html", "NG"}, {"mailto:a@example.invalid", "--"},
      {server.Url("/ok"), "OK"}, {server.Url("/moved"), "OK"}, {server.Url("/missing"), "NG"},
      {server.Url("/broken"), "NG"}, {server.Url("/silent"), "NG"}, {"nosuchscheme:x", "NG"},
  };
  CString otherUrl;
  window->CheckUrl(u"other.html", otherUrl);
  EXPECT_EQ(Statuses(), expected) << "other.html is tested as " << Utf16ToUtf8(otherUrl.str());
  EXPECT_EQ(Utf16ToUtf8(window->ProgressText().str()), "Link Check");
  fs::create_directories("pictures");
  EXPECT_TRUE(CaptureWindowToPng(window->GetSafeHwnd(), "pictures/link_check.png"));

  // Without the local choice in-page references are not tested; Resume tests only those rows.
  window->OnCheckLocal();
  window->OnUpdate();
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(20)));
  EXPECT_EQ(Statuses()["#named"], "--");
  EXPECT_EQ(Statuses()["other.html"], "OK");
  window->OnCheckLocal();
  window->OnResume();
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(5)));
  EXPECT_EQ(Statuses()["#named"], "OK");
  EXPECT_EQ(Statuses()["mailto:a@example.invalid"], "--");

  // The list sorts ascending and then descending, by number in the last column.
  window->SortBy(CLinkCheck::kIndexColumn);
  std::vector<long> ascending;
  for (int row = 0; row < window->RowCount(); ++row)
    ascending.push_back(std::stol(Utf16ToUtf8(window->RowText(row, CLinkCheck::kIndexColumn).str())));
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  window->SortBy(CLinkCheck::kLinkColumn);
  for (int row = 1; row < window->RowCount(); ++row)
    EXPECT_GE(window->RowText(row - 1, CLinkCheck::kLinkColumn).Compare(window->RowText(row, CLinkCheck::kLinkColumn)), 0);
}

TEST_F(EndToEndLinkCheck, SuspendStopsAServerThatNeverAnswersAtOnce) {
  LoopbackServer server;
  Open("<a href=\"" + server.Url("/silent") + "\">x</a> <a href=\"" + server.Url("/ok") + "\">y</a>");
  window->m_limits.connectMs = 20000;
  window->m_limits.totalMs = 60000;
  window->OnUpdate();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  driver->Pump();
  const auto asked = Clock::now();
  window->OnSuspend();
  EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(3000));
  EXPECT_FALSE(window->IsChecking());
  EXPECT_EQ(Statuses()[server.Url("/silent")], "未検");
  // Hiding the window keeps the list.
  window->OnCancel();
  EXPECT_FALSE(::IsWindowVisible(window->GetSafeHwnd()));
  EXPECT_EQ(window->RowCount(), 2);
}

TEST_F(EndToEndLinkCheck, AClickOnARowSelectsItsElementInBothViews) {
  Open("<p>前</p><a id=\"first\" href=\"#x\">一</a><p>間</p><a id=\"second\" href=\"other.html\">二つ目</a>");
  window->OnUpdate();
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(10)));
  window->SortBy(CLinkCheck::kLinkColumn);  // rows and records no longer share their order
  ASSERT_TRUE(ClickRowOf(u"other.html"));
  CComPtr<IHTMLElement> selected;
  ASSERT_TRUE(driver->Frame()->GetDesignSelectedElement(&selected));
  EXPECT_EQ(Utf16ToUtf8(CElementPtr(selected.p).GetId().str()), "second");
  LONG from = 0, to = 0;
  driver->SourceEdit()->GetSel(from, to);
  const std::string chosen = Utf16ToUtf8(driver->SourceText().Mid(from, to - from).str());
  EXPECT_NE(chosen.find("二つ目"), std::string::npos) << chosen;
  // A click below the last row does nothing.
  ClickRow(-1);
}

// The page is built again from the source after every source edit: the rows still lead to
// their links there, wherever an edit moved them, and a link the edit took away is said to be
// gone instead of the click doing nothing.
TEST_F(EndToEndLinkCheck, RowsClickedAfterASourceEditStillSelectTheirLinks) {
  Open("<p>前</p><a id=\"first\" href=\"#x\">一</a><p>間</p><a id=\"second\" href=\"other.html\">二つ目</a>");
  window->OnUpdate();
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(10)));
  auto selectedId = [&] {
    CComPtr<IHTMLElement> selected;
    if (!driver->Frame()->GetDesignSelectedElement(&selected) || !selected) return std::string("(none)");
    return Utf16ToUtf8(CElementPtr(selected.p).GetId().str());
  };
  auto sourceSelection = [&] {
    LONG from = 0, to = 0;
    driver->SourceEdit()->GetSel(from, to);
    return Utf16ToUtf8(driver->SourceText().Mid(from, to - from).str());
  };
  // A paragraph put in front of both links in the source moves them one element on.
  CRichSView* edit = driver->SourceEdit();
  const std::u16string text = driver->SourceText().str();
  const size_t body = text.rfind(u"<p", text.find(u"前"));
  ASSERT_NE(body, std::u16string::npos) << Utf16ToUtf8(text);
  edit->SetSel(static_cast<LONG>(body), static_cast<LONG>(body));
  edit->ReplaceSel(u"<p>追加</p>");
  driver->Command(command::kUpdateAllSourceToDesign);
  ASSERT_TRUE(driver->WaitReady());
  driver->Display()->ClearModalRecord();
  for (const auto& [link, id, text] : {std::tuple{u"other.html", "second", "二つ目"}, std::tuple{u"#x", "first", "一"}}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(ClickRowOf(link));
    EXPECT_EQ(selectedId(), id);
    EXPECT_NE(sourceSelection().find(text), std::string::npos) << sourceSelection();
  }
  EXPECT_TRUE(driver->Display()->ModalRecord().empty());

  // The second link taken out of the source: its row says so, and the page is left alone.
  const int second = driver->SourceText().Find(u"<a id=\"second\"");
  const int end = driver->SourceText().Find(u"</a>", second);
  ASSERT_GE(second, 0);
  ASSERT_GT(end, second);
  edit->SetSel(second, end + 4);
  edit->ReplaceSel(u"");
  driver->Command(command::kUpdateAllSourceToDesign);
  ASSERT_TRUE(driver->WaitReady());
  const CString before = driver->SourceText();
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  ASSERT_TRUE(ClickRowOf(u"other.html"));
  const auto told = driver->Display()->ModalRecord();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(Utf16ToUtf8(told[0].text).find("Update"), std::string::npos) << Utf16ToUtf8(told[0].text);
  EXPECT_EQ(driver->SourceText(), before);
}

// A page kept where its path has blanks and Japanese: a reference to a place in it by its
// file name, written plainly or with percent-escapes, is looked up in the page like "#name",
// and so is a name written with percent-escapes. The page is opened with File > Open, so the
// design view shows the working copy beside it, whose name is not the page's.
TEST_F(EndToEndLinkCheck, InPageReferencesByFileNameAndEscapedNamesAreLookedUpInThePage) {
  Open("<p><a name=\"sec\">節</a> <span id=\"見出し\">id</span></p>\n"
       "<a href=\"ページ 1.html#sec\">a</a> <a href=\"ページ 1.html#nothere\">b</a>\n"
       "<a href=\"%E3%83%9A%E3%83%BC%E3%82%B8%201.html#sec\">c</a>\n"
       "<a href=\"%E3%83%9A%E3%83%BC%E3%82%B8%201.html#nothere\">d</a>\n"
       "<a href=\"#%E8%A6%8B%E5%87%BA%E3%81%97\">e</a> <a href=\"#%E8%A6%8B%E5%87%BA\">f</a>\n"
       "<a href=\"#%zz\">g</a> <a href=\"../other.html#anything\">h</a>",
       fs::path("日本 語") / "ページ 1.html");
  window->OnUpdate();
  ASSERT_TRUE(PumpUntilDone(std::chrono::seconds(10)));
  const std::map<std::string, std::string> expected = {
      {"ページ 1.html#sec", "OK"},
      {"ページ 1.html#nothere", "NG"},
      {"%E3%83%9A%E3%83%BC%E3%82%B8%201.html#sec", "OK"},
      {"%E3%83%9A%E3%83%BC%E3%82%B8%201.html#nothere", "NG"},
      {"#%E8%A6%8B%E5%87%BA%E3%81%97", "OK"},
      {"#%E8%A6%8B%E5%87%BA", "NG"},
      {"#%zz", "NG"},
      // Another page's places are not looked into: the page is there.
      {"../other.html#anything", "OK"},
  };
  EXPECT_EQ(Statuses(), expected);
}

// Addresses written with blanks and Japanese in their path are asked for as a browser asks for
// them, with the path's bytes escaped; escapes already written are kept.
TEST(LinkProbe, AddressesWithBlanksAndJapaneseAreAskedForEscaped) {
  LoopbackServer server;
  LinkProbeLimits limits;
  limits.connectMs = 1000;
  limits.totalMs = 1500;
  for (const char* path : {"/日本 語.html", "/a b/c.html?q=値 1#節", "/%E6%97%A5%20ok.html", "/ok"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ProbeUrl(Utf8ToUtf16(server.Url(path)), limits, nullptr), LinkStatus::Ok);
  }
  EXPECT_EQ(ProbeUrl(Utf8ToUtf16(server.Url("/missing")), limits, nullptr), LinkStatus::Broken);
}

TEST(LinkProbe, FileUrlsBecomeLocalPaths) {
  struct Case {
    const char16_t* url;
    const char* path;
  } cases[] = {
      {u"file:///home/u/a%20b.html#top", "/home/u/a b.html"},
      {u"file://localhost/tmp/x.html?q=1", "/tmp/x.html"},
      {u"file:/tmp/y.html", "/tmp/y.html"},
      {u"file://otherhost/tmp/z.html", ""},
      {u"http://example.invalid/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUrlToLocalPath(c.url), c.path) << Utf16ToUtf8(c.url);
  LinkProbeLimits limits;
  EXPECT_EQ(ProbeUrl(u"javascript:void(0)", limits, nullptr), LinkStatus::Broken);
  std::atomic<bool> cancelled{true};
  EXPECT_EQ(ProbeUrl(u"http://127.0.0.1:9/", limits, &cancelled), LinkStatus::NotTested);
}

}  // namespace
