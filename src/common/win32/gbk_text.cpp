#include "common/win32/gbk_text.h"

#include <windows.h>

namespace ld {
namespace {
constexpr UINT kGbk = 936;
}  // namespace

std::wstring WideFromGbk(const Text& text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kGbk, 0, text.data(), size, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kGbk, 0, text.data(), size, wide.data(), length);
  return wide;
}

Text GbkFromWide(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(kGbk, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  Text text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbk, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace ld
