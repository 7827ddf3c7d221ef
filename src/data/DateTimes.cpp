/*
 * Formats stored local date-times for display in the system locale, and has the C library load the
 * local time zone. longTimeFormat rebuilds the locale's long time pattern character by character,
 * leaving out the zone field. toDisplayText joins the short date with that pattern.
 * cacheLocalTimeZone changes the process environment.
 */
#include "data/DateTimes.h"

#include <QFileInfo>
#include <QLocale>

#include <ctime>

namespace DateTimes {

QString longTimeFormat(const QLocale& locale)
{
    // The zone is dropped with the brackets and spaces that belong to it
    // ("HH:mm:ss (t)", "t HH:mm:ss", "h:mm:ss AP t"); quoted text is kept as it is.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Only a matching pair counts, so a bracket before the zone is dropped only when the text
    // after the zone closes it.
    const auto closes = [](QChar open, QChar close) {
        return (open == u'(' && close == u')') || (open == u'[' && close == u']');
    };
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        // A quoted literal is copied whole, up to the end if it is never closed, so a 't' inside
        // quotes is not taken for the zone.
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
        // "HH:mm:ss (t)": out is "HH:mm:ss (" and ')' follows, so the '(' and its space go and the
        // ')' is skipped, leaving "HH:mm:ss".
        if (!out.isEmpty() && i < format.size() && closes(out.back(), format.at(i))) {
            out.chop(1);
            while (out.endsWith(u' '))
                out.chop(1);
            ++i;
        }
        // One space is put back only between the text before the zone and more pattern after it;
        // "t HH:mm:ss" gains none.
        if (!out.isEmpty() && i < format.size() && format.at(i) != u' ')
            out += u' ';
    }
    return out.trimmed();
}

QString toDisplayText(const DateTime& value)
{
    if (value.isNull())
        return QString();
    const QLocale locale;
    return locale.toString(value.date(), QLocale::ShortFormat) + u' '
        + locale.toString(value.time(), longTimeFormat(locale));
}

void cacheLocalTimeZone()
{
    // Leaves an existing TZ alone and does nothing without the zone file.
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

} // namespace DateTimes
