/*
 * Builds a fleet database through DemoFleet in a temporary folder, with a fixed number of rows per
 * table and no pictures, and makes that folder the working directory until the object is
 * destroyed. bestOfMs runs a task several times and returns the fastest run in milliseconds.
 */
#include "BenchFleet.h"

#include "tools/DemoFleet.h"

#include <QDir>
#include <stdexcept>

BenchFleet::BenchFleet(int vehicles, int rowsPerTable)
    : m_previous(QDir::currentPath())
{
    DemoFleet::Options options;
    options.vehicles = vehicles;
    options.rowsPerTable = rowsPerTable;
    options.variableRows = false;
    options.pictures = false;
    QString error;
    if (!DemoFleet::createFile(path(), options, &error))
        throw std::runtime_error(error.toStdString());
    // Switched only after the file is built, so a failed build throws before the working directory
    // changes.
    QDir::setCurrent(m_dir.path());
}

BenchFleet::~BenchFleet() { QDir::setCurrent(m_previous); }

QString BenchFleet::path() const { return m_dir.filePath(QStringLiteral("garvik.dbfx")); }

double bestOfMs(int runs, const std::function<void()>& work)
{
    // Any real run is shorter, so the first run always replaces this; with zero runs it comes back
    // unchanged.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
