#pragma once

#include <QString>

class TDM1;

// What the basic vehicle info window does with the vehicle table, apart from
// showing it. The window calls these; tests call them with a data module
// whose ports record what the user would have seen.
namespace BasicInfoActions {

// "OK": refuses empty licence plates (a text of blanks is not empty), goes
// back to the start directory, then posts and writes the vehicle when it is
// being edited or entered. True when the window may close.
bool saveVehicle(TDM1& dm);

// Every way out of the window: the unposted edit and every held change of
// the vehicle table that did not reach the database are dropped.
void discardVehicle(TDM1& dm);

// Puts the whole content of the file, exactly as read, into Slika1..Slika3
// (slot 1..3) of the vehicle being edited, and says "Picture saved!". An
// empty file name (the dialog was cancelled) changes nothing. A file that
// cannot be read or holds no picture throws std::runtime_error with the
// text for the user; then nothing has changed.
bool loadPicture(TDM1& dm, int slot, const QString& fileName);

} // namespace BasicInfoActions
