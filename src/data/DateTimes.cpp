#include "DateTimes.h"

#include <QLocale>

namespace DateTimes {

QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString toStorage(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime fromStorage(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODateWithMs);
    return value;
}

QString toDisplayText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QLocale locale;
    // The long time format without a time zone name: stamps are local time.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    timeFormat = timeFormat.trimmed();
    return locale.toString(value.date(), QLocale::ShortFormat) + u' ' + locale.toString(value.time(), timeFormat);
}

QDateTime now()
{
    return QDateTime::currentDateTime();
}

} // namespace DateTimes
