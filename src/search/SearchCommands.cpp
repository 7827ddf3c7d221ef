/*
 * Routes the main window's search and warning commands to three windows built once in the
 * constructor. Each search command reopens the field search window for its kind, each expiry
 * warning reopens the date interval window for its kind, and the maintenance warning opens the
 * distance window. Every opening is modal and returns when that window closes.
 */
#include "search/SearchCommands.h"

#include "search/TFIstek.h"
#include "search/TFTermin.h"
#include "search/TFTrazi.h"

SearchCommands::SearchCommands(TDM1& dm, QWidget* parentWindow)
    : m_trazi(new TFTrazi(dm, parentWindow))
    , m_istek(new TFIstek(dm, parentWindow))
    , m_termin(new TFTermin(dm, parentWindow))
    , m_ownsWindows(parentWindow == nullptr)
{
}

SearchCommands::~SearchCommands()
{
    // With a parent window the windows go with it.
    if (m_ownsWindows) {
        delete m_trazi;
        delete m_istek;
        delete m_termin;
    }
}

void SearchCommands::MPretKorisnikClick() { m_trazi->openFor(SearchKind::VehicleUser); }
void SearchCommands::MPretOsiguranjeClick() { m_trazi->openFor(SearchKind::InsurancePolicy); }
void SearchCommands::MPretRegistracijaClick() { m_trazi->openFor(SearchKind::Plates); }
void SearchCommands::MPretSasijaClick() { m_trazi->openFor(SearchKind::Vin); }
void SearchCommands::MPretUgovorClick() { m_trazi->openFor(SearchKind::Contract); }

void SearchCommands::MUpozOsiguranjeClick() { m_istek->openFor(WarningKind::Insurance); }
void SearchCommands::MUpozAparatClick() { m_istek->openFor(WarningKind::FireExtinguisher); }
void SearchCommands::MUpozRegistracijaClick() { m_istek->openFor(WarningKind::MotTest); }
void SearchCommands::MUpozServisClick() { m_termin->openModal(); }

void SearchCommands::setIntervalDates(const QDate& day) { m_istek->setDates(day); }
