#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/file_io.h"
#include "common/program_files.h"
#include "support/scratch_dir.h"

namespace ld {
namespace {

TEST(ProgramFilesOnWindows, lieBesideTheProgramWithNoSeparatorDoubled) {
  EXPECT_EQ(ProgramFilesIn(L"C:\\tools\\ld").previewFile.native(),
            L"C:\\tools\\ld\\\u6548\u679c.html");
  EXPECT_EQ(ProgramFilesIn(L"C:\\tools\\ld").styleFile.native(), L"C:\\tools\\ld\\css.css");
  // A program in a drive's root: the drive name alone, then the separator.
  EXPECT_EQ(ProgramFilesIn(L"D:").previewFile.native(), L"D:\\\u6548\u679c.html");
}

TEST(PathText, isTheGbkPathWhateverTheSystemsCodePage) {
  // "D:\中文 目录\效果.html" in GBK.
  EXPECT_EQ(PathText(L"D:\\\u4e2d\u6587 \u76ee\u5f55\\\u6548\u679c.html"),
            "D:\\\xd6\xd0\xce\xc4 \xc4\xbf\xc2\xbc\\\xd0\xa7\xb9\xfb.html");
}

TEST(PageAddressOfFile, isThePlainPathInGbk_withWhatThePageWouldMisreadWrittenOut) {
  // What 936 cannot spell as references, '#' and '%' as escapes of the address, '&' as "&amp;".
  EXPECT_EQ(PageAddressOfFile(L"C:\\a b\\\u4e2d\\css.css"), "C:\\a b\\\xd6\xd0\\css.css");
  EXPECT_EQ(PageAddressOfFile(L"C:\\Users\\\ud55c\uae00 #1 \u9884\u89c8\\css.css"),
            "C:\\Users\\&#xD55C;&#xAE00; %231 \xd4\xa4\xc0\xc0\\css.css");
  EXPECT_EQ(PageAddressOfFile(L"D:\\Mu\u00f1oz\\K\u00f6ln 100%\\R&D \U0001F600\\css.css"),
            "D:\\Mu&#xF1;oz\\K&#xF6;ln 100%25\\R&amp;D &#x1F600;\\css.css");
}

TEST(ProgramFilesOnWindows, aDirectoryThatGbkCannotSpellStillHoldsTheFiles) {
  // Korean and a smiling face: outside GBK, but the file calls take the wide path.
  testing::ScratchDir scratch("ld-wide-dir");
  const std::filesystem::path dir = scratch.path() / L"\uac00\u263a dir";
  std::filesystem::create_directories(dir);
  const ProgramFiles files = ProgramFilesIn(dir);
  ASSERT_TRUE(WriteWholeFile(files.previewFile, "<html>\xd0\xa7</html>"));
  std::ifstream in(files.previewFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<html>\xd0\xa7</html>");
  in.close();
  EXPECT_TRUE(DeleteFileQuietly(files.previewFile));
  EXPECT_FALSE(std::filesystem::exists(files.previewFile));
}

}  // namespace
}  // namespace ld
