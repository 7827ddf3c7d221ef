/*
 * Opens files and addresses through the desktop's default handlers.
 */
#pragma once

#include "ports/Desktop.h"

class QtDesktop : public Desktop {
public:
    void openDocument(const QString& path) override;
    void openAddress(const QString& url) override;
};
