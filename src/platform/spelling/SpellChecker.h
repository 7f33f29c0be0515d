#pragma once

#include <QLocale>
#include <QString>
#include <QStringEncoder>

#include <memory>

struct Hunhandle;

// Whether a word is spelled right, by the system's Hunspell dictionary of the
// user's language (en_US's when that language has none). With no dictionary at
// all every word is right: spelling marks are a help, never a reason to fail.
// Hunspell is not thread-safe; one checker serves one thread.
class SpellChecker
{
public:
    // Opens the dictionary of locale's language from folder, else en_US's.
    explicit SpellChecker(const QString &folder = systemFolder(), const QLocale &locale = QLocale());
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The folder Debian's hunspell-* packages install their dictionaries in.
    static QString systemFolder();
    // The program's checker, opened on first use.
    static SpellChecker &shared();

    bool hasDictionary() const { return m_hunspell != nullptr; }
    // The dictionary's name ("en_US"); empty with none.
    QString language() const { return m_language; }
    // An empty word has nothing to mark and is right.
    bool isCorrect(const QString &word);

private:
    struct Close
    {
        void operator()(Hunhandle *h) const;
    };
    std::unique_ptr<Hunhandle, Close> m_hunspell;
    QStringEncoder m_encoder;
    QString m_language;
};
