// What only a Linux file system has in a file's place, and a write cut off by the system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "common/file_io.h"
#include "support/scratch_dir.h"

namespace ld {
namespace {

using testing::ReadAll;

class PosixFileIoTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch_{"ld-file-io-posix"};
  const std::filesystem::path& dir_ = scratch_.path();
};

struct Writer {
  const char* name;
  bool (*write)(const std::filesystem::path&, std::string_view);
};

std::ostream& operator<<(std::ostream& out, const Writer& writer) {
  return out << writer.name;
}

class PosixFileWriterTest : public PosixFileIoTest, public ::testing::WithParamInterface<Writer> {};

// A FIFO named like the page would block a plain open until a reader came, and the program's end
// waits for a write in progress: the write leaves it alone at once instead.
TEST_P(PosixFileWriterTest, aFifoInTheFilesPlace_isLeftAloneWithoutWaiting) {
  const auto file = dir_ / std::filesystem::path(u8"\u6548\u679c.html");
  ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
  EXPECT_FALSE(GetParam().write(file, "<p>page</p>"));
  struct stat status {};
  ASSERT_EQ(lstat(file.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // With a reader waiting, the open would succeed: still not written.
  const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(GetParam().write(file, "<p>page</p>"));
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing reached the FIFO";
  close(reader);
}

TEST_P(PosixFileWriterTest, aSymbolicLinkInTheFilesPlace_isNotFollowed) {
  const auto elsewhere = dir_ / "diary.txt";
  { std::ofstream(elsewhere, std::ios::binary) << "dear diary"; }
  const auto file = dir_ / "css.css";
  std::filesystem::create_symlink(elsewhere, file);
  EXPECT_FALSE(GetParam().write(file, "a{}"));
  EXPECT_EQ(ReadAll(elsewhere), "dear diary");
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

INSTANTIATE_TEST_SUITE_P(Writers, PosixFileWriterTest,
                         ::testing::Values(Writer{"inPlace", WriteWholeFile},
                                           Writer{"replaced", ReplaceWholeFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system stops a write after some bytes (here the file-size limit, as a full disk, a kill or
// a power cut would): the style sheet the tool keeps is the old one, whole, and no part-written
// file is left beside it.
TEST_F(PosixFileIoTest, aReplacementStoppedAfterSomeBytes_leavesTheOldFileWhole) {
  const auto file = dir_ / "css.css";
  const std::string old = ".shop-nav { background: #0000cd; }\n" + std::string(1000, ' ');
  ASSERT_TRUE(ReplaceWholeFile(file, old));
  for (const rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{4096}, rlim_t{65536}}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit bound{limit, limit};
      setrlimit(RLIMIT_FSIZE, &bound);
      _exit(ReplaceWholeFile(file, std::string(1 << 20, 'n')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write was stopped at " << limit << " bytes";
    EXPECT_EQ(ReadAll(file), old) << "stopped at " << limit << " bytes";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "stopped at " << limit << " bytes";
  }
}

}  // namespace
}  // namespace ld
