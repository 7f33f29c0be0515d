// Prints how long the styled-text layer takes over many question-sized fields:
// the plain text of 16,000 fields of about 1 KB, and reading 2,000 questions of
// 8 fields each into documents.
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

    // A field as a word processor leaves it: tables, a few style changes, accents.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    for (int i = 0; c.position() < 900; ++i) {
        c.insertText(QStringLiteral("Which of these caf\u00E9s is nearest the station? "),
                     i % 2 ? bold : QTextCharFormat());
        if (i % 4 == 3)
            c.insertBlock();
    }
    const QString field = Rtf::fromDocument(doc);
    QList<QString> fields(16000, field);
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i].detach();

    qsizetype chars = 0;
    const double plainMs = Bench::msOf([&] {
        for (const QString &f : fields)
            chars += Rtf::plainText(f).size();
    });
    std::printf("plainText: %lld fields of %lld chars in %lld ms (%lld chars out)\n", qlonglong(fields.size()),
                qlonglong(field.size()), qlonglong(plainMs), qlonglong(chars));

    const double documentsMs = Bench::msOf([&] {
        for (int q = 0; q < 2000 * 8; ++q) {
            QTextDocument d;
            Rtf::toDocument(fields.at(q), d);
        }
    });
    std::printf("toDocument: 2000 questions x 8 fields in %lld ms\n", qlonglong(documentsMs));
    return 0;
}
