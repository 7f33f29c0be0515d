#pragma once

#include <QImage>
#include <QString>

// The pictures of the countdown windows (their own, the editor's points panel
// and the panels' check mark), loaded once by name and kept for the run.
namespace CountdownPictures {

// The named picture; a null image when there is none.
const QImage &picture(const QString &name);
// Makes sure the countdown sounds ("Ding", "Loser") can be played by name.
void registerSounds();

} // namespace CountdownPictures
