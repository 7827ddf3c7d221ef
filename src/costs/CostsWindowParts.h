#pragma once

#include <QString>

#include <functional>

class QWidget;
struct Ports;

// What the two cost windows share: how a CSV file is chosen and written, and
// the one guard every handler runs its work through.
namespace CostsWindowParts {

// Asks for the file to save to; empty when the user cancelled. The default is
// the save dialog, starting in the working directory with the suggested name.
using ChooseFile = std::function<QString(QWidget* parent, const QString& suggestedName)>;
QString saveDialog(QWidget* parent, const QString& suggestedName);

// Writes the bytes, never through a link; a failure is told to the user.
void writeCsv(const Ports& ports, const QString& path, const QByteArray& bytes);

// Runs a handler's work; an error is shown to the user and goes no further.
void guarded(const Ports& ports, const std::function<void()>& work);

// A file name made of a text that may hold any character: letters, digits and dashes stay.
QString fileNamePart(const QString& text);

} // namespace CostsWindowParts
