// Fetches one URL with the client the program uses and writes the bytes to a file, so that a test
// can compare what the program would receive from a real server with what that server holds.
//   ld_fetch_url <url> <output file>
#include <cstdio>
#include <fstream>
#include <string>

#include "fetch_client_under_test.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ld_fetch_url <url> <output file>\n");
    return 2;
  }
  const std::string bytes = ld::testing::MakeClientUnderTest()->GetBytes(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? 0 : 1;
}
