#pragma once

class QDialog;

// The small modal windows of the searches: a tool window with only the close
// button in its title bar, shown centred on the screen.
namespace ToolWindow {

void setUp(QDialog& window);
// Fits the window to its contents (at least the given size) and centres it on its screen.
void fitAndCentre(QDialog& window, int minimumWidth, int minimumHeight);

} // namespace ToolWindow
