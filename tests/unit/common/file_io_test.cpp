#include "common/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "support/scratch_dir.h"

namespace ld {
namespace {

using testing::ReadAll;

class FileIoTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch_{"ld-file-io"};
  const std::filesystem::path& dir_ = scratch_.path();
};

std::vector<std::filesystem::path> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The two whole-file writes: in place for PreviewFile, replaced whole for StyleFile.
struct Writer {
  const char* name;
  bool (*write)(const std::filesystem::path&, std::string_view);
};
std::ostream& operator<<(std::ostream& out, const Writer& writer) {
  return out << writer.name;
}
const Writer kWriters[] = {{"inPlace", WriteWholeFile}, {"replaced", ReplaceWholeFile}};

struct RewriteCase {
  const char* name;
  std::string before;  // what the file holds first, "-" for no file at all
  std::string after;
};

std::ostream& operator<<(std::ostream& out, const RewriteCase& c) {
  return out << c.name;
}

class FileRewriteTest : public FileIoTest,
                        public ::testing::WithParamInterface<std::tuple<Writer, RewriteCase>> {};

TEST_P(FileRewriteTest, theFileHoldsExactlyTheNewBytes_andNothingElseIsLeftBeside) {
  const auto& [writer, c] = GetParam();
  const auto file = dir_ / std::filesystem::path(u8"\u6548\u679c.html");  // 效果.html
  if (c.before != "-") {
    ASSERT_TRUE(writer.write(file, c.before));
    ASSERT_EQ(ReadAll(file), c.before);
  }
  ASSERT_TRUE(writer.write(file, c.after));
  EXPECT_EQ(std::filesystem::file_size(file), c.after.size());
  EXPECT_EQ(ReadAll(file), c.after);
  EXPECT_EQ(NamesIn(dir_), std::vector<std::filesystem::path>{file.filename()});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileRewriteTest,
    ::testing::Combine(::testing::ValuesIn(kWriters),
                       ::testing::Values(RewriteCase{"newFile", "-",
                                                     std::string("a\0\xff\r\nb", 6)},
                                         RewriteCase{"shorterThanBefore", std::string(100000, 'x'),
                                                     std::string("a\0\xff\r\nb", 6)},
                                         RewriteCase{"longerThanBefore", "<p>old</p>",
                                                     std::string(300000, '\xb5') + "end"},
                                         RewriteCase{"sameLengthOtherBytes", "abcdef", "ABCDEF"},
                                         RewriteCase{"emptied", std::string(4096, 'x'), ""},
                                         RewriteCase{"emptyToBytes", "", "\r\n"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class FileWriterTest : public FileIoTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(FileWriterTest, aDirectoryInTheFilesPlace_failsAndStaysADirectory) {
  const auto file = dir_ / "css.css";
  std::filesystem::create_directory(file);
  std::filesystem::create_directory(file / "inside");
  EXPECT_FALSE(GetParam().write(file, "a{}"));
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_EQ(NamesIn(dir_), std::vector<std::filesystem::path>{"css.css"});
}

TEST_P(FileWriterTest, writingIntoAMissingDirectoryFailsQuietly) {
  EXPECT_FALSE(GetParam().write(dir_ / "missing" / "page.html", "x"));
}

INSTANTIATE_TEST_SUITE_P(Writers, FileWriterTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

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
TEST_F(FileIoTest, fileGate_closedWhileAWorkerWrites_leavesNoFileBehind) {
  const auto file = dir_ / "page.html";
  const std::string page(4 << 20, 'p');
  for (int round = 0; round < 20; ++round) {
    ProgramFileGate gate;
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

// A write that never ends (a stalled disk, a network folder gone) cannot keep the program alive:
// the end waits for it only so long, removes the page, and no later write begins.
TEST_F(FileIoTest, fileGate_aWriteThatNeverEnds_holdsTheEndOnlyForItsBound) {
  const auto file = dir_ / "page.html";
  ProgramFileGate gate;
  ASSERT_TRUE(gate.Write(file, "<p>page</p>"));
  std::mutex stalled;
  stalled.lock();
  std::atomic<bool> writing{false};
  std::atomic<bool> writeEnded{false};
  std::thread worker([&] {
    gate.Run([&] {
      writing = true;
      std::lock_guard wait(stalled);
      writeEnded = true;
      return true;
    });
  });
  while (!writing) {
    std::this_thread::yield();
  }
  gate.CloseAndRemove(file, std::chrono::milliseconds(100));
  EXPECT_FALSE(writeEnded) << "the end returned while the write still ran";
  EXPECT_FALSE(std::filesystem::exists(file));
  stalled.unlock();
  worker.join();
  EXPECT_FALSE(gate.Write(file, "<p>later</p>"));
  EXPECT_FALSE(gate.Replace(dir_ / "css.css", "a{}"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace ld
