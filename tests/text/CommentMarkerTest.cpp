/*
 * Checks that MakeCommentMarker sets the name between a fixed prefix and suffix, and takes null as
 * an empty name.
 */
#include <gtest/gtest.h>

#include "text/CommentMarker.h"

namespace {

TEST(CommentMarker, FixedPrefixNameAndSuffix) {
  EXPECT_EQ(MakeCommentMarker(u"Tag_Start"),
            u"[{[{02176D9B-7ECF-4d00-90A1-19C72DF8A559QuorvaneComment(Tag_Start)}]}]");
  EXPECT_EQ(MakeCommentMarker(nullptr), u"[{[{02176D9B-7ECF-4d00-90A1-19C72DF8A559QuorvaneComment()}]}]");
}

}  // namespace
