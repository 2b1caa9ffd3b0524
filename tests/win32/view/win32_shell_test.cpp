#include "output/win32/win32_shell.h"

#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: shellapi.h builds on its types.
#include <shellapi.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/program_files.h"
#include "support/scratch_dir.h"
#include "test_window.h"

namespace ld {
namespace {

using testing::PumpMessagesFor;
using testing::PumpMessagesUntil;

// What the program handed to ShellExecuteW.
struct ShellCall {
  HWND owner;
  std::optional<std::wstring> verb, file, parameters, directory;
  INT show;
};

std::vector<ShellCall> calls;

std::optional<std::wstring> Held(LPCWSTR text) {
  return text != nullptr ? std::optional<std::wstring>(text) : std::nullopt;
}

HINSTANCE WINAPI RecordShellCall(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                 LPCWSTR directory, INT show) {
  calls.push_back({owner, Held(verb), Held(file), Held(parameters), Held(directory), show});
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

// Points this program's import of dll!function at the replacement; gives back what it held, null
// when the program does not import it.
void* ReplaceImport(const char* dll, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* module =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    if (_stricmp(reinterpret_cast<const char*>(base + module->Name), dll) != 0) {
      continue;
    }
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        continue;
      }
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
        continue;
      }
      DWORD protection = 0;
      VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection);
      void* previous = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
      return previous;
    }
  }
  return nullptr;
}

// The shell's entry point swapped for a recorder while a test runs: nothing is started.
class Win32ShellCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    original_ =
        ReplaceImport("shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&RecordShellCall));
    ASSERT_NE(original_, nullptr) << "the program does not import ShellExecuteW";
  }
  void TearDown() override {
    if (original_ != nullptr) {
      ReplaceImport("shell32.dll", "ShellExecuteW", original_);
    }
  }

  void* original_ = nullptr;
};

struct AddressCase {
  const char* name;
  Text address;  // GBK
  std::wstring handedOver;
};

void PrintTo(const AddressCase& address, std::ostream* out) {
  *out << address.name;
}

class Win32ShellAddressTest : public Win32ShellCallTest,
                              public ::testing::WithParamInterface<AddressCase> {};

