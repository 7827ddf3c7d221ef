#pragma once

#include <QDate>

class QWidget;
class TDM1;
class TFIstek;
class TFTermin;
class TFTrazi;

// The main window's "&Search" and "&Warnings" commands. Each window is
// created once, here, and reused by every command that opens it.
class SearchCommands {
public:
    SearchCommands(TDM1& dm, QWidget* parentWindow);
    ~SearchCommands();
    SearchCommands(const SearchCommands&) = delete;
    SearchCommands& operator=(const SearchCommands&) = delete;

    void MPretKorisnikClick();
    void MPretOsiguranjeClick();
    void MPretRegistracijaClick();
    void MPretSasijaClick();
    void MPretUgovorClick();

    void MUpozOsiguranjeClick();
    void MUpozAparatClick();
    void MUpozRegistracijaClick();
    void MUpozServisClick();

    // Sign-in sets both pickers of the interval window to its day.
    void setIntervalDates(const QDate& day);

    TFTrazi& trazi() { return *m_trazi; }
    TFIstek& istek() { return *m_istek; }
    TFTermin& termin() { return *m_termin; }

private:
    TFTrazi* m_trazi;
    TFIstek* m_istek;
    TFTermin* m_termin;
    bool m_ownsWindows;
};
