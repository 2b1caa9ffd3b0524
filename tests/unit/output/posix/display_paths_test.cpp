/*
 * Checks, for POSIX paths, that DisplayTask makes exactly one Address write for the browser view,
 * naming the preview file in the given program directory. It also supplies this platform's address
 * forms for the shared OpenInSystemBrowser test. That test appends them to its own scheme cases
 * and expects each handed case to reach the shell unchanged, and every other case to reach it not
 * at all.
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

// The view's enum value as decimal text, matching the number in a recorded write of the form
// "Address <number> <address>".
const std::string kViewNumber = std::to_string(static_cast<int>(ControlId::BrowserView));

TEST(DisplayTask, pointsTheViewAtPreviewFileWithOneRequestAndNothingElse) {
  struct Case {
    const char* directory;
    const char* address;
  };
  // "效果.html" in the file system's encoding; "中文" in a directory with a space.
  const Case cases[] = {
      {"/opt/ld", "/opt/ld/\xe6\x95\x88\xe6\x9e\x9c.html"},
      {"/home/u/a b/\xe4\xb8\xad\xe6\x96\x87",
       "/home/u/a b/\xe4\xb8\xad\xe6\x96\x87/\xe6\x95\x88\xe6\x9e\x9c.html"},
      // A program in the root directory: no separator doubled.
      {"", "/\xe6\x95\x88\xe6\x9e\x9c.html"},
  };
  for (const Case& c : cases) {
    FakeControls controls;
    // Comparing the whole write list proves that no other control was touched and no second
    // request was made.
    DisplayTask(controls, ProgramFilesIn(c.directory));
    EXPECT_EQ(controls.Writes(),
              std::vector<std::string>{"Address " + kViewNumber + " " + c.address})
        << c.directory;
  }
}

}  // namespace
}  // namespace ld

namespace ld {

// The cases are built from files rather than fixed paths, so they follow the scratch folder the
// shared test chooses, with its space and non-ASCII letters.
std::vector<ShellCase> PlatformShellCases(const ProgramFiles& files) {
  const Text page = PathText(files.previewFile);
  const Text directory = PathText(files.previewFile.parent_path());
  return {
      // As the engine reports the page, its letters decoded or percent-encoded.
      {"pageDecoded", "file://" + page, true},
      {"pageEncoded", "file://" + PageAddressOfFile(files.previewFile), true},
      {"pageOnThisHost", "file://localhost" + page, true},
      {"pageAtAnAnchor", "file://" + page + "#top", true},
      {"pagePlainPath", page, true},
      {"pageByAWayRound",
       "file://" + directory + "/../" + PathText(files.previewFile.parent_path().filename()) + "/" +
           PathText(files.previewFile.filename()),
       true},
      {"styleSheet", "file://" + PathText(files.styleFile), false},
      {"programFolder", "file://" + directory + "/", false},
      {"systemFolder", "file:///etc/", false},
      {"systemFile", "file:///etc/passwd", false},
      {"systemFilePlain", "/etc/passwd", false},
      {"anotherHost", "file://fileserver" + page, false},
      {"pageWithAnotherEnding", "file://" + page + ".desktop", false},
      {"pageEncodedEnding", "file://" + page + "%00.desktop", false},
  };
}

}  // namespace ld
