#pragma once

#include "exchange/xmlComponents.h"

#include <QList>
#include <QStringList>

// The sample catalogue read from its XML text: one entry per child element of
// the root "Samples" (its "name" and "desc"), and every child element of an
// entry as one component (its "type" and "URL"). Needs no widgets, so the fuzz
// build compiles it on its own.
class SampleCatalogue
{
public:
    QStringList names;          // each entry's "name": row n of the sample list
    QStringList descs;          // each entry's "desc", entry n for row n
    QList<xmlComponents> comps; // every entry's components, in catalogue order
    QString error;              // empty when read; else the words for the status line

    // Reads the catalogue's text. The parser resolves no external entity; on any
    // fault the lists stay empty and error says what went wrong.
    static SampleCatalogue read(const QString &text);
    // The part of an address after its last "/"; empty when there is no "/" or it ends the address.
    static QString getFileName(const QString &address);
    // True when name can be a file inside one folder: not empty, not "." or "..",
    // no path separator, no control character.
    static bool isPlainFileName(const QString &name);
};
