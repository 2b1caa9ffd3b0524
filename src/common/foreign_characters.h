#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/text.h"

namespace ld {

// A character that code page 936 cannot spell (NBSP, ™, Hangul, an emoji) crosses from the Windows
// controls into a Text as the byte 0xFF and its code point in six upper-case hex digits. GBK and
// GB18030 never hold the byte 0xFF, so the form cannot be mistaken for a character of either, and
// the Text still goes back to UTF-16 whole. It never reaches a file: the composition rewrites it
// in the form the engine decodes where it stands.
inline constexpr char kForeignCharacterLead = '\xFF';
inline constexpr std::size_t kForeignCharacterSize = 7;

// The form of one code point (a lone surrogate is written as U+FFFD).
Text ForeignCharacter(char32_t codePoint);

// The code point of the form that starts at text[at], if a whole one does.
std::optional<char32_t> ForeignCharacterAt(std::string_view text, std::size_t at);

// Appends the value in upper-case hex digits, at least minimumDigits of them.
void AppendHex(char32_t value, std::size_t minimumDigits, Text& out);

// The numeric character reference of the code point ("&#x2122;"), which the engine decodes in a
// page's text and attribute values.
Text CharacterReference(char32_t codePoint);

}  // namespace ld
