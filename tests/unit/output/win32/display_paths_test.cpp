/*
 * Windows counterpart of the POSIX path checks. Each program directory is given as wide text, and
 * the single recorded Address write is expected as narrow bytes in the encoding the case comment
 * names. The helpers below spell the preview file's path the ways a file URL may write it.
 * PlatformShellCases combines those spellings into handed and refused addresses for the shared
 * OpenInSystemBrowser test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/display.h"
#include "shell_cases.h"
#include "support/fake_controls.h"

namespace ld {
namespace {

using testing::FakeControls;

const std::string kViewNumber = std::to_string(static_cast<int>(ControlId::BrowserView));

TEST(DisplayTask, pointsTheViewAtPreviewFileWithOneRequestAndNothingElse) {
  struct Case {
    const wchar_t* directory;
    const char* address;
  };
  // The plain path in GBK: "效果.html"; "中文" in a directory with a space.
  const Case cases[] = {
      {L"C:\\tools\\ld", "C:\\tools\\ld\\\xd0\xa7\xb9\xfb.html"},
      {L"D:\\a b\\\u4e2d\u6587", "D:\\a b\\\xd6\xd0\xce\xc4\\\xd0\xa7\xb9\xfb.html"},
      // A program in a drive's root: the drive name alone.
      {L"D:", "D:\\\xd0\xa7\xb9\xfb.html"},
  };
  for (const Case& c : cases) {
    FakeControls controls;
    // For the drive-only directory "D:", exactly one backslash must fall between the drive name
    // and the file name.
    DisplayTask(controls, ProgramFilesIn(c.directory));
    EXPECT_EQ(controls.Writes(),
              std::vector<std::string>{"Address " + kViewNumber + " " + c.address})
        << c.address;
  }
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

// Turns every backslash into a forward slash, so "C:\a b" becomes "C:/a b".
Text WithSlashes(Text path) {
  for (char& c : path) {
    c = c == '\\' ? '/' : c;
  }
  return path;
}

// Raises only the bytes a through z, so bytes of multi-byte characters stay as they are.
Text AsciiInCapitals(Text text) {
  for (char& c : text) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

// Only spaces are encoded: "a b" becomes "a%20b".
Text SpacesEncoded(const Text& text) {
  Text encoded;
  for (const char c : text) {
    encoded += c == ' ' ? Text("%20") : Text(1, c);
  }
  return encoded;
}

}  // namespace

// Refused cases name the style sheet, the folder, system files, shares in three spellings, a
// device path, or the page's path with more after it.
std::vector<ShellCase> PlatformShellCases(const ProgramFiles& files) {
  const Text page = PathText(files.previewFile);
  const Text directory = PathText(files.previewFile.parent_path());
  return {
      // As Wine's control reports the page, and as Windows' engine writes a file URL.
      {"pageWineForm", "file://" + page, true},
      {"pageFileUrl", "file:///" + WithSlashes(page), true},
      {"pageSpacesEncoded", "file:///" + SpacesEncoded(WithSlashes(page)), true},
      {"pageInOtherCase", AsciiInCapitals("file:///" + WithSlashes(page)), true},
      {"pageAtAnAnchor", "file:///" + WithSlashes(page) + "#top", true},
      {"pagePlainPath", page, true},
      {"styleSheet", "file:///" + WithSlashes(PathText(files.styleFile)), false},
      {"programFolder", "file:///" + WithSlashes(directory) + "/", false},
      {"systemProgram", "file:///C:/Windows/notepad.exe", false},
      {"systemFolderPlain", "C:\\Windows\\", false},
      {"shareProgram", "\\\\fileserver\\share\\setup.exe", false},
      {"shareFileUrl", "file://fileserver/share/setup.exe", false},
      {"shareFileUrlFourSlashes", "file:////fileserver/share/setup.exe", false},
      {"pageWithAnotherEnding", "file:///" + WithSlashes(page) + ".exe", false},
      {"deviceName", "\\\\.\\C:", false},
  };
}

}  // namespace ld
