#include "common/file_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/scratch_dir.h"

namespace ld {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileIoTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch_{"ld-file-io"};
  const std::filesystem::path& dir_ = scratch_.path();
};

struct RewriteCase {
  const char* name;
  std::string before;  // what the file holds first, "-" for no file at all
  std::string after;
};

class FileRewriteTest : public FileIoTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(FileRewriteTest, theFileHoldsExactlyTheNewBytes) {
  const auto& c = GetParam();
  const auto file = dir_ / std::filesystem::path(u8"\u6548\u679c.html");  // 效果.html
  if (c.before != "-") {
    ASSERT_TRUE(WriteWholeFile(file, c.before));
    ASSERT_EQ(ReadAll(file), c.before);
  }
  ASSERT_TRUE(WriteWholeFile(file, c.after));
  EXPECT_EQ(std::filesystem::file_size(file), c.after.size());
  EXPECT_EQ(ReadAll(file), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileRewriteTest,
    ::testing::Values(
        RewriteCase{"newFile", "-", std::string("a\0\xff\r\nb", 6)},
        RewriteCase{"shorterThanBefore", std::string(100000, 'x'), std::string("a\0\xff\r\nb", 6)},
        RewriteCase{"longerThanBefore", "<p>old</p>", std::string(300000, '\xb5') + "end"},
        RewriteCase{"sameLengthOtherBytes", "abcdef", "ABCDEF"},
        RewriteCase{"emptied", std::string(4096, 'x'), ""},
        RewriteCase{"emptyToBytes", "", "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileIoTest, aDirectoryInTheFilesPlace_failsAndStaysADirectory) {
  const auto file = dir_ / "css.css";
  std::filesystem::create_directory(file);
  std::filesystem::create_directory(file / "inside");
  EXPECT_FALSE(WriteWholeFile(file, "a{}"));
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

TEST_F(FileIoTest, aReadOnlyFile_failsAndKeepsItsBytes) {
  const auto file = dir_ / "page.html";
  ASSERT_TRUE(WriteWholeFile(file, "<p>kept</p>"));
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // A process that may write any file (root on Linux) opens it all the same.
  if (std::ofstream(file, std::ios::app)) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    GTEST_SKIP() << "this process may write read-only files";
  }
  EXPECT_FALSE(WriteWholeFile(file, "new"));
  EXPECT_EQ(ReadAll(file), "<p>kept</p>");
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(FileIoTest, writingIntoAMissingDirectoryFailsQuietly) {
  EXPECT_FALSE(WriteWholeFile(dir_ / "missing" / "page.html", "x"));
}

TEST_F(FileIoTest, deletionRemovesAFileButNeverADirectory) {
  const auto file = dir_ / "page.html";
  WriteWholeFile(file, "x");
  EXPECT_TRUE(DeleteFileQuietly(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(DeleteFileQuietly(file));
  std::filesystem::create_directory(file);
  EXPECT_FALSE(DeleteFileQuietly(file));
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// A preview's worker keeps writing the page while the program ends: once the end has closed the
// gate, the file is gone and stays gone, whatever the worker was doing at that moment.
TEST_F(FileIoTest, previewFileGate_closedWhileAWorkerWrites_leavesNoFileBehind) {
  const auto file = dir_ / "page.html";
  const std::string page(4 << 20, 'p');
  for (int round = 0; round < 20; ++round) {
    PreviewFileGate gate;
    std::atomic<int> writes{0};
    std::atomic<int> writesBegunAfterTheEnd{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
      while (!stop) {
        const bool afterTheEnd = ended;
        if (gate.Write(file, page)) {
          ++writes;
          writesBegunAfterTheEnd += afterTheEnd ? 1 : 0;
        }
      }
    });
    while (writes < 1 + round % 3) {
      std::this_thread::yield();
    }
    gate.CloseAndRemove(file);
    ended = true;
    EXPECT_FALSE(std::filesystem::exists(file)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    worker.join();
    EXPECT_FALSE(std::filesystem::exists(file)) << "round " << round;
    EXPECT_EQ(writesBegunAfterTheEnd, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace ld
