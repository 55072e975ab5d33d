// Message subscriptions: subscribers get posted copies of matching messages after the message
// itself, latest subscription first, one per pair; closed windows get nothing.
#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "foundation/AppNotify.h"
#include "foundation/MsgPoster.h"

namespace {

// Three recording windows stand on the application that AppTest starts: a and b subscribe, target
// receives the posted messages. The hook set on each window writes what arrives into the shared
// order list and keeps the contents of the copies, so a test subscribes, calls Send and then
// compares the whole list at once.
constexpr UINT kWatched = WM_USER + 20;
constexpr UINT kOther = WM_USER + 21;

class MsgPoster : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (auto* w : {&a, &b, &target}) {
      ASSERT_TRUE(w->CreateTop());
      // The watched message and the copy of it go into one list, which is how a test can tell that
      // the copy came second.
      w->onMessage = [this, w](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kWatched || message == kOther) order.push_back(Name(w) + " got message");
        // The notification code has to be checked before lParam is read, because only this code
        // means that it points to a message buffer.
        if (message != WM_APP_NOTIFY || AppNotifyCode(wParam) != APN_SUBSCRIBED_MSG) return;
        // The subscriber owns the copy.
        auto* copy = reinterpret_cast<CMsgPoster::CMyMsgBuf*>(lParam);
        // Numbers are written relative to WM_USER, so kWatched reads as 20 and kOther as 21.
        order.push_back(Name(w) + " copy of " + std::to_string(copy->message - WM_USER));
        // The contents are taken out before the buffer is deleted, so the tests can look at them
        // later.
        copies.push_back(copy->ToMsg());
        delete copy;
      };
    }
  }
  void TearDown() override {
    // A test may have closed one of the windows already, as the closed subscriber test does with
    // b.
    for (auto* w : {&a, &b, &target})
      if (w->GetSafeHwnd()) w->DestroyWindow();
    AppTest::TearDown();
  }
  std::string Name(CWnd* w) const { return w == &a ? "a" : w == &b ? "b" : "target"; }
  void Send(UINT message, WPARAM wParam = 7, LPARAM lParam = 9) {
    ::PostMessageW(target.GetSafeHwnd(), message, wParam, lParam);
    // Pumping here delivers both the message and the copies posted because of it, so order is
    // complete when Send returns.
    Pump();
  }

  CRecordingWnd a, b, target;
  std::vector<std::string> order;
  std::vector<MSG> copies;
};

TEST_F(MsgPoster, CopiesArriveAfterTheMessageLatestSubscriberFirstWithTheMessagesContents) {
  app->SubscribeMessage(&a, kWatched);
  app->SubscribeMessage(&b, kWatched);
  Send(kWatched, 7, 9);
  EXPECT_EQ(order, (std::vector<std::string>{"target got message", "b copy of 20", "a copy of 20"}));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].hwnd, target.GetSafeHwnd());
  EXPECT_EQ(copies[0].wParam, 7u);
  EXPECT_EQ(copies[0].lParam, 9);
}

TEST_F(MsgPoster, AWindowSubscribedTwiceGetsTwoCopies) {
  app->SubscribeMessage(&a, kWatched);
  app->SubscribeMessage(&a, kWatched);
  Send(kWatched);
  EXPECT_EQ(order, (std::vector<std::string>{"target got message", "a copy of 20", "a copy of 20"}));
}

TEST_F(MsgPoster, UnsubscribingOneIdKeepsTheOthersAndAMissingPairChangesNothing) {
  app->SubscribeMessage(&a, kWatched);
  app->SubscribeMessage(&a, kOther);
  app->SubscribeMessage(&b, kWatched);
  // The first call removes the pair and says so; the second finds none and returns FALSE without
  // touching the other subscriptions.
  EXPECT_TRUE(app->UnsubscribeMessage(&a, kWatched));
  EXPECT_FALSE(app->UnsubscribeMessage(&a, kWatched));
  Send(kWatched);
  Send(kOther);
  // The watched message now reaches b alone, while a still gets its copy of the other one.
  EXPECT_EQ(order, (std::vector<std::string>{"target got message", "b copy of 20", "target got message",
                                             "a copy of 21"}));
}

TEST_F(MsgPoster, AClosedSubscriberGetsNothingAndTheOthersStillDo) {
  app->SubscribeMessage(&a, kWatched);
  app->SubscribeMessage(&b, kWatched);
  b.DestroyWindow();  // forgot to unsubscribe, but its object still exists
  Send(kWatched);
  EXPECT_EQ(order, (std::vector<std::string>{"target got message", "a copy of 20"}));
  app->UnsubscribeMessage(&b, kWatched);
}

TEST_F(MsgPoster, AMessageWithoutSubscriptionPostsNothing) {
  app->SubscribeMessage(&a, kOther);
  // The window handle is null here, so the question is about the message number.
  EXPECT_FALSE(app->IsSubscribedMessage(MSG{nullptr, kWatched, 0, 0, 0, {}}));
  Send(kWatched);
  EXPECT_EQ(order, (std::vector<std::string>{"target got message"}));
  EXPECT_TRUE(a.Of(WM_APP_NOTIFY).empty());
}

}  // namespace
