#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

#include <csignal>

// A second real process that holds the database file (see lock_holder.cpp):
// held from construction until release() or destruction; crash() kills it
// with SIGKILL as a power cut would.
class LockHolder {
public:
    LockHolder(const QString& file, const QString& mode)
    {
        m_process.start(QStringLiteral(LOCK_HOLDER), {file, mode});
        m_held = m_process.waitForReadyRead(30000) && m_process.readAllStandardOutput().startsWith("held");
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool isHeld() const { return m_held; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
        m_held = false;
    }
    void crash()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
        m_held = false;
    }

private:
    QProcess m_process;
    bool m_held = false;
};
