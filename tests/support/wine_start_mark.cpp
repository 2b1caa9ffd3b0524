// Linked into every test program of the Windows build. Before anything else of the program runs, it
// leaves the file that LD_WINE_STARTED_MARK names, so that scripts/wine-run can tell a Wine that
// ended before the program began (and may start it once more) from a program that failed.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void LeaveStartedMark() {
  const char* path = std::getenv("LD_WINE_STARTED_MARK");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* mark = std::fopen(path, "wb")) std::fclose(mark);
}

}  // namespace
