#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

// The automatic backup of the database file, run on a thread of its own so
// that start-up never waits for it. A failure is written to standard error
// and announced once through failed().
class BackgroundBackup : public QObject {
    Q_OBJECT
public:
    explicit BackgroundBackup(const QString& databasePath, QObject* parent = nullptr);
    // Stops a backup still running (its unfinished copy is deleted) and waits for the thread.
    ~BackgroundBackup() override;

    void start();

signals:
    void failed(const QString& text);

private:
    QString m_databasePath;
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
};
