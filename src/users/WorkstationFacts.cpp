/*
 * Reads the workstation's host name, cut to 15 characters, and resolves it with a blocking look-up
 * to find its first IPv4 address.
 */
#include "users/WorkstationFacts.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

QString WorkstationFacts::computerName() { return QSysInfo::machineHostName().left(15); }

QString WorkstationFacts::firstIPv4Address()
{
    const QHostInfo info = QHostInfo::fromName(QSysInfo::machineHostName());
    if (info.error() != QHostInfo::NoError)
        return {};
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}
