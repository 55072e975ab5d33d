// The trace log's stream appends text and closes with its holder.
#include "foundation/TraceLogFile.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestUtil.h"

namespace {

TEST(TraceLogFile, AppendsAcrossOpeningsAndRefusesAPathItCannotOpen) {
  TempFolder dir;
  const CString path = dir.Path("trace.log");
  {
    CTraceLogFile log;
    EXPECT_FALSE(log.IsOpen());
    log.Write(u"ignored while closed");
    ASSERT_TRUE(log.Open(path, "a+t"));
    log.Write(u"一行目\n");
  }
  CTraceLogFile log;
  ASSERT_TRUE(log.Open(path, "a+t"));
  log.Write(u"二行目\n");
  // Flushed at once: the file holds the line while the stream is still open.
  EXPECT_EQ(ReadBytes(dir.File("trace.log")), "一行目\n二行目\n");
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Open(dir.Path("missing/trace.log"), "a+t"));
}

}  // namespace
