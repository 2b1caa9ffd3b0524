#include "window/win32/win32_message_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "test_window.h"

namespace ld {
namespace {

using testing::PumpMessagesUntil;
using testing::TestWindow;

constexpr DWORD kBoxTimeoutMs = 10000;
// The system's message box puts its text in a label with this id.
constexpr int kMessageTextId = 0xFFFF;

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Icons the box shows: its icon labels that hold an icon.
int IconsShown(HWND box) {
  int icons = 0;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM count) -> BOOL {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (lstrcmpiW(kind, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(child, STM_GETICON, 0, 0) != 0) {
          ++*reinterpret_cast<int*>(count);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&icons));
  return icons;
}

struct BoxCase {
  const char* name;
  Text text;  // GBK
  Text title;
  std::wstring wideText;
  std::wstring wideTitle;
};

void PrintTo(const BoxCase& box, std::ostream* out) {
  *out << box.name;
}

class Win32MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Win32MessageBoxTest, shownFromWorker_carriesTextsAndOkOnly_windowStaysUsable) {
  const BoxCase& box = GetParam();
  TestWindow window(600, 400);
  ShowWindow(window.handle(), SW_SHOW);
  // The worker owns what it uses: a failing test leaves it behind, blocked in the box.
  auto closed = std::make_shared<std::promise<void>>();
  std::future<void> returned = closed->get_future();
  std::thread worker([closed, text = box.text, title = box.title] {
    Win32MessageBox().ShowMessage(text, title);
    closed->set_value();
  });

  HWND shown = nullptr;
  const bool appeared = PumpMessagesUntil(
      [&] {
        shown = FindWindowW(L"#32770", box.wideTitle.c_str());
        return shown != nullptr && IsWindowVisible(shown);
      },
      kBoxTimeoutMs);
  if (!appeared) {
    worker.detach();
    FAIL() << "no message box titled as given appeared";
  }
  EXPECT_EQ(WindowText(GetDlgItem(shown, kMessageTextId)), box.wideText);
  EXPECT_EQ(GetWindow(shown, GW_OWNER), nullptr);
  EXPECT_NE(GetDlgItem(shown, IDOK), nullptr);
  EXPECT_EQ(IconsShown(shown), 0);
  for (const int other : {IDCANCEL, IDYES, IDNO, IDRETRY, IDABORT, IDIGNORE}) {
    EXPECT_EQ(GetDlgItem(shown, other), nullptr) << other;
  }
  // Modal to the worker only: the window is neither disabled nor blocked.
  EXPECT_TRUE(IsWindowEnabled(window.handle()));
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(window.handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer),
            0);
  EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "returned while the box was still open";

  PostMessageW(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(shown, IDOK)));

  const bool done = PumpMessagesUntil(
      [&] { return returned.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      kBoxTimeoutMs);
  if (!done) {
    worker.detach();
    FAIL() << "still waiting after the box was answered";
  }
  worker.join();
  EXPECT_FALSE(IsWindow(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Win32MessageBoxTest,
    ::testing::Values(
        // "工作页还没有准备好" / "瓴丹提示" in GBK
        BoxCase{"chinese",
                "\xB9\xA4\xD7\xF7\xD2\xB3\xBB\xB9\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3",
                "\xEA\xB2\xB5\xA4\xCC\xE1\xCA\xBE", L"工作页还没有准备好", L"瓴丹提示"},
        BoxCase{"twoLinesMixed", "line one\r\n\xB5\xDA\xB6\xFE\xD0\xD0 two",
                "\xCC\xE1\xCA\xBE title", L"line one\r\n第二行 two", L"提示 title"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ld
