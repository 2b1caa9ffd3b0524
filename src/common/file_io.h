#pragma once

#include <filesystem>
#include <string_view>

namespace ld {

// Creates the file, or overwrites an existing one in place and cuts it to the new length, so that
// it holds exactly the given bytes. Callers ignore the result: a failed write is not reported
// anywhere. Returns whether every byte was written. Each backend's folder defines it.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Deletes the file if it can; the result is ignored by the system, returned for tests.
bool DeleteFileQuietly(const std::filesystem::path& file);

}  // namespace ld
