// A program that only marks its main and ends, to time Wine's start of a process by what it
// imports: built once with the bare window's imports and once with the three more the program
// has (comctl32 for its controls, shell32 for the opener, wininet for the fetch).
// windows.h first: the other Windows headers need what it declares.
// clang-format off
#include <windows.h>
#include <ole2.h>
#ifdef LD_BENCH_PROGRAM_IMPORTS
#include <commctrl.h>
#include <shellapi.h>
#include <wininet.h>
#endif
// clang-format on

#include "bench_trace.h"

int main(int argc, char*[]) {
  ld::bench::Mark("main");
  // Never true: the calls only keep each DLL among the imports.
  if (argc > 1000) {
    OleInitialize(nullptr);
    SysFreeString(nullptr);
    DeleteObject(GetStockObject(WHITE_BRUSH));
    MessageBoxW(nullptr, L"", L"", MB_OK);
#ifdef LD_BENCH_PROGRAM_IMPORTS
    InitCommonControls();
    ShellExecuteW(nullptr, nullptr, L"", nullptr, nullptr, SW_SHOW);
    InternetCloseHandle(nullptr);
#endif
  }
  return 0;
}
