#include "composition/engine_spelling.h"

#include <gtest/gtest.h>

#include <string>

#include "common/foreign_characters.h"

namespace ld {
namespace {

const Text kCheck = ForeignCharacter(0x2713);   // ✓
const Text kSmile = ForeignCharacter(0x1F600);  // 😀, beyond U+FFFF

TEST(SpelledForPage, eachForeignCharacterTakesTheFormOfWhereItStands) {
  struct Case {
    const char* name;
    Text snippet;
    Text spelled;
  };
  const Text odd(
      "\x81\x30\x81\x30<style>\xff"
      "12\x80\xfe\x00",
      17);
  const Case cases[] = {
      {"quotedTagTextOpensNoStyle", "<p title=\"<style>\" a='>'>" + kCheck,
       "<p title=\"<style>\" a='>'>&#x2713;"},
      {"styleNamesOnlyThatTag", "<styles>" + kCheck + "<style>" + kCheck,
       "<styles>&#x2713;<style>\\2713 "},
      {"scriptEndsOnlyAtItsEndTag", "<Script>'" + kSmile + "</scripts>'</SCRIPT\t>" + kSmile,
       "<Script>'\\uD83D\\uDE00</scripts>'</SCRIPT\t>&#x1F600;"},
      {"commentHidesTags", "<!-- <script> -->" + kCheck, "<!-- <script> -->&#x2713;"},
      {"endTagClosesTheStyle", "<style>" + kCheck + "</style>" + kCheck,
       "<style>\\2713 </style>&#x2713;"},
      // Nothing foreign: every byte as it was, odd ones, a lone 0xFF and GB18030's four-byte
      // characters (the Linux code box's) included.
      {"otherBytesStay", odd, odd},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpelledForPage(c.snippet), c.spelled) << c.name;
  }
}

TEST(SpelledForStyleSheet, isACssEscapeWhereverTheCharacterStands) {
  EXPECT_EQ(SpelledForStyleSheet("a{content:'" + kSmile + "'} <script>" + kCheck + "\xd6\xd0"),
            "a{content:'\\1F600 '} <script>\\2713 \xd6\xd0");
}

}  // namespace
}  // namespace ld
