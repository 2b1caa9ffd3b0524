#pragma once

#include <string_view>

#include "common/text.h"

namespace ld {

// A snippet as the page's engine is to read it. The engine reads the page and css.css by code page
// 936, so each foreign character (common/foreign_characters.h) of the snippet is written in the
// form the engine decodes where it stands; every other byte stays as it is.

// A snippet spliced into the page, read as HTML from its start: a numeric character reference in
// text, comments, tags and attribute values, a CSS escape inside <style>, a \u escape inside
// <script> (two for a character beyond U+FFFF, as a script's strings hold it).
Text SpelledForPage(std::string_view snippet);

// A snippet that becomes css.css: a CSS escape wherever it stands.
Text SpelledForStyleSheet(std::string_view snippet);

}  // namespace ld
