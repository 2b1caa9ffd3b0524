#include "bench_driver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineView>
#include <cstdlib>
#include <string>

#include "bench_trace.h"

namespace ld::bench {

namespace {

class Driver : public QObject {
 public:
  explicit Driver(QtMainWindow* window) : QObject(window), window_(window) {
    const char* plan = std::getenv("LD_BENCH_PLAN");
    const std::string text = plan != nullptr ? plan : "idle";
    const auto colon = text.find(':');
    mode_ = text.substr(0, colon);
    total_ = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    TraceFirstPaint(window);
    TraceStalls(this);
    Mark("window-created");
  }

  void TemplatesInstalled() {
    QMetaObject::invokeMethod(
        this, [this] { Begin(); }, Qt::QueuedConnection);
  }

 private:
  void Begin() {
    auto* view = window_->findChild<QWebEngineView*>();
    if (view == nullptr && ++waits_ < 200) {
      // The engine starts after the window's first paint; wait for it.
      QTimer::singleShot(50, this, [this] { Begin(); });
      return;
    }
    if (view != nullptr) {
      TracePaintAfterLoad(view, [this](bool fallback) { Painted(fallback); });
      TraceLoadStart(view);
    }
    if (mode_ == "idle" || total_ <= 0 || view == nullptr) {
      QTimer::singleShot(3000, window_, [this] {
        MarkMemory("mem-idle");
        window_->close();
      });
      return;
    }
    auto button = [this](ControlId id) {
      return static_cast<QAbstractButton*>(window_->Control(id));
    };
    button(ControlId::RestartOption)->setChecked(mode_ == "repeat");
    button(ControlId::WideAreaRadio)->setChecked(true);
    FillCodeBox();
    // Let the start settle before the first click.
    QTimer::singleShot(1000, this, [this] { Click(); });
  }

  // Well before the timed click, so that the box's repaint is not charged to the preview.
  void FillCodeBox() { window_->Access()->SetText(ControlId::CodeBox, BenchSnippet(done_)); }

  void Click() {
    auto* button = static_cast<QAbstractButton*>(window_->Control(ControlId::PreviewButton));
    Mark("click");
    button->click();
  }

  void Painted(bool fallback) {
    ++done_;
    const QString page = QCoreApplication::applicationDirPath() +
                         QString::fromUtf8("/\xe6\x95\x88\xe6\x9e\x9c.html");  // 效果.html
    Mark("painted", QStringLiteral("bytes=%1%2")
                        .arg(QFileInfo(page).size())
                        .arg(fallback ? QStringLiteral(" fallback") : QString()));
    if (done_ % 100 == 0) {
      MarkMemory("mem-step");
    }
    if (done_ == 1) {
      QTimer::singleShot(2000, this, [this] {
        MarkMemory("mem-idle");
        Next();
      });
      return;
    }
    Next();
  }

  void Next() {
    if (done_ >= total_) {
      // After the same settling time as the idle figure, as the baseline does.
      QTimer::singleShot(2000, this, [this] {
        MarkMemory("mem-end");
        Mark("done");
        QTimer::singleShot(100, window_, [this] { window_->close(); });
      });
      return;
    }
    FillCodeBox();
    QTimer::singleShot(30, this, [this] { Click(); });
  }

  QtMainWindow* window_;
  std::string mode_;
  int total_ = 0;
  int done_ = 0;
  int waits_ = 0;
};

}  // namespace

void InstallDriver(QtMainWindow* window, WindowServices& services) {
  auto* driver = new Driver(window);
  // The driver lives as long as the window; the working page is written only while it exists.
  services.controls =
      TraceControls(services.controls, [driver] { driver->TemplatesInstalled(); }, {});
}

}  // namespace ld::bench
