#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

// One value as it was read from an office's Jet 4 file, before it becomes a
// value of ours: exact integers for amounts, the naive date and time of day
// as the file holds them, text already decoded, bytes as stored.
struct LegacyValue {
    enum class Kind {
        Null,
        Text, // text
        Integer, // integer
        Money, // integer: ten-thousandths
        Float, // real
        DateTime, // date + msecOfDay, wall-clock time without a zone
        Boolean, // integer: 0 or 1
        Bytes, // bytes
        Invalid, // a stored value that means nothing here; text says what was found
    };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QDate date;
    int msecOfDay = 0;
    QString text;
    QByteArray bytes;

    bool isNull() const { return kind == Kind::Null; }
};

// A row's values in the order of the fields of our table.
using LegacyRow = std::vector<LegacyValue>;
