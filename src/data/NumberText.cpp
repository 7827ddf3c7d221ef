#include "data/NumberText.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace NumberText {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A mark that only ever groups thousands (a space, as some locales write them).
bool isGroupOnly(QChar c) { return c != u'.' && c != u','; }

QChar single(const QString& text) { return text.size() == 1 ? text.at(0) : QChar(); }

} // namespace

std::optional<Decimal> read(const QString& input, const QLocale& locale, Problem* problem)
{
    const auto refuse = [problem](Problem why) {
        if (problem)
            *problem = why;
        return std::optional<Decimal>();
    };
    if (problem)
        *problem = Problem::None;

    QString text = input.trimmed();
    Decimal number;
    const QString minus = locale.negativeSign();
    if (text.startsWith(u'-')) {
        number.negative = true;
        text.remove(0, 1);
    } else if (!minus.isEmpty() && text.startsWith(minus)) {
        number.negative = true;
        text.remove(0, minus.size());
    } else if (text.startsWith(u'+')) {
        text.remove(0, 1);
    }

    // The locale's own group mark when it is neither a point nor a comma (a
    // space of some kind); a plain space stands for it as users type it.
    const QChar localeGroup = single(locale.groupSeparator());
    const bool spaceGroups = !localeGroup.isNull() && isGroupOnly(localeGroup);
    const auto isMark = [&](QChar c) {
        return c == u'.' || c == u',' || (spaceGroups && (c == localeGroup || c == u' '));
    };

    // Runs of digits with one mark between each two.
    QStringList groups(1);
    QList<QChar> marks;
    for (QChar c : std::as_const(text)) {
        if (isDigit(c)) {
            groups.last().append(c);
        } else if (isMark(c)) {
            marks.append(spaceGroups && c == localeGroup ? QChar(u' ') : c);
            groups.append(QString());
        } else {
            return refuse(Problem::NotANumber);
        }
    }
    for (int i = 1; i + 1 < groups.size(); ++i)
        if (groups.at(i).isEmpty())
            return refuse(Problem::NotANumber); // two marks in a row

    // Which mark, if any, separates the decimals.
    int decimalMark = -1;
    if (!marks.isEmpty()) {
        const QChar last = marks.last();
        const bool mixed = std::any_of(marks.begin(), marks.end() - 1, [last](QChar m) { return m != last; });
        if (mixed) {
            // The last mark separates the decimals; the ones before it all group thousands alike.
            const QChar first = marks.first();
            if (isGroupOnly(last) || marks.count(last) > 1
                || std::any_of(marks.begin(), marks.end() - 1, [first](QChar m) { return m != first; }))
                return refuse(Problem::NotANumber);
            decimalMark = int(marks.size()) - 1;
        } else if (marks.size() > 1 || isGroupOnly(last)) {
            decimalMark = -1; // one mark repeated (or a space): thousands only
        } else if (groups.at(1).size() != 3 || groups.at(0).isEmpty() || groups.at(0).size() > 3
                   || groups.at(0).startsWith(u'0')) {
            decimalMark = 0; // it cannot be a group mark
        } else if (last == single(locale.decimalPoint())) {
            decimalMark = 0;
        } else if (last == localeGroup) {
            decimalMark = -1;
        } else {
            return refuse(Problem::Ambiguous);
        }
    }

    // The groups of the whole part: the first of one to three digits, each further one of exactly three.
    const int wholeGroups = decimalMark < 0 ? int(groups.size()) : decimalMark + 1;
    if (wholeGroups > 1) {
        if (groups.at(0).isEmpty() || groups.at(0).size() > 3)
            return refuse(Problem::NotANumber);
        for (int i = 1; i < wholeGroups; ++i)
            if (groups.at(i).size() != 3)
                return refuse(Problem::NotANumber);
    }
    for (int i = 0; i < wholeGroups; ++i)
        number.whole += groups.at(i);
    if (decimalMark >= 0) {
        number.fraction = groups.last();
        number.decimalMark = true;
    }
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        return refuse(Problem::NotANumber);
    if (number.whole.isEmpty())
        number.whole = QStringLiteral("0");
    return number;
}

} // namespace NumberText
