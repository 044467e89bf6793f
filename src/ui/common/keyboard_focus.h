#pragma once

// Keeps the keyboard with the window that holds it. On X11 a window of ours that is shown
// and hidden again before the window manager has dealt with it (the text window that the
// Word commands render through, the splash that a click sends away) can reach Qt as
// activated after it has gone: Qt then sends every key to the hidden window, while the
// window manager and the X server give the keyboard to the window under it. Installed once,
// this gives Qt's focus back to that window whenever Qt's focus lands on a hidden window.

namespace songrove {

// Installs the mend for the application (once; later calls do nothing). Does nothing on
// platforms other than X11.
void keepKeyboardWithShownWindows();

} // namespace songrove
