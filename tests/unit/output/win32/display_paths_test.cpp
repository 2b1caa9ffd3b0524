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
    DisplayTask(controls, ProgramFilesIn(c.directory));
    EXPECT_EQ(controls.Writes(),
              std::vector<std::string>{"Address " + kViewNumber + " " + c.address})
        << c.address;
  }
}

}  // namespace
}  // namespace ld
