#include <gtest/gtest.h>

#include <string>

#include "platform/base/ServiceSlot.h"
#include "platform/base/Time.h"

namespace {

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};

struct Greeter : IGreeter {
  explicit Greeter(int answer) : answer(answer) {}
  int Greet() override { return answer; }
  int answer;
};

TEST(ServiceSlot, SetAnswersWhatWasRegisteredBefore) {
  ServiceSlot<IGreeter*> slot("greeter");
  Greeter first(1), second(2);
  EXPECT_EQ(slot.Get(), nullptr);
  EXPECT_EQ(slot.Set(&first), nullptr);
  EXPECT_EQ(slot.Set(&second), &first);
  EXPECT_EQ(slot.Get()->Greet(), 2);
  EXPECT_EQ(slot.Set(nullptr), &second);
  EXPECT_EQ(slot.Get(), nullptr);
}

// An override that ends must bring back exactly what it replaced, also when overrides nest
// and when what it replaced was nothing.
TEST(ServiceSlot, OverridesNestAndRestoreInOrder) {
  ServiceSlot<IGreeter*> slot("greeter");
  Greeter program(1), fake(2);
  slot.Set(&program);
  {
    ScopedServiceOverride<IGreeter*> outer(slot, &fake);
    EXPECT_EQ(slot.Get(), &fake);
    {
      ScopedServiceOverride<IGreeter*> none(slot, nullptr);
      EXPECT_EQ(slot.Get(), nullptr);
    }
    EXPECT_EQ(slot.Get(), &fake);
  }
  EXPECT_EQ(slot.Get(), &program);

  ServiceSlot<IGreeter*> empty("greeter");
  { ScopedServiceOverride<IGreeter*> fakeOnly(empty, &fake); }
  EXPECT_EQ(empty.Get(), nullptr);
}

DWORD FixedNow() { return 4242; }

// The clock is a slot of a function: while it holds one, every reader of the time sees it.
TEST(ServiceSlot, TheClockFollowsItsSlot) {
  {
    ScopedServiceOverride<TimeSource> manual(g_timeSource, &FixedNow);
    EXPECT_EQ(timeGetTime(), 4242u);
    EXPECT_EQ(GetTickCount(), 4242u);
  }
  EXPECT_EQ(g_timeSource.Get(), nullptr);
}

// Asking a slot that start-up fills while it is empty says so once, naming the slot, and
// again only after the slot has been filled and emptied; Get never says anything.
TEST(ServiceSlot, RequireReportsAnEmptySlotOncePerEmptying) {
  ServiceSlot<IGreeter*> slot("greeter of the test");
  Greeter greeter(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(slot.Get(), nullptr);
  EXPECT_EQ(slot.Require(), nullptr);
  EXPECT_EQ(slot.Require(), nullptr);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Quorvane: no greeter of the test registered; start-up has not run in this process\n");

  testing::internal::CaptureStderr();
  {
    ScopedServiceOverride<IGreeter*> registered(slot, &greeter);
    EXPECT_EQ(slot.Require(), &greeter);
  }
  EXPECT_EQ(slot.Require(), nullptr);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no greeter of the test registered"), std::string::npos);
  EXPECT_EQ(said.find("registered", said.find("registered") + 1), std::string::npos);  // once
}

}  // namespace
