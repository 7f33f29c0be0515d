#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One essay answer waiting to be graded by hand: the content of its file in
// "VDR_Data/Essays" (extension ".vsy"), read and written field by field.
//
// Version 2, written once the take's score row is stored, opens with the four
// bytes "VSYF" and an unsigned 16-bit version, then the take id and the whole
// student number (signed 64-bit each), the question's points and index (signed
// 32-bit each). Version 1, the older layout without a take, opens with the low
// 16 bits of the student number, the points and the question index (signed
// 16-bit each); its points come from an unsigned byte, so its third byte is
// always 0 and never an 'Y'. Both go on with four strings behind a one-byte
// count (student name, class, quiz file name with its extension, date of the
// take) and the essay's UTF-8 as Base64 in lines of 76 characters behind a
// signed 32-bit count. Numbers are big-endian.
struct EssayFile
{
    static constexpr quint16 kCurrentVersion = 2;

    quint16 version = kCurrentVersion;
    qint64 takeID = 0;        // the take's score row; 0 in version 1
    qint64 studentNumber = 0; // whole in version 2; the low 16 bits, signed, in version 1
    qint64 points = 0;        // the points the question is worth
    qint64 question = 0;      // the question's index in the quiz's stored order, from 0
    QString studentName;
    QString className;
    QString quizName; // the quiz file name with its extension
    QString takeDate; // the date of the take, in the short date form
    QString essay;

    // The file's bytes in the layout of version (1 or 2).
    QByteArray toBytes() const;
    // The essay the bytes hold, or nullopt when they are not a whole essay file of a
    // known version (a count past the bytes left, bad Base64, bytes after the essay).
    static std::optional<EssayFile> fromBytes(const QByteArray &bytes);
    // The essay file at path, or nullopt when it is missing, unreadable or damaged.
    static std::optional<EssayFile> read(const QString &path);

    // "st#", the student number, "_Q#", the question number, in version 2 "_T#" and the
    // take id, "_", the quiz file name without periods, commas, blanks and path separators,
    // and ".vsy".
    QString fileName() const;
    // Writes the file into folder under fileName(), never replacing a file there: a name
    // in use gets "_2", "_3", ... before ".vsy". A file appears only once it is whole.
    // The path written, or an empty text when it could not be written.
    QString writeInto(const QString &folder) const;
};
