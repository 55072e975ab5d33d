#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/base/Utf.h"
#include "platform/urlmon/BackgroundRead.h"

namespace {

using namespace std::chrono_literals;

class BackgroundReads : public ::testing::Test {
 protected:
  void SetUp() override { ForgetBackgroundReads(); }
  void TearDown() override {
    g_backgroundReadLimits = m_saved;
    ForgetBackgroundReads();
  }

  BackgroundRead Ask(const std::string& path, std::atomic<int>* settled = nullptr) {
    std::function<void()> notice;
    if (settled) notice = [settled] { ++*settled; };
    return ReadUrlInBackground(Utf8ToUtf16(path.find(':') == std::string::npos ? m_server.Url(path) : path), notice);
  }

  // Waits until the count reaches one; false after a few seconds.
  static bool Settles(const std::atomic<int>& settled) {
    for (int i = 0; i < 500 && settled.load() == 0; ++i) std::this_thread::sleep_for(10ms);
    return settled.load() > 0;
  }

  LoopbackServer m_server;
  UrlReadLimits m_saved = g_backgroundReadLimits;
};

// The first ask starts the read and answers at once; the one who asked hears once when it
// ends; later asks answer the bytes without asking the server again.
TEST_F(BackgroundReads, AReadAnswersAtOnceAndItsBytesOnceTheyCame) {
  std::atomic<int> first{0}, second{0};
  m_server.HoldSlowAnswers();  // both asks answer while the server has not
  EXPECT_EQ(Ask("/slow.css", &first).state, BackgroundReadState::Pending);
  EXPECT_EQ(Ask("/slow.css", &second).state, BackgroundReadState::Pending);  // joins the running read
  m_server.ReleaseSlowAnswers();
  ASSERT_TRUE(Settles(first));
  ASSERT_TRUE(Settles(second));
  const BackgroundRead done = Ask("/slow.css");
  ASSERT_EQ(done.state, BackgroundReadState::Done);
  EXPECT_EQ(*done.bytes, "#wide { width: 123px }");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(first.load(), 1);
  EXPECT_EQ(second.load(), 1);
  EXPECT_EQ(m_server.Requests(), 1);
}

// Reads that fail: at once for addresses that are no web address; after the read for a
// missing resource (its host still answers); within the stall limit for a server that stops
// answering, after which its host is not asked again for a while.
TEST_F(BackgroundReads, FailuresComeQuicklyAndAnUnansweringHostIsNotAskedAgain) {
  for (const char* url : {"file:///etc/passwd", "gopher://127.0.0.1/", "about:blank", "http://"}) {
    std::atomic<int> settled{0};
    EXPECT_EQ(Ask(url, &settled).state, BackgroundReadState::Failed) << url;
    EXPECT_EQ(settled.load(), 0) << url;
  }

  std::atomic<int> missing{0};
  EXPECT_EQ(Ask("/gone.css", &missing).state, BackgroundReadState::Pending);
  ASSERT_TRUE(Settles(missing));
  EXPECT_EQ(Ask("/gone.css").state, BackgroundReadState::Failed);
  std::atomic<int> present{0};
  EXPECT_EQ(Ask("/sheet.css", &present).state, BackgroundReadState::Pending);
  ASSERT_TRUE(Settles(present));
  EXPECT_EQ(Ask("/sheet.css").state, BackgroundReadState::Done);

  g_backgroundReadLimits.stallSeconds = 1;
  std::atomic<int> stalled{0};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Ask("/stall", &stalled).state, BackgroundReadState::Pending);
  ASSERT_TRUE(Settles(stalled));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_EQ(Ask("/stall").state, BackgroundReadState::Failed);
  const int requests = m_server.Requests();
  std::atomic<int> after{0};
  EXPECT_EQ(Ask("/data", &after).state, BackgroundReadState::Failed);
  EXPECT_EQ(after.load(), 0);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(m_server.Requests(), requests);
}

// Reads of a host that does not answer hold up no read of another host, and end together
// once the first of them is given up.
TEST_F(BackgroundReads, AHostThatDoesNotAnswerHoldsUpNoReadOfAnotherHost) {
  g_backgroundReadLimits.stallSeconds = 2;
  std::atomic<int> stalled{0};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Ask("/stall?" + std::to_string(i), &stalled).state, BackgroundReadState::Pending);
  LoopbackServer other;
  std::atomic<int> came{0};
  EXPECT_EQ(Ask(other.Url("/sheet.css"), &came).state, BackgroundReadState::Pending);
  ASSERT_TRUE(Settles(came));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_EQ(Ask(other.Url("/sheet.css")).state, BackgroundReadState::Done);
  for (int i = 0; i < 500 && stalled.load() < 8; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(stalled.load(), 8);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Ask("/stall?" + std::to_string(i)).state, BackgroundReadState::Failed);
}

// Many pictures and sheets at once are read by a few threads, and every one of them comes.
TEST_F(BackgroundReads, ManyReadsAtOnceAllCome) {
  constexpr int kReads = 24;
  std::atomic<int> settled{0};
  for (int i = 0; i < kReads; ++i)
    EXPECT_EQ(Ask("/sheet.css?" + std::to_string(i), &settled).state, BackgroundReadState::Pending);
  for (int i = 0; i < 1000 && settled.load() < kReads; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(settled.load(), kReads);
  for (int i = 0; i < kReads; ++i) EXPECT_EQ(Ask("/sheet.css?" + std::to_string(i)).state, BackgroundReadState::Done);
}

}  // namespace
