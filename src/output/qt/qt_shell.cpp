#include "output/qt/qt_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace ld {

void QtShell::Open(const Text& address) {
  const QString text =
      QString::fromLocal8Bit(address.data(), static_cast<qsizetype>(address.size()));
  const QString opener = QStringLiteral("xdg-open");
  // The address goes over as it is, the empty one included; the desktop services would refuse an
  // empty address before the desktop ever saw it.
  if (text.isEmpty()) {
    QProcess::startDetached(opener, {QString()});
    return;
  }
  const QUrl url = QUrl::fromUserInput(text);
  if (QDesktopServices::openUrl(url) || !url.isValid()) {
    return;
  }
  // A platform plugin without desktop services (offscreen, minimal) declines; the desktop's opener
  // is still there, so it gets the address in the form the desktop services would give it.
  QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
}

}  // namespace ld
