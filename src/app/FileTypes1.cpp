/*
 * Builds a fixed table of file types on first use and answers questions about names and extensions
 * from it. The accessors pick rows by position, byName searches by name, and typeNameOf goes from
 * a path's extension to a single type. dialogFilter and accepts work the other way, from a list of
 * type names to the extensions these declare, so a file can be accepted under several types though
 * typeNameOf names just one. The table never changes once built, so references and pointers into
 * it stay valid until the program ends.
 */
#include "app/FileTypes1.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace FileTypes1 {

namespace {

QList<FileType> declare()
{
    // The UTI comes before the conforming type in the arguments, though the fields are filled in
    // another order. Both are plain strings, so swapping them in a row would still compile.
    auto t = [](const char *name, const char *ext, const char *type, const char *creator, const char *uti,
                const char *conforms, bool imported) {
        FileType f;
        f.Name = QString::fromLatin1(name);
        f.Extensions = QString::fromLatin1(ext);
        f.MacType = QString::fromLatin1(type);
        f.MacCreator = QString::fromLatin1(creator);
        f.Imported = imported;
        f.ConformsTo = QString::fromLatin1(conforms);
        f.UTI = QString::fromLatin1(uti);
        return f;
    };
    // The order of the rows matters twice: the accessors below use positions, and typeNameOf takes
    // the first row that declares an extension. ".pdf" therefore yields "all_picts", as that row
    // precedes "application/pdf", and ".m4a" yields "all_audio". Add new rows at the end unless
    // the indexes are changed too.
    return {
        t("image/gif", ".gif", "GIFf", "prvw", "public.gif", "", true),
        t("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg", "", true),
        t("image/png", ".png", "PNGf", "ogle", "public.png", "", true),
        t("image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff", "", true),
        t("image/x-bmp", ".bmp;.dib", "BMPf", "ogle", "com.microsoft.bmp", "", true),
        t("audio/mpeg3", ".mp3;.swa", "Mp3 ", "TVOD", "public.mp3", "", true),
        t("audio/aiff", ".aiff;.aif;.aifc;.cdda", "AIFF", "TVOD", "public.aiff-audio", "", true),
        t("audio/x-wav", ".wav;.bwf", ".WAV", "TVOD", "", "", true),
        t("video/mpeg", ".mpe;.mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa;.mp4", "MPEG", "TVOD", "", "",
          true),
        t("video/quicktime", ".moov;.mov;.qt;.mqv", "MooV", "TVOD", "com.apple.quicktime-movie", "", true),
        t("video/x-msvideo", ".avi;.vfw;.avi", "VfW ", "TVOD", "", "", true),
        t("video/x-ms-wmv", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "", "", true),
        t("all_picts", ".gif;.jfif;.jpe;.jpeg;.jpg;.png;.jfx;.tif;.tiff;.bmp;.dib;.mac;.pict;.pic;.pct;.pdf", "JPEG",
          "prvw", "", "", true),
        t("all_audio", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.m2a;.m4a;.mp3;.swa;.aiff;.aif;.aifc;.cdda;.wav;.bwf;.m4a",
          "AIFF", "TVOD", "", "", true),
        t("all_video",
          ".mpe;.mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mp4;.mpm;.mpv;.mpa;.moov;.mov;.qt;.mqv;.avi;.vfw;.avi;.wmv;"
          ".wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx",
          "MooV", "TVOD", "", "", true),
        t("quizFile", ".vd9", "vd9F", "vdr9", "", "public.data", true),
        t("datafile", ".vdd", "vdD*", "vdr9", "", "", true),
        t("Settings", ".vds", "VdrS", "vdr9", "com.norwend.vendrel.settings", "public.data", false),
        t("Essay", ".vsy", "????", "vdr2", "com.norwend.vendrel.essay", "public.data", false),
        t("application/rtf", ".rtf", "RTF", "MSWD", "public.rtf", "", true),
        t("text/plain", ".txt", "TEXT", "vdr2", "public.plain-text", "", true),
        t("vdrArchive", ".vrx", "VdAr", "vdr2", "com.norwend.vendrel.qarch", "", false),
        t("prefs", ".prefs", "????", "vdr2", "com.norwend.vendrel.prefs", "public.data", false),
        t("application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf", "", true),
        t("QuizFile12", ".vdr2", "vdrF", "vdr2", "com.norwend.vendrel.quizfile12", "public.data", false),
        t("database", ".rdb", "vdDB", "vdr2", "com.norwend.vendrel.database", "public.data", false),
        t("text/html", ".htm;.html", "TEXT", "????", "public.html", "", true),
        t("audio/m4a", ".m4a", "M4A ", "hook", "public.mpeg-4-audio", "", true),
        t("text/xml", ".xml", "", "", "public.xml", "public.text", true),
    };
}

} // namespace

