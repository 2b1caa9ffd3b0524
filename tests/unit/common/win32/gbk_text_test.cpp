#include "common/win32/gbk_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ld {
namespace {

struct Conversion {
  const char* name;
  Text gbk;
  std::wstring wide;
};

void PrintTo(const Conversion& conversion, std::ostream* out) {
  *out << conversion.name;
}

class GbkTextTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(GbkTextTest, gbkAndWide_convertIntoEachOther) {
  EXPECT_EQ(WideFromGbk(GetParam().gbk), GetParam().wide);
  EXPECT_EQ(GbkFromWide(GetParam().wide), GetParam().gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkTextTest,
    ::testing::Values(Conversion{"empty", "", L""},
                      Conversion{"ascii", "C:\\page.html?x=1", L"C:\\page.html?x=1"},
                      // "D:\效果.html"
                      Conversion{"chinesePath", "D:\\\xD0\xA7\xB9\xFB.html", L"D:\\效果.html"},
                      // "瓴丹论坛 镕": the last one is beyond GB2312, in GBK only
                      Conversion{"gbkBeyondGb2312", "\xEA\xB2\xB5\xA4\xC2\xDB\xCC\xB3 \xE9\x46",
                                 L"瓴丹论坛 镕"},
                      // "昞", whose second byte is a backslash: a byte-wise path split would cut it
                      Conversion{"backslashTrailByte", "\x95\x5C", L"\x661E"},
                      // What 936 cannot spell, without look-alikes: each in its foreign form, a
                      // surrogate pair as one; a real '?' and the euro (0x80) stay GBK.
                      Conversion{"foreignCharacters",
                                 "\xFF"
                                 "0000A0"
                                 "\xFF"
                                 "0000DF"
                                 "?\x80\xFF"
                                 "002122\xFF"
                                 "002713",
                                 L"\u00a0\u00df?\u20ac\u2122\u2713"},
                      Conversion{"surrogatePair",
                                 "\xFF"
                                 "01F600\xD6\xD0",
                                 L"\U0001F600\u4e2d"},
                      // "C:\한글 #1 预览": a folder 936 cannot spell in full.
                      Conversion{"hangulFolder",
                                 "C:\\\xFF"
                                 "00D55C\xFF"
                                 "00AE00 #1 \xD4\xA4\xC0\xC0",
                                 L"C:\\\ud55c\uae00 #1 \u9884\u89c8"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ld
