#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/ComPtr.h"
#include "platform/com/MemoryStream.h"

namespace {

LARGE_INTEGER Offset(LONGLONG n) {
  LARGE_INTEGER value;
  value.QuadPart = n;
  return value;
}

std::string ReadAll(IStream* stream) {
  stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
  std::string bytes(64, '\0');
  ULONG got = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  bytes.resize(got);
  return bytes;
}

TEST(MemoryStream, WritesGrowTheBlockAndSeekingPastTheEndLeavesZeros) {
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("abc", 3, &written), S_OK);
  EXPECT_EQ(written, 3u);
  ULARGE_INTEGER at{};
  EXPECT_EQ(stream->Seek(Offset(2), STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 5u);
  stream->Write("Z", 1, nullptr);
  EXPECT_EQ(ReadAll(stream), std::string("abc\0\0Z", 6));
  EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

  // A read past the end gives what is there and says so.
  stream->Seek(Offset(4), STREAM_SEEK_SET, nullptr);
  char buffer[8];
  ULONG got = 0;
  EXPECT_EQ(stream->Read(buffer, 8, &got), S_FALSE);
  EXPECT_EQ(got, 2u);

  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 6u);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  ULARGE_INTEGER size{};
  size.QuadPart = 2;
  EXPECT_EQ(stream->SetSize(size), S_OK);
  EXPECT_EQ(ReadAll(stream), "ab");
}

// A clone shares the bytes but has its own position; the block lives until the last stream
// over it goes when the stream was told to free it, and is left to its owner otherwise.
TEST(MemoryStream, ClonesShareTheBlockWhichIsFreedWithTheLastStream) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(memory), "xyz", 3);
  GlobalUnlock(memory);
  {
    CComPtr<IStream> stream, clone;
    ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
    HGLOBAL under = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, memory);
    stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    stream.Release();
    clone->Write("Q", 1, nullptr);  // at the position cloned: 1
    EXPECT_EQ(ReadAll(clone), "xQz");
    EXPECT_EQ(GlobalSize(memory), 3u);
  }
  EXPECT_EQ(GlobalSize(memory), 0u);  // freed: the handle is unknown now

  HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE, 1);
  {
    CComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(kept, FALSE, &stream), S_OK);
  }
  EXPECT_EQ(GlobalSize(kept), 1u);
  EXPECT_EQ(GlobalFree(kept), nullptr);
  CComPtr<IStream> stale;
  EXPECT_EQ(CreateStreamOnHGlobal(kept, FALSE, &stale), E_INVALIDARG);
}

}  // namespace
