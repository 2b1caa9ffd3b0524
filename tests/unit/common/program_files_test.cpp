#include "common/program_files.h"

#include <gtest/gtest.h>

namespace ld {
namespace {

struct DirectoryCase {
  const char* programPath;
  char separator;
  const char* directory;
};

class ProgramDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(ProgramDirectoryTest, isEverythingBeforeTheLastSeparator) {
  const auto& c = GetParam();
  EXPECT_EQ(ProgramDirectoryOf(c.programPath, c.separator), c.directory);
}

INSTANTIATE_TEST_SUITE_P(
    BothSeparators, ProgramDirectoryTest,
    ::testing::Values(DirectoryCase{"C:\\tools\\ld\\preview.exe", '\\', "C:\\tools\\ld"},
                      DirectoryCase{"C:\\preview.exe", '\\', "C:"},
                      DirectoryCase{"D:\\a b\\\xd6\xd0\xce\xc4\\p.exe", '\\',
                                    "D:\\a b\\\xd6\xd0\xce\xc4"},
                      DirectoryCase{"/opt/ld/preview", '/', "/opt/ld"},
                      DirectoryCase{"/preview", '/', ""},
                      DirectoryCase{"/home/u/a b/preview", '/', "/home/u/a b"},
                      // A path written with the other separator has no directory part.
                      DirectoryCase{"/opt/ld/preview", '\\', ""}, DirectoryCase{"", '/', ""}));

TEST(ProgramDirectoryTest, wideRuleIsTheSame) {
  EXPECT_EQ(ProgramDirectoryOf(L"C:\\tools\\ld\\p.exe", L'\\'), L"C:\\tools\\ld");
  EXPECT_EQ(ProgramDirectoryOf(L"C:\\p.exe", L'\\'), L"C:");
  EXPECT_EQ(ProgramDirectoryOf(L"D:\\\u4e2d\u6587 \u263a\\p.exe", L'\\'),
            L"D:\\\u4e2d\u6587 \u263a");
  EXPECT_EQ(ProgramDirectoryOf(L"p.exe", L'\\'), L"");
}

TEST(ProgramFilePath, joinsDirectorySeparatorAndNameWithNothingDoubled) {
  EXPECT_EQ(ProgramFilePath("C:", '\\', "css.css"), "C:\\css.css");
  EXPECT_EQ(ProgramFilePath("", '/', "css.css"), "/css.css");
  EXPECT_EQ(ProgramFilePath("/opt/ld", '/', "\xe6\x95\x88\xe6\x9e\x9c.html"),
            "/opt/ld/\xe6\x95\x88\xe6\x9e\x9c.html");
}

TEST(ProgramFiles, runningProgramFilesLieBesideTheTestProgram) {
  const auto files = RunningProgramFiles();
  const std::filesystem::path self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(self.is_absolute());
  EXPECT_TRUE(std::filesystem::exists(self));
  EXPECT_EQ(files.previewFile.parent_path(), self.parent_path());
  EXPECT_EQ(files.previewFile.filename(), std::filesystem::path(u8"\u6548\u679c.html"));
  EXPECT_EQ(files.styleFile.parent_path(), self.parent_path());
  EXPECT_EQ(files.styleFile.filename(), "css.css");
}

}  // namespace
}  // namespace ld
