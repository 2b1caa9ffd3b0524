#include "output/qt/browser_view.h"

#include <unistd.h>

#include <QAuthenticator>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <array>

#include "common/program_files.h"

namespace ld {
namespace {

// A page that never raises a dialog of its own: script dialogs are answered at once, and every
// request that a browser would put to the user is declined.
class SilentPage : public QWebEnginePage {
 public:
  SilentPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
              setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError& error) {
              QWebEngineCertificateError rejected = error;
              rejected.rejectCertificate();
            });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator, const QString&) {
              *authenticator = QAuthenticator();
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
  }

 protected:
  void javaScriptAlert(const QUrl&, const QString&) override {}
  // The engine also asks here whether to leave a page that has a leave-page handler. Yes keeps the
  // view free to follow the next preview.
  bool javaScriptConfirm(const QUrl&, const QString&) override { return true; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
    return false;
  }
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
    return {};
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}
  // The history stays where the tool put it: the engine's back and forward (its keys, the mouse's
  // side buttons, a page's history calls) would take the view away from the preview.
  bool acceptNavigationRequest(const QUrl&, NavigationType type, bool) override {
    return type != NavigationTypeBackForward;
  }
};

// Keeps every local file but what the preview is made of out of the page's reach. The engine lets
// a local page load other local files (the style sheet needs it); without this guard a pasted
// script could read any file of the user's by fetch, XHR, a frame or an object and send it away.
// Allowed are the page the view was pointed at and the style sheet the tool writes beside it;
// every other file, folder or share is refused, whatever asks for it, a link the user follows
// included. Pages and pictures from the web are not touched.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  // The page the view is pointed at; empty when it is not a local file.
  void AllowPage(const QString& pagePath) {
    if (pagePath.isEmpty()) {
      page_.clear();
      style_.clear();
      return;
    }
    page_ = QDir::cleanPath(QFileInfo(pagePath).absoluteFilePath());
    style_ =
        QDir(QFileInfo(page_).path()).filePath(QString::fromStdString(kStyleFileName.string()));
  }

  void interceptRequest(QWebEngineUrlRequestInfo& request) override {
    const QUrl url = request.requestUrl();
    if (!url.isLocalFile() && url.scheme() != QLatin1String("file")) {
      return;
    }
    const QString path = QDir::cleanPath(url.toLocalFile());
    const bool allowed =
        url.host().isEmpty() && !page_.isEmpty() && (path == page_ || path == style_);
    if (!allowed) {
      request.block(true);
    }
  }

 private:
  QString page_;
  QString style_;
};

// The engine's own view with a context menu that keeps the preview in place: the entries that
// copy, paste or select stay; those that navigate, reload, open windows or save files go.
class PreviewEngineView : public QWebEngineView {
 public:
  using QWebEngineView::QWebEngineView;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    static constexpr std::array kKept = {
        QWebEnginePage::Copy,
        QWebEnginePage::Cut,
        QWebEnginePage::Paste,
        QWebEnginePage::PasteAndMatchStyle,
        QWebEnginePage::Undo,
        QWebEnginePage::Redo,
        QWebEnginePage::SelectAll,
        QWebEnginePage::Unselect,
        QWebEnginePage::CopyLinkToClipboard,
        QWebEnginePage::CopyImageToClipboard,
        QWebEnginePage::CopyImageUrlToClipboard,
        QWebEnginePage::CopyMediaUrlToClipboard,
    };
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr) {
      return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    bool separatorDue = false;
    bool anyKept = false;
    for (QAction* action : menu->actions()) {
      const bool kept = std::any_of(kKept.begin(), kKept.end(), [&](QWebEnginePage::WebAction a) {
        return action == pageAction(a);
      });
      if (action->isSeparator()) {
        separatorDue = anyKept;
      }
      if (!kept) {
        menu->removeAction(action);
        continue;
      }
      if (separatorDue) {
        menu->insertSeparator(action);
        separatorDue = false;
      }
      anyKept = true;
    }
    if (!anyKept) {
      delete menu;
      return;
    }
    menu->popup(event->globalPos());
  }
};

bool IsPlainLocalPath(const QString& address) {
  // A leading ':' is Qt's resource prefix, not a file-system path.
  return QDir::isAbsolutePath(address) && !address.startsWith(u':');
}

}  // namespace

void PrepareBrowserEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Shop previews are static pages. With Qt Quick's software scene graph the engine composites in
  // software as well, and a repaint of one of the window's own controls (按钮1 greyed out and back)
  // stays a plain image copy instead of a GL composition of the whole window, which cost every
  // preview about 25 ms and the process tree about 30 MiB under a software GL.
  if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
    qputenv("QT_QUICK_BACKEND", "software");
  }
  if (geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

struct BrowserView::Engine {
  bool startPosted = false;
  QWebEngineProfile* profile = nullptr;
  LocalFileGuard* guard = nullptr;
  SilentPage* page = nullptr;
  QWebEngineView* view = nullptr;
};

BrowserView::BrowserView(QWidget* parent) : QWidget(parent), engine_(std::make_unique<Engine>()) {
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

// The engine's start takes longer than the whole window's first paint, and the view is blank until
// the first navigation anyway: it starts once the blank view has been painted, or earlier when
// someone needs it.
void BrowserView::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (engine_->view == nullptr && !engine_->startPosted) {
    engine_->startPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { StartEngine(); }, Qt::QueuedConnection);
  }
}

void BrowserView::StartEngine() {
  if (engine_->view != nullptr) {
    return;
  }
  // Off the record: the cache lives in memory for the view's lifetime, so a run reads nothing that
  // an earlier run left behind. Local files are never kept in it and are read afresh on each
  // navigation; pictures from the web are.
  engine_->profile = new QWebEngineProfile(this);
  engine_->profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  engine_->guard = new LocalFileGuard(engine_->profile);
  engine_->profile->setUrlRequestInterceptor(engine_->guard);

  engine_->page = new SilentPage(engine_->profile, this);
  engine_->page->setBackgroundColor(Qt::white);
  engine_->page->setZoomFactor(1.0);
  QWebEngineSettings* settings = engine_->page->settings();
  // A preview links its style sheet by plain absolute path, and the guard keeps every other local
  // file out of reach. Without the remote setting this engine loads nothing from the web into a
  // local page, pictures included; with it, a script still reads no other site's answer that the
  // site does not share.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

  const bool focused = hasFocus();
  engine_->view = new PreviewEngineView(this);
  // The engine's input widgets are its children; see eventFilter.
  engine_->view->installEventFilter(this);
  engine_->view->setPage(engine_->page);
  engine_->view->setGeometry(rect());
  engine_->view->show();
  setFocusProxy(engine_->view);
  if (focused) {
    engine_->view->setFocus();
  }
}

BrowserView::~BrowserView() {
  // The engine wants the page gone before its profile. Never started, all three are null.
  delete engine_->view;
  delete engine_->page;
  delete engine_->profile;
}

void BrowserView::SetViewAddress(const Text& address) {
  StartEngine();
  const QString text =
      QString::fromLocal8Bit(address.data(), static_cast<qsizetype>(address.size()));
  const QUrl url = IsPlainLocalPath(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
  engine_->guard->AllowPage(url.isLocalFile() ? url.toLocalFile() : QString());
  engine_->page->load(url);
}

Text BrowserView::ViewAddress() {
  if (engine_->page == nullptr) {
    return Text();
  }
  const QByteArray bytes = engine_->page->url().toString().toLocal8Bit();
  return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QWidget* BrowserView::EngineWidget() {
  StartEngine();
  return engine_->view;
}

// The engine hands Escape to the page as a typed character as well as a key, and the character is
// always taken, so a page never leaves the key unused and Esc would never reach the window. Without
// its text Escape goes to the page as a plain key: a page that takes it (preventDefault on keydown)
// keeps it, and a key the page leaves unused comes back from the engine to this view and on to the
// window, which closes on it.
bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == engine_->view) {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) {
        child->installEventFilter(this);
      }
    }
    return false;
  }
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && !key->text().isEmpty()) {
      QKeyEvent plain(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                      key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                      key->isAutoRepeat(), key->count(), key->device());
      QCoreApplication::sendEvent(watched, &plain);
      event->setAccepted(plain.isAccepted());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BrowserView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (engine_->view != nullptr) {
    engine_->view->setGeometry(rect());
  }
}

QWidget* CreateBrowserView(QWidget* parent) {
  return new BrowserView(parent);
}

}  // namespace ld
