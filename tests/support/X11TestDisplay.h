#pragma once
// The set-up the X11 display's tests share: an X server of the test's own (Xvfb, 640 x 480),
// the X11 display opened on it and made the window system's display for the test, and, when
// asked, a hand that drives the server through XTest. The test is skipped where Xvfb is not
// installed. A fixture calls SetUpDisplay() from its SetUp() before its own steps, and
// TearDownDisplay() from its TearDown() after destroying its windows.
//
// Threads: the test's thread only. Include it only from files compiled apart from the batches
// (X11's headers declare names the platform's drawing types use).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/ServiceSlot.h"
#include "platform/display/X11Display.h"
#include "platform/win/DisplayBackend.h"
#include "tests/platform/display/XvfbSession.h"

class X11TestDisplay : public ::testing::Test {
 protected:
  // Starts the server and installs the display; with `withDriver`, the XTest hand too. Fails
  // (or skips) the test through gtest's assertions: callers check IsSkipped() and
  // HasFatalFailure() after it.
  void SetUpDisplay(bool withDriver) {
    std::string why;
    if (!server.Start(640, 480, &why)) GTEST_SKIP() << "no X server for the test: " << why;
    display = CX11Display::Open(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    installed = std::make_unique<ScopedServiceOverride<IDisplayBackend*>>(g_displayBackend, display.get());
    if (!withDriver) return;
    driver = std::make_unique<XTestDriver>(server.Name());
    ASSERT_TRUE(driver->Ok()) << "the server has no XTest";
  }
  // Gives the window system its previous display back and closes this one's connections.
  void TearDownDisplay() {
    installed.reset();
    display.reset();
    driver.reset();
  }
  // Whether SetUpDisplay() left the test to go on.
  bool DisplayReady() const { return display && !IsSkipped() && !HasFatalFailure(); }

  XvfbSession server;
  std::unique_ptr<CX11Display> display;
  std::unique_ptr<ScopedServiceOverride<IDisplayBackend*>> installed;
  std::unique_ptr<XTestDriver> driver;
};
