#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/display.h"
#include "support/fake_controls.h"

namespace ld {
namespace {

using testing::FakeControls;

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
    DisplayTask(controls, ProgramFilesIn(c.directory));
    EXPECT_EQ(controls.Writes(),
              std::vector<std::string>{"Address " + kViewNumber + " " + c.address})
        << c.directory;
  }
}

}  // namespace
}  // namespace ld
