/*
 * Exits with a failure status after flushing every open C output stream.
 */
#include "ui/QtAppControl.h"

#include <cstdio>
#include <cstdlib>

void QtAppControl::endApplication()
{
    std::fflush(nullptr);
    std::exit(EXIT_FAILURE);
}
