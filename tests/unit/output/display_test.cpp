#include "output/display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell_cases.h"
#include "support/fake_controls.h"
#include "support/scratch_dir.h"

namespace ld {
namespace {

using testing::FakeControls;

TEST(DisplayTask, byDefaultPointsTheViewBesideTheRunningProgram) {
  FakeControls controls;
  DisplayTask(controls);
  EXPECT_EQ(controls.At(ControlId::BrowserView).address,
            PathText(RunningProgramFiles().previewFile));
  EXPECT_EQ(RunningProgramFiles().previewFile.parent_path(), RunningProgramPath().parent_path());
}

// A window that has been destroyed: every access ends the task.
class GoneControls : public FakeControls {
 public:
  Text Address(ControlId) override { throw WindowGone(); }
  void SetAddress(ControlId, Text) override { throw WindowGone(); }
};

TEST(DisplayTask, onAClosedWindowEndsThroughWindowGone) {
  GoneControls controls;
  EXPECT_THROW(DisplayTask(controls, ProgramFilesIn("/opt/ld")), WindowGone);
  EXPECT_TRUE(controls.Writes().empty());
}

class RecordingShell : public ShellPort {
 public:
  void Open(const Text& address) override { opened.push_back(address); }
  std::vector<Text> opened;
};

// Every address the view could report after a page navigated it, against what reaches the shell:
// the address exactly as reported, or nothing at all.
class OpenInSystemBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(directory_);
    files_ = ProgramFilesIn(directory_);
  }

  testing::ScratchDir scratch_{"ld-shell"};
  // A program folder with a space and Chinese characters: "预 览".
  const std::filesystem::path directory_ =
      scratch_.path() / std::filesystem::path(u8"\u9884 \u89c8");
  ProgramFiles files_;
};

TEST_F(OpenInSystemBrowserTest, handsOverOnlyTheWebThePreviewFileOrNothing_exactlyAsReported) {
  std::vector<ShellCase> cases = {
      // Nothing shown yet: the empty text goes to the shell, with no default put in its place.
      {"empty", "", true},
      // After the user followed a link inside the preview.
      {"httpLink", "http://127.0.0.1:18321/shop?id=1#top", true},
      {"httpsInCapitals", "HTTPS://shop.example.com/item", true},
      {"script", "javascript:alert(1)", false},
      {"blankPage", "about:blank", false},
      {"ftp", "ftp://example.com/setup.exe", false},
      {"httpWithoutSlashes", "http:setup.exe", false},
      {"mail", "mailto:someone@example.com", false},
      {"anotherScheme", "ms-settings:privacy", false},
  };
  for (ShellCase& c : PlatformShellCases(files_)) {
    cases.push_back(std::move(c));
  }
  for (const ShellCase& c : cases) {
    FakeControls controls;
    controls.At(ControlId::BrowserView).address = c.address;
    RecordingShell shell;
    OpenInSystemBrowser(controls, shell, files_);
    EXPECT_EQ(shell.opened, c.handed ? std::vector<Text>{c.address} : std::vector<Text>{})
        << c.name << ": " << c.address;
    EXPECT_TRUE(controls.Writes().empty()) << c.name;
  }
}

class RemovePreviewFileTest : public ::testing::Test {
 protected:
  void SetUp() override { files_ = ProgramFilesIn(dir_.string()); }

  static void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

  testing::ScratchDir scratch_{"ld-output"};
  const std::filesystem::path& dir_ = scratch_.path();
  ProgramFiles files_;
};

TEST_F(RemovePreviewFileTest, deletesPreviewFileAndKeepsStyleFileAndTheRest) {
  Touch(files_.previewFile);
  Touch(files_.styleFile);
  Touch(dir_ / "other.html");
  RemovePreviewFile(files_);
  EXPECT_FALSE(std::filesystem::exists(files_.previewFile));
  EXPECT_TRUE(std::filesystem::exists(files_.styleFile));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "other.html"));
}

TEST_F(RemovePreviewFileTest, withoutAnyPreviewChangesNothingAndReportsNothing) {
  Touch(files_.styleFile);
  EXPECT_NO_THROW(RemovePreviewFile(files_));
  EXPECT_TRUE(std::filesystem::exists(files_.styleFile));
  EXPECT_NO_THROW(RemovePreviewFile(ProgramFilesIn((dir_ / "missing").string())));
}

}  // namespace
}  // namespace ld
