#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ld {

// The file names: "效果.html" and "css.css".
extern const std::filesystem::path kPreviewFileName;
extern const std::filesystem::path kStyleFileName;

// The directory part of a program's full path: everything before the last separator. A program in
// a drive's root gives the drive name alone ("C:"), a program in "/" gives the empty text. The
// wide form is the same rule over the paths Windows gives.
Text ProgramDirectoryOf(std::string_view programPath, char separator);
std::wstring ProgramDirectoryOf(std::wstring_view programPath, wchar_t separator);

// The program directory, the separator and the file name, with no separator doubled or dropped:
// "C:" and "效果.html" give "C:\效果.html"; "" gives "/效果.html".
Text ProgramFilePath(std::string_view programDirectory, char separator, std::string_view fileName);

// The two files a preview writes beside the program.
struct ProgramFiles {
  std::filesystem::path previewFile;
  std::filesystem::path styleFile;
};

// The files beside a program in that directory, joined with the system's own separator.
ProgramFiles ProgramFilesIn(const std::filesystem::path& programDirectory);

// The running program's full path (platform adapter) and the files beside it.
std::filesystem::path RunningProgramPath();
ProgramFiles RunningProgramFiles();

// A file-system path as a Text, the form in which it crosses to the browser view (platform
// adapter): GBK on Windows, the file system's own bytes on Linux.
Text PathText(const std::filesystem::path& file);

// A file-system path as the text a GBK page carries to reach that file: a plain path with no
// scheme (platform adapter). On Windows the path in GBK, as the page names it. On Linux every byte
// that a page's encoding or a URL parser could change (non-ASCII, space, '%', '#', '?', quotes,
// angle brackets, control bytes) is percent-encoded, so the browser reaches the file whatever
// characters its directory holds.
Text PageAddressOfFile(const std::filesystem::path& file);

// Whether an address the browser view reports names this very file (platform adapter): a file URL
// (an optional host of this machine, the path percent-encoded or not, a query or fragment after
// it) or a plain path. Compared by its letters alone, without asking the file system, so that no
// share, device or folder an address names is ever touched; on Windows without regard to case, as
// its file systems compare names.
bool AddressNamesFile(const Text& address, const std::filesystem::path& file);

}  // namespace ld
