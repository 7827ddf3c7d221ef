#include "QtMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QWidget* activeParent() { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(); }
}

void QtMessages::error(const QString& text, const QString& title)
{
    QMessageBox::critical(activeParent(), title, text, QMessageBox::Ok);
}

void QtMessages::warning(const QString& text, const QString& title)
{
    QMessageBox::warning(activeParent(), title, text, QMessageBox::Ok);
}

void QtMessages::information(const QString& text, const QString& title)
{
    QMessageBox::information(activeParent(), title, text, QMessageBox::Ok);
}

bool QtMessages::confirm(const QString& text, const QString& title)
{
    return QMessageBox::warning(activeParent(), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
