// Prints how long the styled-text layer takes over many question-sized fields:
// the plain text of 16,000 fields of about 1 KB, and reading 2,000 questions of
// 8 fields each into documents, each beside a floor of the same run: one pass
// over the same characters, and the same documents built straight through a
// cursor, with nothing to read. Nothing asks for a figure here, so no goal is printed.
#include "../BenchCore.h"
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QGuiApplication app(argc, argv);

    // A field as a word processor leaves it: paragraphs, a few style changes, accents.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    const auto writeField = [&bold](QTextDocument &d) {
        QTextCursor c(&d);
        for (int i = 0; c.position() < 900; ++i) {
            c.insertText(QStringLiteral("Which of these caf\u00E9s is nearest the station? "),
                         i % 2 ? bold : QTextCharFormat());
            if (i % 4 == 3)
                c.insertBlock();
        }
    };
    QTextDocument doc;
    writeField(doc);
    const QString field = Rtf::fromDocument(doc);
    QList<QString> fields(16000, field);
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i].detach();

    qsizetype chars = 0;
    const double plainMs = Bench::bestMs(3, [&] {
        chars = 0;
        for (const QString &f : fields)
            chars += Rtf::plainText(f).size();
    });
    // Reading every character once: what any plain-text pass costs at least.
    qsizetype scanned = 0;
    const double scanMs = Bench::bestMs(3, [&] {
        scanned = 0;
        for (const QString &f : fields)
            scanned += Bench::scanOutsideMarkup(f);
    });
    std::printf("plainText: %lld fields of %lld chars (%lld chars out)\n", qlonglong(fields.size()),
                qlonglong(field.size()), qlonglong(chars));
    std::printf("  %-38s %9.2f ms   floor %9.2f ms (one pass over the characters)   %.1f x\n", "plain text", plainMs,
                scanMs, plainMs / scanMs);

    const double documentsMs = Bench::bestMs(3, [&] {
        for (int q = 0; q < 2000 * 8; ++q) {
            QTextDocument d;
            Rtf::toDocument(fields.at(q), d);
        }
    });
    const double builtMs = Bench::bestMs(3, [&] {
        for (int q = 0; q < 2000 * 8; ++q) {
            QTextDocument d;
            writeField(d);
        }
    });
    std::printf("toDocument: 2000 questions x 8 fields\n");
    std::printf("  %-38s %9.2f ms   floor %9.2f ms (the same built through a cursor)   %.2f x\n", "documents",
                documentsMs, builtMs, documentsMs / builtMs);
    return 0;
}