const QList<FileType> &all()
{
    // A local static is built by the first caller, even when several threads arrive together, so
    // the queries also work before _Initialize has run.
    static const QList<FileType> types = declare();
    return types;
}

void _Initialize()
{
    (void)all();
}

// The index is the row's position in declare(), counted from 0. Nothing ties the name to the row:
// a row inserted in the middle makes each later accessor return its neighbour without a compile
// error.
#define ACCESSOR(Name, index)                                                                                          \
    const FileType &Name()                                                                                             \
    {                                                                                                                  \
        return all().at(index);                                                                                        \
    }
ACCESSOR(ImageGif, 0)
ACCESSOR(Jpeg, 1)
ACCESSOR(Png, 2)
ACCESSOR(ImageTiff, 3)
ACCESSOR(ImageXBmp, 4)
ACCESSOR(AudioMpeg3, 5)
ACCESSOR(AudioAiff, 6)
ACCESSOR(AudioXWav, 7)
ACCESSOR(VideoMpeg, 8)
ACCESSOR(VideoQuicktime, 9)
ACCESSOR(VideoXMsvideo, 10)
ACCESSOR(VideoXMsWmv, 11)
ACCESSOR(AllPicts, 12)
ACCESSOR(AllAudio, 13)
ACCESSOR(AllVideo, 14)
ACCESSOR(QuizFile, 15)
ACCESSOR(Datafile, 16)
ACCESSOR(Settings, 17)
ACCESSOR(Essay, 18)
ACCESSOR(Rtf, 19)
ACCESSOR(Text, 20)
ACCESSOR(VdrArchive, 21)
ACCESSOR(Prefs, 22)
ACCESSOR(Pdf, 23)
ACCESSOR(QuizFile12, 24)
ACCESSOR(Database, 25)
ACCESSOR(TextHtml, 26)
ACCESSOR(AudioM4a, 27)
ACCESSOR(Textxml, 28)
#undef ACCESSOR

const FileType *byName(const QString &name)
{
    // The loop variable is a reference, so the address returned is that of the table's own element
    // and outlives the call.
    for (const FileType &t : all())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString typeNameOf(const QString &path)
{
    // Each extension names the first type that declares it. Looked up in a table made
    // once: the lists of the quizzes folder ask this of every file they meet.
    static const QHash<QString, QString> byExtension = [] {
        QHash<QString, QString> table;
        // Keys are lower case, as is the lookup below. An extension already present is left alone,
        // which keeps the first declaring type.
        for (const FileType &t : all())
            for (const QString &e : t.extensionList())
                if (!table.contains(e.toLower()))
                    table.insert(e.toLower(), t.Name);
        return table;
    }();
    QStringView name(path);
    // Cutting the folders off first keeps a dot in a folder name from counting: "a.b/readme" has
    // no extension. Without a slash lastIndexOf gives -1 and the whole text remains.
    name = name.sliced(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that ends in its dot has no extension either, while a name such as ".txt" counts as
    // all extension.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return byExtension.value(name.sliced(dot).toString().toLower());
}

bool isOfType(const QString &path, const QString &name)
{
    const QString n = typeNameOf(path);
    // The check for an empty type keeps a file of unknown type from matching an empty name.
    return !n.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0;
}

// Gathers the extensions in the order of the names, each once: "video/x-msvideo" lists ".avi"
// twice but adds it a single time. Names that are not declared are skipped.
static QStringList extensionsOf(const QString &names)
{
    QStringList exts;
    QSet<QString> seen;
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
        if (const FileType *t = byName(n.trimmed()))
            for (const QString &e : t->extensionList())
                if (!seen.contains(e.toLower())) {
                    seen.insert(e.toLower());
                    exts << e;
                }
    return exts;
}

// "image/x-bmp" becomes "Files (*.bmp *.BMP *.dib *.DIB)". When none of the names is declared the
// result is empty, just as for an empty list.
QString dialogFilter(const QString &names)
{
    const QStringList exts = extensionsOf(names);
    if (exts.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString &e : exts) {
        // Match both letter cases, as a file named "PHOTO.JPG" is a JPEG too.
        patterns << u'*' + e.toLower();
        // An extension without letters is the same in both cases and would otherwise be listed
        // twice.
        if (e.toUpper() != e.toLower())
            patterns << u'*' + e.toUpper();
    }
    return QStringLiteral("Files (") + patterns.join(u' ') + u')';
}

// Compares with the extensions of the given types and not with typeNameOf, so a ".pdf" file is
// accepted for "all_picts" and for "application/pdf" alike. An empty list of names accepts
// nothing, unlike the empty filter of a dialog.
bool accepts(const QString &names, const QString &path)
{
    // suffix() is the part after the last dot, without the dot, which is put back before
    // comparing.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    const QString ext = u'.' + suffix;
    for (const QString &e : extensionsOf(names))
        if (e.compare(ext, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace FileTypes1
