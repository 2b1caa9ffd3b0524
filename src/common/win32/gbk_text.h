#pragma once

#include <string>
#include <string_view>

#include "common/text.h"

namespace ld {

// Texts cross to Win32 as UTF-16 converted with code page 936 (GBK) whatever the system's own
// code page, so a Windows set to another language still reads the Chinese texts right. The W
// functions are called with them. What 936 spells becomes its GBK bytes; any other character
// (found without best-fit look-alikes) takes its foreign-character form, so nothing is lost on
// the way back to UTF-16.
std::wstring WideFromGbk(const Text& text);
Text GbkFromWide(std::wstring_view wide);

}  // namespace ld
