#include "ui/QtDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void QtDesktop::openDocument(const QString& path)
{
    // A relative name is resolved against the working directory now, as the
    // shell would; a missing file simply opens nothing.
    const QFileInfo info(QDir::current(), path);
    if (!info.exists())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void QtDesktop::openAddress(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
