#pragma once

#include "controls/ErrorGuard.h"
#include "data/TDM1.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"

#include <memory>

// A fresh database in a temporary working folder, recording ports and a data
// module on them, made anew for every test function: a test class inherits it
// next to QObject, creates it in init() and destroys it in cleanup(). The
// recorder also receives what the entry points' guard reports; an error or
// warning the test did not examine fails the test in cleanup(), once the data
// module is gone (what it reports while closing counts too).
class DataModuleFixture {
protected:
    void createDataModule()
    {
        m_db = std::make_unique<TestDatabase>();
        m_ports = std::make_unique<TestPorts>();
        m_guard = std::make_unique<ErrorGuard::Installed>(&m_ports->messages);
        m_dm = std::make_unique<TDM1>(m_ports->ports());
        m_db->attach(m_dm->Konekcija);
    }
    void destroyDataModule()
    {
        m_dm.reset();
        m_guard.reset();
        if (m_ports)
            m_ports->messages.failOnUnexpected();
        m_ports.reset();
        m_db.reset();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestPorts> m_ports;
    std::unique_ptr<ErrorGuard::Installed> m_guard;
    std::unique_ptr<TDM1> m_dm;
};
