// Pictures written into their own address: what a data: address carries.
#include "platform/engine/layout/DataUrl.h"

#include <gtest/gtest.h>

#include <string>

TEST(DataUrl, CarriesItsBytesPercentOrBase64Encoded) {
  const struct {
    const char16_t* url;
    bool read;
    const char* bytes;
  } cases[] = {
      {u"data:,a%20b%3C", true, "a b<"},
      {u"data:image/svg+xml;utf8,<svg/>", true, "<svg/>"},
      {u"  DATA:text/plain;BASE64,aGk=", true, "hi"},
      {u"data:;base64,aG k", true, "hi"},             // padding left out, a space inside
      {u"data:;base64,aGk%3D", true, "hi"},           // the padding escaped
      {u"data:,%zz%4", true, "%zz%4"},                // escapes that are none stay as written
      {u"data:;base64,a", false, ""},                 // a sixth of a byte
      {u"data:;base64,aGk=aGk=", false, ""},          // more after the padding
      {u"data:;base64,a*Gk", false, ""},
      {u"data:image/png", false, ""},                 // no comma
      {u"file:///tmp/data:,x", false, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(engine::DecodeDataUrl(c.url, bytes), c.read) << c.bytes;
    if (c.read) EXPECT_EQ(bytes, c.bytes);
  }
}
