#pragma once

#include <QString>

// The desktop shell: open a document or a web address with the program the
// desktop associates with it, without waiting. The outcome is not examined.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openDocument(const QString& path) = 0;
    virtual void openAddress(const QString& url) = 0;
};
