/*
 * Records the call stack when an error is constructed, names kinds of exception and turns stack
 * frames into readable lines. CleanFrames tries each frame first as a name with fields split by
 * '%', whose type codes ParseParams decodes, and then as a native symbol to demangle. Malformed
 * codes throw inside cleanOrThrow, and CleanMangledFunction turns that into an empty string, which
 * means "no line".
 */
#include "platform/Errors.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <new>
#include <regex>
#include <stdexcept>
#include <typeinfo>

namespace {

QStringList captureStack()
{
    // A deeper stack loses its outermost calls, as backtrace fills the array from the innermost
    // one.
    void *frames[64];
    int n = backtrace(frames, 64);
    QStringList out;
    char **symbols = backtrace_symbols(frames, n);
    if (!symbols)
        return out;
    // Frame 0 is this function, 1 and 2 the exception's constructors.
    for (int i = 1; i < n; ++i)
        out << QString::fromLocal8Bit(symbols[i]);
    // backtrace_symbols returns one allocated block holding the pointers and the texts, so the
    // single strings must not be freed.
    std::free(symbols);
    return out;
}

} // namespace

VendrelError::VendrelError(QString message) : m_message(std::move(message)), m_stack(captureStack())
{
    // Kept as a member because what() returns a pointer into it, which has to stay valid as long
    // as the exception does.
    m_what = m_message.toUtf8();
}

const char *VendrelError::what() const noexcept
{
    return m_what.constData();
}

