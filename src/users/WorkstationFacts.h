#pragma once

#include <QString>

// What the login log records about the workstation.
namespace WorkstationFacts {

// The computer name, at most 15 characters, as the login log has always held it.
QString computerName();

// The first IPv4 address the host name resolves to, dotted-decimal; empty when
// there is none or the look-up fails.
QString firstIPv4Address();

} // namespace WorkstationFacts
