/*
 * Runs the automatic backup once on a low-priority thread owned by this object. Only a failure is
 * reported: on standard error and through failed, which is emitted on that thread. The destructor
 * raises the cancel flag handed to the backup and waits for the thread before deleting it.
 */
#include "data/BackgroundBackup.h"

#include "data/AutomaticBackup.h"

#include <QThread>

#include <cstdio>

BackgroundBackup::BackgroundBackup(const QString& databasePath, QObject* parent)
    : QObject(parent)
    , m_databasePath(databasePath)
{
}

BackgroundBackup::~BackgroundBackup()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundBackup::start()
{
    // A second start does nothing for as long as the object lives.
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        DatabaseBackup::Options options;
        options.cancel = &m_cancel;
        const AutomaticBackup::Result result =
            AutomaticBackup::run(m_databasePath, QDateTime::currentDateTime(), options);
        if (result.kind != AutomaticBackup::Result::Kind::Failed)
            return;
        const QString text = QStringLiteral("Automatic backup failed: ") + result.text;
        std::fprintf(stderr, "motrino: %s\n", text.toLocal8Bit().constData());
        emit failed(text);
    });
    m_thread->start(QThread::LowPriority);
}
