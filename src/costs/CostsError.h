#pragma once

#include <QString>

#include <stdexcept>

// A cost figure that cannot be given, in words for the user: sums beyond the
// largest amount, for instance.
class CostsError : public std::runtime_error {
public:
    explicit CostsError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};
