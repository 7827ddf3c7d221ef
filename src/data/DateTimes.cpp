#include "DateTimes.h"

#include <QFileInfo>
#include <QLocale>

#include <ctime>

namespace DateTimes {

QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString toStorage(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

namespace {
// Digits at fixed positions; -1 when any character is not a digit.
int digits(const QChar* p, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}
} // namespace

QDateTime fromStorage(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    // The stored form has fixed positions; reading them directly is many times
    // faster than a format parser, which matters when a table of 100,000 rows loads.
    if (text.size() == 23 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' && text[16] == u':'
        && text[19] == u'.') {
        const QChar* p = text.constData();
        const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        const QTime time(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), digits(p + 20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODateWithMs);
    return value;
}

QString longTimeFormat(const QLocale& locale)
{
    // The zone is dropped with the brackets and spaces that belong to it
    // ("HH:mm:ss (t)", "t HH:mm:ss", "h:mm:ss AP t"); quoted text is kept as it is.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    const auto closes = [](QChar open, QChar close) {
        return (open == u'(' && close == u')') || (open == u'[' && close == u']');
    };
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype next = end < 0 ? format.size() : end + 1;
            out += format.mid(i, next - i);
            i = next;
            continue;
        }
        if (c != u't') {
            out += c;
            ++i;
            continue;
        }
        while (i < format.size() && format.at(i) == u't')
            ++i;
        while (i < format.size() && format.at(i) == u' ')
            ++i;
        while (out.endsWith(u' '))
            out.chop(1);
        if (!out.isEmpty() && i < format.size() && closes(out.back(), format.at(i))) {
            out.chop(1);
            while (out.endsWith(u' '))
                out.chop(1);
            ++i;
        }
        if (!out.isEmpty() && i < format.size() && format.at(i) != u' ')
            out += u' ';
    }
    return out.trimmed();
}

QString toDisplayText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QLocale locale;
    return locale.toString(value.date(), QLocale::ShortFormat) + u' ' + locale.toString(value.time(), longTimeFormat(locale));
}

void cacheLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

QDateTime now()
{
    return QDateTime::currentDateTime();
}

} // namespace DateTimes
