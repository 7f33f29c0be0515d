#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// The program's own exception kinds. Each captures the call stack where it is
// thrown, so the report of an exception nothing handled shows where it came from.
class VendrelError : public std::exception
{
public:
    explicit VendrelError(QString message = QString());
    const char *what() const noexcept override;
    const QString &message() const { return m_message; }
    // Raw frame names of the stack at the throw, innermost first.
    const QStringList &stack() const { return m_stack; }

private:
    QString m_message;
    QByteArray m_what;
    QStringList m_stack;
};

#define VENDREL_ERROR_KIND(Name)                                                                                       \
    class Name : public VendrelError                                                                                   \
    {                                                                                                                  \
    public:                                                                                                            \
        using VendrelError::VendrelError;                                                                              \
    };

VENDREL_ERROR_KIND(IllegalCastException)
VENDREL_ERROR_KIND(KeyNotFoundException)
VENDREL_ERROR_KIND(OutOfBoundsException)
VENDREL_ERROR_KIND(OutOfMemoryException)
VENDREL_ERROR_KIND(RegExException)
VENDREL_ERROR_KIND(ShellNotAvailableException)
VENDREL_ERROR_KIND(ShellNotRunningException)
VENDREL_ERROR_KIND(StackOverflowException)
VENDREL_ERROR_KIND(TypeMismatchException)
VENDREL_ERROR_KIND(UnsupportedFormatException)
VENDREL_ERROR_KIND(NoOpenTransportException)
VENDREL_ERROR_KIND(InvalidParentException)
VENDREL_ERROR_KIND(EndException)
VENDREL_ERROR_KIND(NilObjectException)
// A search pattern that does not compile: a kind of regular-expression error.
class RegExSearchPatternException : public RegExException
{
public:
    using RegExException::RegExException;
};

#undef VENDREL_ERROR_KIND

namespace modErrors {
// The name of the exception's kind, or an empty text for a kind it does not name.
// The standard library's own errors are named by what they mean.
QString TypeOfException(const std::exception &e);
} // namespace modErrors

namespace StackCleaner {
// One readable line per frame of the exception's stack, innermost first; frames
// that give no line are left out. An exception without a stack gives an empty list.
QStringList CleanStack(const std::exception &e);
// The same for a list of raw frame names.
QStringList CleanFrames(const QStringList &frames);
// The readable line of one encoded frame name ("Owner.method%ret%params"), or empty.
QString CleanMangledFunction(const QString &frame);
// The words of a run of type codes, one per type.
QStringList ParseParams(const QString &codes);
// The demangled C++ name of a raw frame, or empty when the frame has no symbol
// or is part of the process's own start-up.
QString CleanNativeFrame(const QString &frame);
} // namespace StackCleaner
