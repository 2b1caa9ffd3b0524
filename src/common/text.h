#pragma once

#include <string>
#include <string_view>

namespace ld {

// Every text the system handles is a string of GBK bytes, passed on byte for byte: templates,
// snippets, markers, file contents and addresses. No code-page conversion happens on the way.
using Text = std::string;

// Whether the text starts with the prefix, ASCII letters in either case (the prefix in lower
// case): for the schemes of addresses, which URLs spell in any case.
inline bool StartsWithAsciiNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerPrefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace ld
