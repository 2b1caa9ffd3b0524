#include <gtest/gtest.h>

#include "common/program_files.h"

namespace ld {
namespace {

TEST(ProgramFilesOnLinux, lieBesideTheProgramWithNoSeparatorDoubled) {
  EXPECT_EQ(ProgramFilesIn("/opt/ld").previewFile.native(),
            "/opt/ld/\xe6\x95\x88\xe6\x9e\x9c.html");  // 效果.html in UTF-8
  EXPECT_EQ(ProgramFilesIn("/opt/ld").styleFile.native(), "/opt/ld/css.css");
  // A program in the root directory.
  EXPECT_EQ(ProgramFilesIn("").previewFile.native(), "/\xe6\x95\x88\xe6\x9e\x9c.html");
}

TEST(PageAddressOfFile, keepsPlainPathsAndEncodesWhatAPageCouldChange) {
  EXPECT_EQ(PageAddressOfFile("/opt/ld/css.css"), "/opt/ld/css.css");
  EXPECT_EQ(PageAddressOfFile("/home/u/a b/\xe4\xb8\xad/css.css"),
            "/home/u/a%20b/%E4%B8%AD/css.css");
  EXPECT_EQ(PageAddressOfFile("/x/50%#?\"'<>/css.css"), "/x/50%25%23%3F%22%27%3C%3E/css.css");
}

TEST(PathText, isTheFileSystemsOwnBytes) {
  EXPECT_EQ(PathText("/home/u/a b/\xe4\xb8\xad/\xe6\x95\x88\xe6\x9e\x9c.html"),
            "/home/u/a b/\xe4\xb8\xad/\xe6\x95\x88\xe6\x9e\x9c.html");
}

}  // namespace
}  // namespace ld
