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
  if (IsSurrogate(codePoint) || codePoint > kLastCodePoint) {
    codePoint = kReplacementCharacter;
  }
  Text form(1, kForeignCharacterLead);
  AppendHex(codePoint, kForeignCharacterSize - 1, form);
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

void AppendHex(char32_t value, std::size_t minimumDigits, Text& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char digits[8];
  std::size_t count = 0;
  do {
    digits[count++] = kHex[value & 0xF];
    value >>= 4;
  } while (value != 0 || count < minimumDigits);
  while (count > 0) {
    out += digits[--count];
  }
}

Text CharacterReference(char32_t codePoint) {
  Text reference = "&#x";
  AppendHex(codePoint, 1, reference);
  reference += ';';
  return reference;
}

}  // namespace ld
