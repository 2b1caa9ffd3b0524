// A style sheet that another program holds open (an editor, a virus scanner) cannot be replaced:
// the old file stays whole and nothing part-written is left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>

#include "common/file_io.h"
#include "support/scratch_dir.h"

namespace ld {
namespace {

using testing::ReadAll;

TEST(Win32FileIoTest, aStyleSheetHeldOpenElsewhere_staysWhole_andNoNewFileIsLeftBeside) {
  testing::ScratchDir scratch("ld-file-io-win32");
  const auto file = scratch.path() / "css.css";
  ASSERT_TRUE(ReplaceWholeFile(file, ".old { color: red; }"));
  // Shared for reading and writing, not for deletion or renaming, as many programs open a file.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReplaceWholeFile(file, ".new { color: blue; }"));
  CloseHandle(held);
  EXPECT_EQ(ReadAll(file), ".old { color: red; }");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
  EXPECT_TRUE(ReplaceWholeFile(file, ".new { color: blue; }"));
  EXPECT_EQ(ReadAll(file), ".new { color: blue; }");
}

}  // namespace
}  // namespace ld