namespace modErrors {

QString TypeOfException(const std::exception &e)
{
    // Tested in this order; a derived kind answers with the listed kind's name.
#define KIND(Name)                                                                                                     \
    if (dynamic_cast<const Name *>(&e))                                                                                \
        return QStringLiteral(#Name);
    KIND(IllegalCastException)
    KIND(KeyNotFoundException)
    KIND(OutOfBoundsException)
    KIND(OutOfMemoryException)
    KIND(RegExException)
    KIND(ShellNotAvailableException)
    KIND(ShellNotRunningException)
    KIND(StackOverflowException)
    KIND(TypeMismatchException)
    KIND(UnsupportedFormatException)
    KIND(NoOpenTransportException)
    KIND(InvalidParentException)
    KIND(EndException)
    KIND(NilObjectException)
#undef KIND
    if (dynamic_cast<const std::bad_cast *>(&e))
        return QStringLiteral("IllegalCastException");
    // Standard exceptions answer with the same names as the program's own kinds; one that matches
    // nothing gives a null string.
    if (dynamic_cast<const std::out_of_range *>(&e))
        return QStringLiteral("OutOfBoundsException");
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("OutOfMemoryException");
    if (dynamic_cast<const std::regex_error *>(&e))
        return QStringLiteral("RegExException");
    return QString();
}

} // namespace modErrors

namespace StackCleaner {

// Only a VendrelError carries a stack; any other exception gives an empty list.
QStringList CleanStack(const std::exception &e)
{
    if (const auto *v = dynamic_cast<const VendrelError *>(&e))
        return CleanFrames(v->stack());
    return {};
}

QStringList CleanFrames(const QStringList &frames)
{
    QStringList lines;
    for (const QString &f : frames) {
        QString line = CleanMangledFunction(f);
        if (line.isEmpty())
            line = CleanNativeFrame(f);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

static int digitValue(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}

// Reads the codes one character at a time, the state telling what the next character means. "i4s"
// gives "int32" and "string", and "o<Foo>" gives "Foo". Unknown codes are passed over, and a code
// cut off at the end adds no word.
QStringList ParseParams(const QString &codes)
{
    enum State { Code, ObjectName, SignedWidth, UnsignedWidth, FloatWidth, ArrayDims };
    QStringList words;
    // Array and byref marks stand before their type, so each stores the index the next word will
    // get and is applied after the loop. "&A2i4" becomes "byref int32(,)": two dimensions need one
    // comma.
    QList<QPair<int, int>> arrays; // position, dimensions
    QList<int> byrefs;
    QString name;
    State st = Code;
    for (QChar c : codes) {
        switch (st) {
        case Code:
            if (c == u'i')
                st = SignedWidth;
            else if (c == u'u')
                st = UnsignedWidth;
            else if (c == u'o')
                st = ObjectName;
            else if (c == u'b')
                words << QStringLiteral("boolean");
            else if (c == u's')
                words << QStringLiteral("string");
            else if (c == u'f')
                st = FloatWidth;
            else if (c == u'c')
                words << QStringLiteral("color");
            else if (c == u'A')
                st = ArrayDims;
            else if (c == u'&')
                byrefs << int(words.size());
            break;
        case ObjectName:
            if (c == u'<') {
            } else if (c == u'>') {
                words << name;
                name.clear();
                st = Code;
            } else {
                name += c;
            }
            break;
        case SignedWidth:
        case UnsignedWidth:
            words << (st == SignedWidth ? QStringLiteral("int") : QStringLiteral("uint")) +
                         QString::number(8 * digitValue(c));
            st = Code;
            break;
        case FloatWidth:
            if (c == u'4')
                words << QStringLiteral("single");
            else if (c == u'8')
                words << QStringLiteral("double");
            st = Code;
            break;
        case ArrayDims:
            arrays.append({int(words.size()), digitValue(c)});
            st = Code;
            break;
        }
    }
    for (auto [pos, dims] : arrays) {
        // A mark with no type after it, as in "A1" alone, points past the list.
        if (pos >= words.size())
            throw OutOfBoundsException(QStringLiteral("array mark past the last type"));
        words[pos] += QStringLiteral("(") + QString(qMax(0, dims - 1), u',') + QStringLiteral(")");
    }
    for (int pos : byrefs) {
        if (pos >= words.size())
            throw OutOfBoundsException(QStringLiteral("byref mark past the last type"));
        words[pos] = QStringLiteral("byref ") + words[pos];
    }
    return words;
}

// The fields are name, return type and parameters. "Foo.Bar%i4%o<Foo>s" becomes "Function Foo.Bar(
// string ) as int32": the first parameter equals the owner before the dot and is dropped as the
// object itself. Marks inside the name change the wording and are removed from it as they are
// handled.
static QString cleanOrThrow(const QString &frame)
{
    // The frames of an interpreter's own start-up, whatever its namespace is called.
    static const QStringList startupFrames = {QStringLiteral("_NewAppInstance"), QStringLiteral("_Main"),
                                              QStringLiteral("% main")};
    // The two endings must have something before their dot, hence the checks on the first
    // character.
    if (startupFrames.contains(frame) ||
        (frame.endsWith(QLatin1String("._RuntimeRegisterAppObject%%o<Application>")) && !frame.startsWith(u'.')) ||
        (frame.endsWith(QLatin1String("._RuntimeRun")) && !frame.startsWith(u'.')))
        return QString();
    const QStringList fields = frame.split(u'%');
    if (fields.size() < 3)
        return QString();
    QString name = fields[0];
    QString returnType;
    if (!fields[1].isEmpty()) {
        const QStringList r = ParseParams(fields[1]);
        if (r.isEmpty())
            throw OutOfBoundsException(QStringLiteral("return type without a word"));
        returnType = r.last();
    }
    QStringList params = ParseParams(fields[2]);
    // For an extension the first parameter is the object extended, so it is kept and labelled, not
    // compared with the owner.
    if (name.contains(u'$')) {
        if (params.isEmpty())
            throw OutOfBoundsException(QStringLiteral("extension without parameters"));
        params[0] = QStringLiteral("extends ") + params[0];
        name.remove(u'$');
    } else if (!params.isEmpty()) {
        const int dot = name.indexOf(u'.');
        const QString owner = dot < 0 ? name : name.left(dot);
        if (params.first() == owner)
            params.removeFirst();
    }
    // The assigned value is the last parameter: "Foo.Bar=%%o<Foo>i4" gives "Sub Foo.Bar( assigns
    // int32 )". This runs after the owner is dropped, so a list that held only the owner throws
    // here.
    if (name.contains(u'=')) {
        if (params.isEmpty())
            throw OutOfBoundsException(QStringLiteral("assignment without parameters"));
        params.last() = QStringLiteral("assigns ") + params.last();
        name.remove(u'=');
    }
    if (name.contains(u'*')) {
        if (params.isEmpty())
            throw OutOfBoundsException(QStringLiteral("parameter array without parameters"));
        params.last() = QStringLiteral("paramarray ") + params.last();
        name.remove(u'*');
    }
    QString kind;
    // An event keeps this kind even with a return type, which is still added at the end.
    if (name.contains(u'#')) {
        kind = QStringLiteral("Event");
        name.remove(u'#');
    } else {
        kind = returnType.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    }
    QString line = kind + u' ' + name;
    line += params.isEmpty() ? QStringLiteral("()")
                             : QStringLiteral("( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" )");
    if (!returnType.isEmpty())
        line += QStringLiteral(" as ") + returnType;
    return line;
}

// Catching everything here keeps one malformed frame from losing the rest of the stack.
QString CleanMangledFunction(const QString &frame)
{
    try {
        return cleanOrThrow(frame);
    } catch (...) {
        return QString();
    }
}

// For "app(_ZN3Foo3barEv+0x1f) [0x4005d4]" the text in the brackets is cut at its last plus sign
// and demangled to "Foo::bar()". A frame with only an offset in the brackets leaves no symbol and
// gives an empty string.
QString CleanNativeFrame(const QString &frame)
{
    // backtrace_symbols gives "binary(symbol+0x1f) [0x4005d4]"; a bare symbol is taken as is.
    QString sym = frame;
    const int open = frame.indexOf(u'(');
    if (open >= 0) {
        const int close = frame.indexOf(u')', open);
        sym = frame.mid(open + 1, close - open - 1);
        const int plus = sym.lastIndexOf(u'+');
        if (plus >= 0)
            sym.truncate(plus);
    }
    sym = sym.trimmed();
    // A '%' marks a name of the other form, which CleanMangledFunction has already given up, so it
    // is not shown raw.
    if (sym.isEmpty() || sym.contains(u'%'))
        return QString();
    static const QStringList processStart = {QStringLiteral("main"), QStringLiteral("_start"),
                                             QStringLiteral("__libc_start_main"),
                                             QStringLiteral("__libc_start_call_main")};
    if (processStart.contains(sym))
        return QString();
    int status = 0;
    const QByteArray raw = sym.toLatin1();
    char *demangled = abi::__cxa_demangle(raw.constData(), nullptr, nullptr, &status);
    // Plain C names do not demangle and are shown as they stand.
    QString out = (status == 0 && demangled) ? QString::fromLatin1(demangled) : sym;
    // The demangler allocates its result with malloc, so it is freed here; on failure the pointer
    // is null, which free accepts.
    std::free(demangled);
    return out;
}

} // namespace StackCleaner
