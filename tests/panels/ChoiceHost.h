/*
 * Turns the signals of a MultCtr into strings that a test can compare. The constructor connects
 * them to slots that append to one list, so both the number and the order of events can be
 * checked. The arguments of the latest setSelStyle are kept apart from that list. Nothing here
 * empties the list, so a test clears it before the step it wants to watch.
 */
#pragma once

// A window that embeds the choice panel the way the editor and the test window do
// (730 high, locked to all four edges) and records every event the panel raises.

#include "panels/MultCtr.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

class ChoiceHost : public QWidget
{
public:
    // The panel is a child of this window and is deleted with it. Without margins the panel's size
    // equals the window's, which the placement tests rely on.
    explicit ChoiceHost(int width = 750) : panel(new MultCtr(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        resize(width, MultCtr::kBuiltHeight);
        // The slot keeps the bare pointer, so the name passed in must outlive the connection, as a
        // literal does.
        auto record = [this](const char *name) { return [this, name] { events << QString::fromLatin1(name); }; };
        connect(panel, &MultCtr::makeQuizDirty, this, record("makeQuizDirty"));
        connect(panel, &MultCtr::answerChosen, this, record("answerChosen"));
        connect(panel, &MultCtr::suspendQuesTimer, this, record("suspendQuesTimer"));
        connect(panel, &MultCtr::resizeMyParent, this, record("resizeMyParent"));
        connect(panel, &MultCtr::endReview, this, record("endReview"));
        connect(panel, &MultCtr::hndlEnterClicked, this, record("hndlEnterClicked"));
        connect(panel, &MultCtr::revArrowClicked, this,
                [this](bool forward) { events << (forward ? "revArrowClicked(true)" : "revArrowClicked(false)"); });
        connect(panel, &MultCtr::setSelStyle, this,
                [this](const QString &font, bool b, bool i, bool u, const QVariant &colour, qint64 size) {
                    lastStyle = QStringList{font,
                                            b ? "B" : "",
                                            i ? "I" : "",
                                            u ? "U" : "",
                                            colour.value<QColor>().name(),
                                            QString::number(size)};
                    events << QStringLiteral("setSelStyle");
                });
    }

    int count(const QString &event) const { return int(events.count(event)); }

    MultCtr *panel;
    QStringList events;
    QStringList lastStyle;
};
