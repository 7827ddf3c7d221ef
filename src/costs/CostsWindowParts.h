#pragma once

#include <QString>

#include <functional>

class QChart;
class QChartView;
class QWidget;
struct Ports;

// What the two cost windows share: how a CSV file is chosen and written, and
// the one guard every handler runs its work through.
namespace CostsWindowParts {

// Asks for the file to save to; empty when the user cancelled. The default is
// the save dialog, showing the suggested file in its folder.
using ChooseFile = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
QString saveDialog(QWidget* parent, const QString& suggestedPath);

// Where an export is first offered: in the folder the program started in (the
// database's folder, where a picture dialog cannot have moved it), or else in
// the working directory.
QString suggestedPath(const QString& startDirectory, const QString& fileName);

// Writes the bytes, never through a link; a failure is told to the user.
void writeCsv(const Ports& ports, const QString& path, const QByteArray& bytes);

// Runs a handler's work; an error is shown to the user and goes no further.
void guarded(const Ports& ports, const std::function<void()>& work);

// Shows the new chart in the view and deletes the one it replaces.
void replaceChart(QChartView* view, QChart* chart);

// A file name made of a text that may hold any character: letters, digits and dashes stay.
QString fileNamePart(const QString& text);

} // namespace CostsWindowParts
