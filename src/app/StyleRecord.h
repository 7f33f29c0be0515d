#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The default text style as the preferences keep it: six texts joined by "/"
// (font, bold, italic, underline, size, colour), e.g.
// "Lucida Grande/False/False/False/12/&c000000". Every reader applies the
// fields the same way, so they all go through this one type.
struct StyleRecord
{
    QString font;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0; // points; 0: the platform's default size
    QColor colour = Qt::black;

    // The style that the fields give; missing fields read as empty (no font, off, size 0, black).
    static StyleRecord fromSettings(const QStringList &fields);
    // The style of a joined record.
    static StyleRecord fromText(const QString &record);
    // The six fields of this style.
    QStringList toSettings() const;
    // The six fields joined by "/".
    QString toText() const;

    // The record split at every "/", with no trimming (one empty field for an empty record).
    static QStringList split(const QString &record);
    // True when the field reads "True", letter case aside.
    static bool flagFromText(const QString &field);
    // "True" or "False".
    static QString flagText(bool on);
    // The whole number at the start of the field (a fraction dropped); 0 when there is none.
    static int sizeFromText(const QString &field);
    // The colour of an "&cRRGGBB" text; black for any other text.
    static QColor colourFromText(const QString &field);
    // The "&cRRGGBB" text of a colour.
    static QString colourText(const QColor &colour);
};
