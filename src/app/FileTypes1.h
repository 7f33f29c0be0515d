#pragma once

#include <QString>
#include <QStringList>

// A file type the program declares: what dialogs, drop areas and type queries call it.
struct FileType
{
    QString Name;
    QString Extensions; // each with its ".", joined by ";"
    QString MacType;
    QString MacCreator;
    QString UTI;
    QString ConformsTo;
    QString MimeType; // always empty: the names serve as the types' names
    bool Imported = true;

    QStringList extensionList() const { return Extensions.split(u';', Qt::SkipEmptyParts); }
};

// The twenty-nine declared file types, in declaration order, and the type queries.
namespace FileTypes1 {

// Declares every type once, at start-up; later calls change nothing.
void _Initialize();

const FileType &ImageGif();
const FileType &Jpeg();
const FileType &Png();
const FileType &ImageTiff();
const FileType &ImageXBmp();
const FileType &AudioMpeg3();
const FileType &AudioAiff();
const FileType &AudioXWav();
const FileType &VideoMpeg();
const FileType &VideoQuicktime();
const FileType &VideoXMsvideo();
const FileType &VideoXMsWmv();
const FileType &AllPicts();
const FileType &AllAudio();
const FileType &AllVideo();
const FileType &QuizFile();
const FileType &Datafile();
const FileType &Settings();
const FileType &Essay();
const FileType &Rtf();
const FileType &Text();
const FileType &VdrArchive();
const FileType &Prefs();
const FileType &Pdf();
const FileType &QuizFile12();
const FileType &Database();
const FileType &TextHtml();
const FileType &AudioM4a();
const FileType &Textxml();

// Every declared type in declaration order.
const QList<FileType> &all();
// The declared type called name (ignoring case), or null.
const FileType *byName(const QString &name);
// The name of the first declared type whose extensions hold the file's extension
// (ignoring case); empty when none does.
QString typeNameOf(const QString &path);
// True when the file's type name equals name, ignoring case ("quizFile12" matches ".vdr2").
bool isOfType(const QString &path, const QString &name);
// A Qt name filter for a filter of declared names joined by ";" (empty: every file).
QString dialogFilter(const QString &names);
// True when the file matches one of the declared names joined by ";" (drop areas).
bool accepts(const QString &names, const QString &path);

} // namespace FileTypes1
