#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

namespace ld {

// Both writes below touch only regular files: a path that names anything else (a directory, a
// FIFO, a device, a symbolic link) is left alone and the write fails at once, without waiting for
// a reader or following the link. Callers ignore the result, as no failed write is reported
// anywhere; it tells whether every byte reached the file. Each backend's folder defines them.

// Creates the file, or overwrites it in place and cuts it to the new length: the fast write, for
// PreviewFile, which never outlives the program.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Replaces the file whole: the bytes go to a new file beside it, flushed to the disk, which is then
// renamed over the old one. A close, a kill or a power cut at any moment leaves the old content or
// the new one, never a mix: for the files the tool keeps (StyleFile). A failed write leaves the old
// file as it was and no new file behind.
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Deletes the file if it can; the result is ignored by the system, returned for tests.
bool DeleteFileQuietly(const std::filesystem::path& file);

// The writes of the program's files against the program's end. The program ends without waiting
// for its tasks, so a preview's worker may still be writing PreviewFile or StyleFile when the
// window has gone; PreviewFile would then stay behind, whole or cut short, and StyleFile's write
// would be cut off. The end waits for a write in progress (for a bounded time), removes
// PreviewFile, and lets no later write begin.
class ProgramFileGate {
 public:
  static constexpr std::chrono::milliseconds kEndWait{2000};

  // Runs one write of a program file unless the gate is closed; false when it did not run or did
  // not write every byte.
  bool Run(const std::function<bool()>& write);
  // WriteWholeFile and ReplaceWholeFile through the gate.
  bool Write(const std::filesystem::path& file, std::string_view bytes);
  bool Replace(const std::filesystem::path& file, std::string_view bytes);
  // Closes the gate for good, waits up to `wait` for a write in progress, and removes the preview
  // file. A write still running after the wait (a stalled disk, a network folder) is left to the
  // program's end.
  void CloseAndRemove(const std::filesystem::path& previewFile,
                      std::chrono::milliseconds wait = kEndWait);

 private:
  std::timed_mutex mutex_;
  std::atomic<bool> closed_{false};
};

// The gate of the process's own files.
ProgramFileGate& ProcessFileGate();

}  // namespace ld
