#pragma once

#include <QString>

// Takes over the category sets, essays and quizzes that the older sandboxed
// edition "VDR SB3" left in its container folder.
namespace RecoverSandboxData {

// The older edition's data folder ("VDR_Data" in its container), or an empty
// text when it does not exist (on this platform, as a rule).
QString olderDataFolder();
// True when the older data folder exists; it is then kept for the transfer.
bool LookForSandboxedData();
// Asks whether to take the older data over and, when confirmed, copies it and reports what was copied.
void askTransData();
// The copy itself and its closing message. Returns the entries copied, one line each.
QStringList makeTheTransfer();

// The product page address named by the welcome window and the transfer's message.
QString productPageAddress();

} // namespace RecoverSandboxData
