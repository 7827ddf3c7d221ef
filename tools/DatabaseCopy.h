#pragma once

#include <QString>
#include <QTextStream>

// Copies a whole fleet database between any two of file and server: every
// table, every row, keys kept. The target must be new (a file that does not
// exist, a server database without the fleet's tables); a copy that fails
// half way leaves no target behind. Every value is read back from the
// target and compared before the copy counts as done.
namespace DatabaseCopy {

// Returns 0 on success; prints a summary of rows per table to `out`, and
// failures (and, with showProgress, a progress line) to `err`.
int run(const QString& source, const QString& target, QTextStream& out, QTextStream& err, bool showProgress);

} // namespace DatabaseCopy
