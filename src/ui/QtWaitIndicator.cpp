/*
 * Each waitStarted pushes a busy cursor onto Qt's override stack, and each waitEnded pops one.
 */
#include "ui/QtWaitIndicator.h"

#include <QCursor>
#include <QGuiApplication>

void QtWaitIndicator::waitStarted() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtWaitIndicator::waitEnded() { QGuiApplication::restoreOverrideCursor(); }
