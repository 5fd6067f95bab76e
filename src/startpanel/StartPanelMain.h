#pragma once

// Names the program apart from the navigator, as the desktop and screen readers list it; its
// data stays the product's, whose folders do not depend on the program's name.
void NameStartPanelApplication();

// Runs the start panel in the running QApplication: claims the panel's place on the bus, shows
// the window, and ends when the window closes, when the navigator closes it or leaves the bus.
// Answers the program's exit code.
int RunStartPanel();
