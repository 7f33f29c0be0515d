#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where the help pages come from: the help server (the program's web server,
// when one is set) or the local help folder "VDR_Help" that is installed with
// the program. Page names are single file names; nothing outside the folder or
// the server's help path is ever read.
namespace HelpPages {

// The folders looked in for the local help, in order: beside the program, then the
// installed data folder (relative to the program, as the build tree has it too, then
// the system's data folders). No folder is named by a path compiled in.
QStringList candidateFolders();
// The first candidate folder that exists; empty when there is none.
QString localFolder();
// The local copy of page: its path when page is a safe name and the file exists, else empty.
QString localPage(const QString &page);

// The configured web server when it is a real http or https address; an empty
// URL when none is set (no address, or a host under the reserved ".invalid").
QUrl server();
// Where pages are read from: the server's "/VDR_Help/", or the local folder as a
// file address ending in "/"; empty when there is neither.
QUrl baseAddress();
// The product folder "/VDR/" on the server; empty when no server is set.
QUrl productAddress();
// The base address as the user reads it (a path for the local folder).
QString baseForDisplay();

// True when name is one file name: not empty, no "/" or "\", not "." or "..",
// no leading ".", no control characters.
bool isSafePageName(const QString &name);
// The page name of an address: the last "/"-separated part of its path.
QString pageNameOf(const QUrl &address);
// True for a picture of the help pages (a PNG or JPEG file name, any letter case).
bool isPicture(const QString &name);
// True for a page that opens in the system browser (its name contains "FAQ").
bool opensInBrowser(const QString &page);

} // namespace HelpPages
