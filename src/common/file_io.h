#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

namespace ld {

// Creates the file, or overwrites an existing one in place and cuts it to the new length, so that
// it holds exactly the given bytes. Callers ignore the result: a failed write is not reported
// anywhere. Returns whether every byte was written. Each backend's folder defines it.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Deletes the file if it can; the result is ignored by the system, returned for tests.
bool DeleteFileQuietly(const std::filesystem::path& file);

// The writes of PreviewFile against the program's end. A preview's worker may still be writing the
// file when the window has closed and removed it; the program ends without waiting for its tasks,
// which would leave the file, whole or cut short, behind. So the end waits for a write in
// progress, removes the file, and lets no later write begin.
class PreviewFileGate {
 public:
  // Writes the file as WriteWholeFile does, unless the gate is closed; false when it did not write
  // every byte.
  bool Write(const std::filesystem::path& file, std::string_view bytes);
  // Waits for a write in progress, removes the file, and closes the gate for good.
  void CloseAndRemove(const std::filesystem::path& file);

 private:
  std::mutex mutex_;
  bool closed_ = false;
};

// The gate of the process's PreviewFile.
PreviewFileGate& ProcessPreviewFileGate();

}  // namespace ld
