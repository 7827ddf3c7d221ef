/*
 * Small helpers shared by the cost windows, for choosing, naming and writing export files,
 * replacing charts and showing errors.
 */
#include "costs/CostsWindowParts.h"

#include "costs/CostsError.h"
#include "data/DocumentFile.h"
#include "ports/Messages.h"
#include "ports/Ports.h"

#include <QChartView>
#include <QDir>
#include <QFileDialog>

QString CostsWindowParts::saveDialog(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), suggestedPath,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

QString CostsWindowParts::suggestedPath(const QString& startDirectory, const QString& fileName)
{
    // An empty start directory falls back to the process's current directory.
    return QDir(startDirectory.isEmpty() ? QDir::currentPath() : startDirectory).filePath(fileName);
}

void CostsWindowParts::writeCsv(const Ports& ports, const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!DocumentFile::write(path, bytes, &error))
        ports.messages->error(error, QStringLiteral("Export CSV"));
}

void CostsWindowParts::guarded(const Ports& ports, const std::function<void()>& work)
{
    // CostsError is caught before its base std::exception, so its own text is shown; anything not
    // derived from std::exception still propagates.
    try {
        work();
    } catch (const CostsError& e) {
        ports.messages->error(e.text(), QStringLiteral("Error"));
    } catch (const std::exception& e) {
        ports.messages->error(QString::fromUtf8(e.what()), QStringLiteral("Error"));
    }
}

QString CostsWindowParts::fileNamePart(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.isLetterOrNumber() || c == u'-' ? c : QChar(u'_');
    return out;
}

void CostsWindowParts::replaceChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    // The old chart is deleted only once the view has the new one; a null old chart makes this
    // delete do nothing.
    delete old;
}
