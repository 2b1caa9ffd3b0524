#include "composition/engine_spelling.h"

#include <optional>

#include "common/foreign_characters.h"

namespace ld {
namespace {

enum class Where { Text, Tag, Comment, Style, Script };

void AppendEscaped(char32_t codePoint, Where where, Text& out) {
  switch (where) {
    case Where::Style:
      // The space ends the escape and is taken with it, whatever follows.
      out += '\\';
      AppendHex(codePoint, 1, out);
      out += ' ';
      return;
    case Where::Script:
      if (codePoint >= 0x10000) {
        out += "\\u";
        AppendHex(0xD800 + ((codePoint - 0x10000) >> 10), 4, out);
        out += "\\u";
        AppendHex(0xDC00 + ((codePoint - 0x10000) & 0x3FF), 4, out);
      } else {
        out += "\\u";
        AppendHex(codePoint, 4, out);
      }
      return;
    case Where::Text:
    case Where::Tag:
    case Where::Comment:
      out += CharacterReference(codePoint);
      return;
  }
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}

// Whether text holds the lower-case word at the position, ASCII letters in either case.
bool HoldsAt(std::string_view text, std::size_t at, std::string_view lowerWord) {
  if (text.size() - at < lowerWord.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lowerWord.size(); ++i) {
    if (Lower(text[at + i]) != lowerWord[i]) {
      return false;
    }
  }
  return true;
}

// Where the text goes on after the '>' of a tag whose name starts at the position: a start tag
// <style> or <script> opens raw text, any other tag returns to text.
Where AfterTagNamed(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsNameCharacter(text[end])) {
    ++end;
  }
  const std::string_view name = text.substr(at, end - at);
  if (name.size() == 5 && HoldsAt(text, at, "style")) {
    return Where::Style;
  }
  if (name.size() == 6 && HoldsAt(text, at, "script")) {
    return Where::Script;
  }
  return Where::Text;
}

// Whether the end tag of the raw text ("</style", "</script") starts at the position.
bool EndsRawText(std::string_view text, std::size_t at, std::string_view endTag) {
  if (!HoldsAt(text, at, endTag)) {
    return false;
  }
  const std::size_t next = at + endTag.size();
  if (next == text.size()) {
    return true;
  }
  const char c = text[next];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

// The bytes that decide where the text stands ('<', '>', quotes, '-', '!', '/') are below 0x40,
// so they are never the second byte of a GBK character: a byte-wise walk finds them whatever the
// characters around them; a letter is looked at only right after '<'.
Text SpelledForPage(std::string_view snippet) {
  if (snippet.find(kForeignCharacterLead) == std::string_view::npos) {
    return Text(snippet);
  }
  Text out;
  out.reserve(snippet.size());
  Where where = Where::Text;
  Where afterTag = Where::Text;
  char quote = '\0';
  for (std::size_t i = 0; i < snippet.size();) {
    if (const std::optional<char32_t> foreign = ForeignCharacterAt(snippet, i)) {
      AppendEscaped(*foreign, where, out);
      i += kForeignCharacterSize;
      continue;
    }
    const char c = snippet[i];
    switch (where) {
      case Where::Text:
        if (HoldsAt(snippet, i, "<!--")) {
          out += "<!--";
          i += 4;
          where = Where::Comment;
          continue;
        }
        if (c == '<' && i + 1 < snippet.size()) {
          const bool endTag = snippet[i + 1] == '/';
          const std::size_t name = i + (endTag ? 2 : 1);
          if (name < snippet.size() && IsLetter(snippet[name])) {
            where = Where::Tag;
            afterTag = endTag ? Where::Text : AfterTagNamed(snippet, name);
            quote = '\0';
          }
        }
        break;
      case Where::Tag:
        if (quote != '\0') {
          quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          where = afterTag;
        }
        break;
      case Where::Comment:
        if (HoldsAt(snippet, i, "-->")) {
          out += "-->";
          i += 3;
          where = Where::Text;
          continue;
        }
        break;
      case Where::Style:
      case Where::Script:
        if (c == '<' && EndsRawText(snippet, i, where == Where::Style ? "</style" : "</script")) {
          where = Where::Tag;
          afterTag = Where::Text;
          quote = '\0';
        }
        break;
    }
    out += c;
    ++i;
  }
  return out;
}

Text SpelledForStyleSheet(std::string_view snippet) {
  if (snippet.find(kForeignCharacterLead) == std::string_view::npos) {
    return Text(snippet);
  }
  Text out;
  out.reserve(snippet.size());
  for (std::size_t i = 0; i < snippet.size();) {
    if (const std::optional<char32_t> foreign = ForeignCharacterAt(snippet, i)) {
      AppendEscaped(*foreign, Where::Style, out);
      i += kForeignCharacterSize;
    } else {
      out += snippet[i++];
    }
  }
  return out;
}

}  // namespace ld
