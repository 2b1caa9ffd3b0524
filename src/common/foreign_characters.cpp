#include "common/foreign_characters.h"

namespace ld {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

Text ForeignCharacter(char32_t codePoint) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (IsSurrogate(codePoint) || codePoint > kLastCodePoint) {
    codePoint = kReplacementCharacter;
  }
  Text form(kForeignCharacterSize, kForeignCharacterLead);
  for (std::size_t i = kForeignCharacterSize - 1; i >= 1; --i) {
    form[i] = kHex[codePoint & 0xF];
    codePoint >>= 4;
  }
  return form;
}

std::optional<char32_t> ForeignCharacterAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != kForeignCharacterLead ||
      text.size() - at < kForeignCharacterSize) {
    return std::nullopt;
  }
  char32_t codePoint = 0;
  for (std::size_t i = 1; i < kForeignCharacterSize; ++i) {
    const int digit = HexDigitValue(text[at + i]);
    if (digit < 0) {
      return std::nullopt;
    }
    codePoint = codePoint * 16 + static_cast<char32_t>(digit);
  }
  if (IsSurrogate(codePoint) || codePoint > kLastCodePoint) {
    return std::nullopt;
  }
  return codePoint;
}

}  // namespace ld
