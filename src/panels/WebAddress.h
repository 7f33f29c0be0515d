#pragma once

#include <QString>
#include <QUrl>

// The web address record a question keeps for its link: "" for none, otherwise
// the address, a comma and the display choice (1 with the question or review,
// 2 on review only, 3 with the explanation only, 4 all of these).
namespace WebAddress {

// The address: the text before the first comma.
QString address(const QString &record);
// The display choice as text: between the first and the second comma; empty without a comma.
QString choice(const QString &record);
// The numeric value of a text's leading number ("2.5x" gives 2.5, "x" gives 0).
double leadingNumber(const QString &text);
// The display choice as the dialog selects it: its whole number, 1 when outside 1 to 4.
int choiceIndex(const QString &record);
// The record for an address as typed and a display choice (1 to 4): an empty text gives "";
// a typed "http://" is not doubled and a typed "https://" is kept.
QString compose(const QString &typed, int choice);
// The address as the browser gets it, or an empty URL when it is not a web (http, https) address.
QUrl openableUrl(const QString &address);
// True when the question panel shows the link in panelMode: choices 1 and 4 always,
// choice 2 only in the reviews after grading (modes above 10).
bool showsInPanel(const QString &record, qint64 panelMode);
// True when the explanation viewer shows the link (choices above 2).
bool showsWithExplanation(const QString &record);

} // namespace WebAddress