TEST_P(Win32ShellAddressTest, opensAddressFromGbk_withNoParametersInNormalWindow) {
  Win32Shell().Open(GetParam().address);

  ASSERT_EQ(calls.size(), 1u);
  const ShellCall& call = calls.front();
  EXPECT_EQ(call.verb, std::optional<std::wstring>(L"open"));
  // The empty address goes over as the empty string, never as a null file.
  EXPECT_EQ(call.file, std::optional<std::wstring>(GetParam().handedOver));
  EXPECT_EQ(call.parameters, std::nullopt);
  EXPECT_EQ(call.directory, std::nullopt);
  EXPECT_EQ(call.show, SW_SHOWNORMAL);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Win32ShellAddressTest,
    ::testing::Values(
        // "C:\预览 目录\效果.html" in GBK
        AddressCase{"plainPath", "C:\\\xD4\xA4\xC0\xC0 \xC4\xBF\xC2\xBC\\\xD0\xA7\xB9\xFB.html",
                    L"C:\\预览 目录\\效果.html"},
        AddressCase{"wineFileUrl",
                    "file://C:\\\xD4\xA4\xC0\xC0 \xC4\xBF\xC2\xBC\\\xD0\xA7\xB9\xFB.html",
                    L"file://C:\\预览 目录\\效果.html"},
        AddressCase{"webPage", "http://127.0.0.1:18321/a b.html?x=1#top",
                    L"http://127.0.0.1:18321/a b.html?x=1#top"},
        AddressCase{"empty", "", L""}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(Win32ShellCallTest, ownerIsTheInternetExplorerWindow_whenOneExists) {
  Win32Shell().Open("C:\\page.html");
  // An ordinary window is no owner.
  testing::TestWindow other(200, 100);
  Win32Shell().Open("C:\\page.html");
  const HWND explorer =
      CreateWindowExW(0, L"STATIC", L"Microsoft Internet Explorer", WS_POPUP, 0, 0, 10, 10, nullptr,
                      nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(explorer, nullptr);
  Win32Shell().Open("C:\\page.html");
  DestroyWindow(explorer);

  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[1].owner, nullptr);
  EXPECT_EQ(calls[2].owner, explorer);
}

// Wine's shell hands a web or file address to the programs named in its WineBrowser settings;
// the test names a script that writes the address down.
class Win32ShellUnderWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring script = Environment(L"LD_RECORD_ADDRESS_SCRIPT");
    if (script.empty()) {
      GTEST_SKIP() << "needs the recording script named by the test's environment";
    }
    using DosName = WCHAR* (*)(LPCSTR);
    const auto dosName = reinterpret_cast<DosName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (dosName == nullptr) {
      GTEST_SKIP() << "not running under Wine";
    }
    // Host paths are UTF-8.
    std::string unixScript(script.size() * 3, '\0');
    unixScript.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, script.data(), static_cast<int>(script.size()), unixScript.data(),
        static_cast<int>(unixScript.size()), nullptr, nullptr)));
    WCHAR* dos = dosName(unixScript.c_str());
    ASSERT_NE(dos, nullptr);
    record_ = std::filesystem::path(dos).parent_path() / L"opened-addresses.txt";
    HeapFree(GetProcessHeap(), 0, dos);
    std::filesystem::remove(record_);

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key_, L"Browsers", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      previous_.emplace(size, '\0');
      RegQueryValueExW(key_, L"Browsers", nullptr, &type,
                       reinterpret_cast<BYTE*>(previous_->data()), &size);
      previousType_ = type;
    }
    ASSERT_EQ(
        RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                       static_cast<DWORD>((script.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
  }

  void TearDown() override {
    if (key_ == nullptr) {
      return;
    }
    if (previous_) {
      RegSetValueExW(key_, L"Browsers", 0, previousType_,
                     reinterpret_cast<const BYTE*>(previous_->data()),
                     static_cast<DWORD>(previous_->size()));
    } else {
      RegDeleteValueW(key_, L"Browsers");
    }
    RegCloseKey(key_);
  }

  static std::wstring Environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
  }

  std::vector<std::string> Recorded() const {
    std::vector<std::string> lines;
    std::ifstream file(record_);
    for (std::string line; std::getline(file, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  std::filesystem::path record_;
  HKEY key_ = nullptr;
  std::optional<std::string> previous_;
  DWORD previousType_ = REG_SZ;
};

// One test, one recorder: the shell's browser setting and the record are the prefix's own.
TEST_F(Win32ShellUnderWineTest, pathsReachTheBrowserWhole_emptyAddressStartsNothing) {
  testing::ScratchDir scratch("shell");
  // "预览 目录", and "한글 #1 预览": Hangul that 936 cannot spell and a '#'.
  const std::wstring folders[] = {L"预览 目录", L"\ud55c\uae00 #1 \u9884\u89c8"};
  const std::string expected[] = {
      "/%E9%A2%84%E8%A7%88%20%E7%9B%AE%E5%BD%95/%E6%95%88%E6%9E%9C.html",
      "/%ED%95%9C%EA%B8%80%20%231%20%E9%A2%84%E8%A7%88/%E6%95%88%E6%9E%9C.html"};

  // Wine's shell refuses the empty address itself; a default put in its place would be started.
  Win32Shell().Open("");
  for (std::size_t i = 0; i < std::size(folders); ++i) {
    const std::filesystem::path directory = scratch.path() / folders[i];
    std::filesystem::create_directories(directory);
    const std::filesystem::path page = directory / L"效果.html";
    std::ofstream(page, std::ios::binary) << "<html></html>";
    Win32Shell().Open(PathText(page));
    ASSERT_TRUE(PumpMessagesUntil([&] { return Recorded().size() > i; }, 20000))
        << "the recording script was not started for folder " << i;
  }
  PumpMessagesFor(1500);
  const std::vector<std::string> recorded = Recorded();
  ASSERT_EQ(recorded.size(), std::size(folders));
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    // Wine turns the path into a file URL of the host's path, UTF-8 percent-encoded.
    EXPECT_TRUE(recorded[i].starts_with("file:///")) << recorded[i];
    EXPECT_TRUE(recorded[i].ends_with(expected[i])) << recorded[i];
  }
}

}  // namespace
}  // namespace ld
