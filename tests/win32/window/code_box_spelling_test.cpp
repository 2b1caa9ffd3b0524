// What the decorator types into the code box, through the real edit box and a preview, to the
// bytes of 效果.html and css.css: characters that code page 936 cannot spell arrive in the form the
// engine decodes where they stand; what 936 spells stays its GBK bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>

#include "composition/markers.h"
#include "composition/preview_task.h"
#include "support/scratch_dir.h"
#include "window/win32/main_window.h"
#include "window_test_support.h"

namespace ld {
namespace {

using testing::PlainStandInView;

class NoMessages : public MessageBoxPort {
 public:
  void ShowMessage(const Text&, const Text&) override { ADD_FAILURE() << "not-ready message"; }
};

struct Typed {
  const char* name;
  ControlId radio;
  std::wstring typed;
  // The page for the shop sign; css.css for the navigation.
  Text written;
};

void PrintTo(const Typed& typed, std::ostream* out) {
  *out << typed.name;
}

class CodeBoxSpellingTest : public ::testing::TestWithParam<Typed> {};

TEST_P(CodeBoxSpellingTest, typedText_reachesTheFileInTheFormTheEngineDecodesThere) {
  const Typed& c = GetParam();
  auto window = Win32MainWindow::Create([](HWND parent, int l, int t, int w, int h) {
    return std::make_unique<PlainStandInView>(parent, l, t, w, h);
  });
  ASSERT_NE(window, nullptr);
  const std::shared_ptr<ControlAccess> access = window->Access();
  testing::ScratchDir scratch("ld-code-box");
  const ProgramFiles files = ProgramFilesIn(scratch.path());
  const Text link = "<link href=\"" + StyleSheetPlaceholder() + "\">";
  access->SetText(ControlId::WorkingPageBox, Text(kShopSignMarker) + link);
  SendMessageW(window->Control(c.radio), BM_CLICK, 0, 0);
  ASSERT_TRUE(access->Ticked(c.radio));
  SetWindowTextW(window->Control(ControlId::CodeBox), c.typed.c_str());

  NoMessages messages;
  PreviewTask(*access, messages, files, [] {});

  const Text page = testing::ReadAll(files.previewFile);
  if (c.radio == ControlId::NavigationRadio) {
    EXPECT_EQ(testing::ReadAll(files.styleFile), c.written);
    EXPECT_EQ(page,
              Text(kShopSignMarker) + "<link href=\"" + PageAddressOfFile(files.styleFile) + "\">");
  } else {
    EXPECT_EQ(page, c.written + link);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, CodeBoxSpellingTest,
    ::testing::Values(
        // Text and attribute values: numeric character references, NBSP among them.
        Typed{"textAndAttributes", ControlId::ShopSignRadio,
              L"<p title=\"\u2122 \u00df\">\u00a0\u2713 \u2022 \ud55c\uae00</p>",
              "<p title=\"&#x2122; &#xDF;\">&#xA0;&#x2713; &#x2022; &#xD55C;&#xAE00;</p>"},
        // Beyond U+FFFF (a surrogate pair in the box) one reference; a comment is text too.
        Typed{"pairInTextAndComment", ControlId::ShopSignRadio,
              L"<b>\U0001F600</b><!-- \u2713 <style> -->\u2713",
              "<b>&#x1F600;</b><!-- &#x2713; <style> -->&#x2713;"},
        // Inside <style>: a CSS escape whose space the escape takes, so the next one still shows.
        Typed{"styleBlock", ControlId::ShopSignRadio,
              L"<STYLE type=\"text/css\">.a:after{content:\"\u2713 \U0001F600\"}</style >\u2713",
              "<STYLE type=\"text/css\">.a:after{content:\"\\2713  \\1F600 \"}</style >&#x2713;"},
        // Inside <script>: \u escapes, a character beyond U+FFFF as its two halves.
        Typed{"scriptBlock", ControlId::ShopSignRadio,
              L"<script>var s = '\U0001F600\u00a0'; // </scripts>\r\n</script>\u00a0",
              "<script>var s = '\\uD83D\\uDE00\\u00A0'; // </scripts>\r\n</script>&#xA0;"},
        // What 936 spells stays byte for byte (the euro is 0x80 there; '?' is a real '?').
        Typed{"gbkStaysAsItWas", ControlId::ShopSignRadio,
              L"\u4e2d\u6587\u00b7\u20ac? <style>\u4e2d</style>\r\n",
              "\xd6\xd0\xce\xc4\xa1\xa4\x80? <style>\xd6\xd0</style>\r\n"},
        // css.css: a CSS escape wherever the character stands.
        Typed{"styleFile", ControlId::NavigationRadio,
              L".nav li:before{content:\"\u2713\u00a0\"}\r\n/* \ud55c */ .\u00f1\u00f6{}",
              ".nav li:before{content:\"\\2713 \\A0 \"}\r\n/* \\D55C  */ .\\F1 \\F6 {}"}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ld
