#pragma once

class QWidget;

namespace Globals {

// Sizes and places a large window on the main screen: the whole available
// area when the preferences ask for full screen, else the standard size centred.
void setScrnSize(QWidget *window);

} // namespace Globals
