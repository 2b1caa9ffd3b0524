#include "common/program_files.h"

namespace ld {

const std::filesystem::path kPreviewFileName = std::filesystem::path(u8"\u6548\u679c.html");
const std::filesystem::path kStyleFileName = "css.css";

namespace {

template <typename Char>
std::basic_string<Char> DirectoryPart(std::basic_string_view<Char> programPath, Char separator) {
  const auto last = programPath.rfind(separator);
  if (last == std::basic_string_view<Char>::npos) {
    return {};
  }
  return std::basic_string<Char>(programPath.substr(0, last));
}

}  // namespace

Text ProgramDirectoryOf(std::string_view programPath, char separator) {
  return DirectoryPart(programPath, separator);
}

std::wstring ProgramDirectoryOf(std::wstring_view programPath, wchar_t separator) {
  return DirectoryPart(programPath, separator);
}

Text ProgramFilePath(std::string_view programDirectory, char separator, std::string_view fileName) {
  Text path(programDirectory);
  path += separator;
  path += fileName;
  return path;
}

ProgramFiles ProgramFilesIn(const std::filesystem::path& programDirectory) {
  // Joined by hand: "/" joined with a name the library's way would drop nothing, but "" would give
  // a relative path where the program in "/" has its files at "/效果.html".
  auto beside = [&](const std::filesystem::path& name) {
    std::filesystem::path::string_type path = programDirectory.native();
    path += std::filesystem::path::preferred_separator;
    path += name.native();
    return std::filesystem::path(path);
  };
  return ProgramFiles{beside(kPreviewFileName), beside(kStyleFileName)};
}

ProgramFiles RunningProgramFiles() {
  const std::filesystem::path self = RunningProgramPath();
  const std::filesystem::path::string_type& path = self.native();
  return ProgramFilesIn(
      ProgramDirectoryOf(std::basic_string_view<std::filesystem::path::value_type>(path),
                         std::filesystem::path::preferred_separator));
}

}  // namespace ld
