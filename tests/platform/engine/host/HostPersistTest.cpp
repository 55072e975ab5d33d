// A shown page saved through IPersistStreamInit comes out in the charset it was
// read in, and the memory stream it is saved into reads back what was written.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/PersistStreamInit.h"
#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

std::string StreamBytes(IStream* stream) {
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

TEST(HostPersist, SaveWritesThePageInTheCharsetItWasReadIn) {
  struct Case {
    const char* name;
    std::string page;   // bytes on disk
    std::string saved;  // bytes Save writes
  } cases[] = {
      {"utf-8", "<html><head><meta charset=utf-8></head><body>\xE6\x97\xA5\xE6\x9C\xAC</body></html>",
       "<html><head><meta charset=\"utf-8\"></head><body>\xE6\x97\xA5\xE6\x9C\xAC</body></html>"},
      {"shift_jis", "<html><head><meta charset=shift_jis></head><body>\x93\xFA\x96\x7B</body></html>",
       "<html><head><meta charset=\"shift_jis\"></head><body>\x93\xFA\x96\x7B</body></html>"},
      // A character the charset cannot hold is written as a reference.
      {"unencodable", "<html><head><meta charset=iso-8859-1></head><body>&#x65E5;a</body></html>",
       "<html><head><meta charset=\"iso-8859-1\"></head><body>&#26085;a</body></html>"},
  };
  ShownPage page;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Document* doc = page.Open(FileUrl(WritePage(std::string("persist_") + c.name + ".html", c.page)));
    ASSERT_NE(doc, nullptr);
    CComQIPtr<IPersistStreamInit> persist(static_cast<IHTMLDocument2*>(doc));
    ASSERT_TRUE(persist);
    CComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(StreamBytes(stream), c.saved);
  }
}

}  // namespace
