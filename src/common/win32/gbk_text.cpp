#include "common/win32/gbk_text.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "common/foreign_characters.h"

namespace ld {
namespace {

constexpr UINT kGbk = 936;
// Converted a block at a time: a block without a foreign character goes over in one call.
constexpr std::size_t kBlock = 256;

bool IsHighSurrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The GBK bytes of the part; usedDefault tells whether 936 could not spell some character of it.
// No best fit: a character without its own GBK code must not become a look-alike ("ß" as "ss").
Text Spelled(std::wstring_view part, bool& usedDefault) {
  BOOL used = FALSE;
  const int size = static_cast<int>(part.size());
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, part.data(), size, nullptr, 0,
                                         nullptr, &used);
  if (length <= 0) {
    usedDefault = true;
    return {};
  }
  Text text(static_cast<std::size_t>(length), '\0');
  used = FALSE;
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, part.data(), size, text.data(), length, nullptr,
                      &used);
  usedDefault = used != FALSE;
  return text;
}

// One character at a time, to learn which ones 936 cannot spell.
void AppendEachCharacter(std::wstring_view part, Text& text) {
  for (std::size_t i = 0; i < part.size();) {
    std::size_t length = 1;
    char32_t codePoint = part[i];
    if (IsHighSurrogate(part[i]) && i + 1 < part.size() && IsLowSurrogate(part[i + 1])) {
      length = 2;
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (part[i + 1] - 0xDC00);
    }
    bool foreign = false;
    const Text bytes = Spelled(part.substr(i, length), foreign);
    text += foreign ? ForeignCharacter(codePoint) : bytes;
    i += length;
  }
}

void AppendWide(std::string_view gbk, std::wstring& wide) {
  if (gbk.empty()) {
    return;
  }
  const int size = static_cast<int>(gbk.size());
  const int length = MultiByteToWideChar(kGbk, 0, gbk.data(), size, nullptr, 0);
  if (length <= 0) {
    return;
  }
  const std::size_t at = wide.size();
  wide.resize(at + static_cast<std::size_t>(length));
  MultiByteToWideChar(kGbk, 0, gbk.data(), size, wide.data() + at, length);
}

}  // namespace

std::wstring WideFromGbk(const Text& text) {
  std::wstring wide;
  std::size_t start = 0;
  for (std::size_t at = text.find(kForeignCharacterLead); at != Text::npos;
       at = text.find(kForeignCharacterLead, at + 1)) {
    const std::optional<char32_t> foreign = ForeignCharacterAt(text, at);
    if (!foreign) {
      continue;
    }
    AppendWide(std::string_view(text).substr(start, at - start), wide);
    if (*foreign >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((*foreign - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((*foreign - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(*foreign);
    }
    start = at + kForeignCharacterSize;
    at = start - 1;
  }
  AppendWide(std::string_view(text).substr(start), wide);
  return wide;
}

Text GbkFromWide(std::wstring_view wide) {
  Text text;
  for (std::size_t i = 0; i < wide.size();) {
    std::size_t length = std::min(kBlock, wide.size() - i);
    // A surrogate pair stays in one block.
    if (i + length < wide.size() && IsHighSurrogate(wide[i + length - 1])) {
      ++length;
    }
    const std::wstring_view block = wide.substr(i, length);
    bool foreign = false;
    const Text bytes = Spelled(block, foreign);
    if (foreign) {
      AppendEachCharacter(block, text);
    } else {
      text += bytes;
    }
    i += length;
  }
  return text;
}

}  // namespace ld
