#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "window/qt/qt_message_box.h"
#include "window_fixture.h"

namespace ld::testing {
namespace {

using WorkerAccessTest = WindowTest;

TEST_F(WorkerAccessTest, workerReadsAndWrites_whileTheWindowsThreadKeepsRunning) {
  StartWindow();
  std::atomic<int> ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);

  std::atomic<bool> done = false;
  bool ticked = false;
  Text help;
  std::int32_t selection = -2;
  std::thread worker([&, a = access] {
    ticked = a->Ticked(ControlId::ShowCodeOption);
    selection = a->Selection(ControlId::EditionList);
    help = a->GetText(ControlId::CodeBox);
    for (int i = 0; i < 50; ++i) {
      a->SetText(ControlId::WorkingPageBox, std::string(1000, static_cast<char>('a' + i % 26)));
    }
    // Accesses that cross to the window's thread, until its timer has run between them.
    for (int i = 0; i < 5000 && ticks.load() == 0; ++i) {
      a->SetEnabled(ControlId::PreviewButton, i % 2 == 0);
    }
    a->SetEnabled(ControlId::PreviewButton, false);
    a->SetAddress(ControlId::BrowserView, "/tmp/page.html");
    done = true;
  });
  const bool finished = PumpUntil([&] { return done.load(); });
  worker.join();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(help, HelpText());
  EXPECT_EQ(access->GetText(ControlId::WorkingPageBox), std::string(1000, 'x'));
  EXPECT_FALSE(Widget(ControlId::PreviewButton)->isEnabled());
  EXPECT_EQ(static_cast<FakeView*>(Widget(ControlId::BrowserView))->ViewAddress(),
            "/tmp/page.html");
  EXPECT_GT(ticks.load(), 0);
}

TEST_F(WorkerAccessTest, accessPostedBeforeTheWindowWent_endsWithWindowGone) {
  StartWindow();
  std::promise<const char*> outcome;
  std::thread worker([a = access, &outcome] {
    try {
      // The code box's text crosses to the window's thread; a hidden box's would not wait.
      a->SetText(ControlId::CodeBox, "late");
      outcome.set_value("written");
    } catch (const WindowGone&) {
      outcome.set_value("gone");
    }
  });
  // The window's thread does not serve the posted call before the window is deleted.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  delete window.data();
  auto result = outcome.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  worker.join();
  EXPECT_STREQ(result.get(), "gone");
  EXPECT_EQ(destroyedHookRuns, 1);
}

TEST_F(WorkerAccessTest, workerStartingAfterTheWindowWent_touchesNothing) {
  StartWindow();
  delete window.data();
  // Those served from the window's held state as well as those that cross to its thread.
  const std::vector<std::pair<const char*, std::function<void(ControlAccess&)>>> accesses = {
      {"Ticked", [](ControlAccess& a) { a.Ticked(ControlId::ShowCodeOption); }},
      {"Selection", [](ControlAccess& a) { a.Selection(ControlId::EditionList); }},
      {"GetText page", [](ControlAccess& a) { a.GetText(ControlId::WorkingPageBox); }},
      {"TextLength page", [](ControlAccess& a) { a.TextLength(ControlId::WorkingPageBox); }},
      {"SetText page", [](ControlAccess& a) { a.SetText(ControlId::WorkingPageBox, "x"); }},
      {"GetText code", [](ControlAccess& a) { a.GetText(ControlId::CodeBox); }},
      {"SetEnabled", [](ControlAccess& a) { a.SetEnabled(ControlId::PreviewButton, true); }}};
  for (const auto& [name, access] : accesses) {
    std::promise<bool> threw;
    std::thread worker([a = this->access, &access, &threw] {
      try {
        access(*a);
        threw.set_value(false);
      } catch (const WindowGone&) {
        threw.set_value(true);
      }
    });
    worker.join();
    EXPECT_TRUE(threw.get_future().get()) << name;
  }
}

// The window's thread is held up (a long repaint, a busy handler) while a worker runs a preview's
// reads and text writes: they are served all the same, and each read sees the controls as the
// user left them at that moment.
TEST_F(WorkerAccessTest, previewsReadsAndTextWrites_doNotWaitForTheWindowsThread) {
  StartWindow();
  static_cast<QAbstractButton*>(Widget(ControlId::RestartOption))->setChecked(true);
  static_cast<QAbstractButton*>(Widget(ControlId::WideAreaRadio))->setChecked(true);
  access->SetText(ControlId::CodeBox, "<b>A</b>");
  access->SetText(ControlId::WorkingPageBox, std::string(100000, 'p'));

  struct Seen {
    bool restart = false, wideArea = false, shopSign = true;
    std::int32_t edition = -2;
    std::size_t pageLength = 0;
    Text snippet;
  };
  auto readAll = [](ControlAccess& a) {
    Seen seen;
    seen.restart = a.Ticked(ControlId::RestartOption);
    seen.edition = a.Selection(ControlId::EditionList);
    seen.shopSign = a.Ticked(ControlId::ShopSignRadio);
    seen.wideArea = a.Ticked(ControlId::WideAreaRadio);
    seen.pageLength = a.TextLength(ControlId::WorkingPageBox);
    seen.snippet = a.GetText(ControlId::CodeBox);
    a.SetText(ControlId::WorkingPageBox, a.GetText(ControlId::WorkingPageBox) + "q");
    return seen;
  };
  // The window's thread waits on the worker and runs none of its events meanwhile; only if the
  // worker is still waiting after that does the window's thread serve it, and the test fails.
  auto runWhileTheWindowWaits = [&] {
    auto run = std::async(std::launch::async, [a = access, readAll] { return readAll(*a); });
    const bool served = run.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    PumpUntil([&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(served) << "a worker's access waited for the window's thread";
    return run.get();
  };
  const Seen before = runWhileTheWindowWaits();
  EXPECT_TRUE(before.restart);
  EXPECT_EQ(before.edition, 0);
  EXPECT_FALSE(before.shopSign);
  EXPECT_TRUE(before.wideArea);
  EXPECT_EQ(before.pageLength, 100000u);
  EXPECT_EQ(before.snippet, "<b>A</b>");
  EXPECT_EQ(access->TextLength(ControlId::WorkingPageBox), 100001u);

  // The user changes every one of them; the next reads see the change at once.
  static_cast<QAbstractButton*>(Widget(ControlId::RestartOption))->setChecked(false);
  static_cast<QComboBox*>(Widget(ControlId::EditionList))->setCurrentIndex(1);
  static_cast<QAbstractButton*>(Widget(ControlId::ShopSignRadio))->setChecked(true);
  const Seen after = runWhileTheWindowWaits();
  EXPECT_FALSE(after.restart);
  EXPECT_EQ(after.edition, 1);
  EXPECT_TRUE(after.shopSign);
  EXPECT_FALSE(after.wideArea);
  EXPECT_EQ(after.pageLength, 100001u);
}

// Text the user types reaches a worker's next read even before the window has kept it: that read
// asks the box on the window's thread.
TEST_F(WorkerAccessTest, snippetTypedJustBeforeTheRead_isTheOneTheWorkerGets) {
  StartWindow();
  access->SetText(ControlId::CodeBox, "old");
  auto* box = static_cast<QPlainTextEdit*>(Widget(ControlId::CodeBox));
  box->setFocus();
  QTest::keyClicks(box, "X");
  std::atomic<bool> done = false;
  Text snippet;
  std::thread worker([a = access, &snippet, &done] {
    snippet = a->GetText(ControlId::CodeBox);
    done = true;
  });
  const bool finished = PumpUntil([&] { return done.load(); });
  worker.join();
  ASSERT_TRUE(finished);
  EXPECT_EQ(snippet, box->toPlainText().toStdString());
  EXPECT_NE(snippet, "old");
}

TEST_F(WorkerAccessTest, messageBoxFromAWorker_waitsUntilTheTestAnswersIt) {
  StartWindow();
  auto port = window->MessageBox();
  QString title, text;
  int buttons = -1;
  bool parentless = false;
  QMessageBox::Icon icon = QMessageBox::Critical;
  port->OnOpened([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    buttons = static_cast<int>(box.buttons().size());
    parentless = box.parentWidget() == nullptr;
    icon = box.icon();
    QTimer::singleShot(50, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
  });
  std::atomic<bool> returned = false;
  std::thread worker([port, &returned] {
    port->ShowMessage("\xc4\xa3\xb0\xe5", "\xea\xb2\xb5\xa4\xcc\xe1\xca\xbe");  // 模板, 瓴丹提示
    returned = true;
  });
  // The window stays usable while the box is open.
  EXPECT_TRUE(PumpUntil([&] { return !title.isEmpty(); }));
  EXPECT_FALSE(returned.load());
  EXPECT_EQ(access->GetText(ControlId::CodeBox), HelpText());
  const bool finished = PumpUntil([&] { return returned.load(); });
  worker.join();
  ASSERT_TRUE(finished);
  EXPECT_EQ(ToGbk(title), "\xea\xb2\xb5\xa4\xcc\xe1\xca\xbe");
  EXPECT_EQ(ToGbk(text), "\xc4\xa3\xb0\xe5");
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(parentless);
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(WorkerAccessTest, openMessageBox_letsItsWorkerGoWhenTheWindowGoes) {
  StartWindow();
  auto port = window->MessageBox();
  QPointer<QMessageBox> opened;
  port->OnOpened([&](QMessageBox& box) { opened = &box; });
  std::atomic<bool> returned = false;
  std::thread worker([port, &returned] {
    port->ShowMessage("x", "y");
    returned = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return !opened.isNull(); }));
  delete window.data();
  const bool finished = PumpUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(PumpUntil([&] { return opened.isNull(); }));
}

// A hidden box that someone shows after all renders the texts written into it, from the window's
// thread at once and from a worker once the window's thread gets to it.
TEST_F(WorkerAccessTest, hiddenBoxShownAfterAll_rendersWhatIsWrittenIntoIt) {
  StartWindow();
  access->SetText(ControlId::WorkingPageBox, "<p>first</p>");
  access->SetVisible(ControlId::WorkingPageBox, true);
  auto* box = static_cast<QPlainTextEdit*>(Widget(ControlId::WorkingPageBox));
  EXPECT_EQ(box->toPlainText(), "<p>first</p>");
  access->SetText(ControlId::WorkingPageBox, "<p>second</p>");
  EXPECT_EQ(box->toPlainText(), "<p>second</p>");
  std::thread worker([a = access] { a->SetText(ControlId::WorkingPageBox, "<p>third</p>"); });
  worker.join();
  EXPECT_TRUE(PumpUntil([&] { return box->toPlainText() == "<p>third</p>"; }));
}

}  // namespace
}  // namespace ld::testing
