// Which display start-up installs: headless when asked for (by the switch or the
// environment), nothing when there is no X display to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/DisplayChoice.h"
#include "platform/display/HeadlessDisplay.h"

namespace {

// Sets an environment variable (null: unsets it) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_had)
      setenv(m_name, m_old.c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace

TEST(DisplayChoice, HeadlessWhenAskedAndNothingWithoutAnXDisplay) {
  ScopedServiceOverride<IDisplayBackend*> restore(g_displayBackend, nullptr);
  {
    ScopedEnv choice("QUORVANE_DISPLAY", "headless");
    ScopedEnv display("DISPLAY", ":12345");
    EXPECT_EQ(InstallDisplayFromEnvironment(false), InstallHeadlessDisplay());
    EXPECT_EQ(g_displayBackend.Get(), InstallHeadlessDisplay());
  }
  g_displayBackend.Set(nullptr);
  {
    ScopedEnv choice("QUORVANE_DISPLAY", nullptr);
    ScopedEnv display("DISPLAY", ":12345");
    EXPECT_EQ(InstallDisplayFromEnvironment(true), InstallHeadlessDisplay()) << "the switch asks for it";
  }
  g_displayBackend.Set(nullptr);
  {
    ScopedEnv choice("QUORVANE_DISPLAY", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    EXPECT_EQ(InstallDisplayFromEnvironment(false), nullptr);
    EXPECT_EQ(g_displayBackend.Get(), nullptr) << "nothing is installed";
  }
}
