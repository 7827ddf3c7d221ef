#pragma once

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

// A fleet database of a given size in a temporary folder, made the working directory.
class BenchFleet {
public:
    BenchFleet(int vehicles, int rowsPerTable);
    ~BenchFleet();
    QString path() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The best of several runs, in milliseconds: the figure least disturbed by a shared machine.
double bestOfMs(int runs, const std::function<void()>& work);
