/*
 * Maps the letters of a control word to the RtfKeyword the parser acts on. One sorted list,
 * kEntries, feeds two look-ups: words of up to eight letters go through a hash table that the
 * compiler fills from the list, and longer ones through a binary search of the list itself. The
 * parser hands over short words already packed into a number, while rtfKeyword() takes the letters
 * and picks the look-up by their count. A word found in neither way is Unknown.
 */
#include "platform/rtf/RtfKeyword.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Several names may share a keyword: "row" and "sect" both act as Par, and "nestcell" as Cell. A
// new name has to go in at its bytewise place, since the binary search relies on that order and
// the static_assert below tests only the hashed words.
struct Entry
{
    const char *name;
    RtfKeyword keyword;
};

using K = RtfKeyword;

// Sorted by name (bytewise) for a binary search.
constexpr Entry kEntries[] = {
    {"aftncn", K::SkipDestination},
    {"aftnsep", K::SkipDestination},
    {"aftnsepc", K::SkipDestination},
    {"annotation", K::SkipDestination},
    {"ansi", K::Ansi},
    {"ansicpg", K::AnsiCpg},
    {"atnauthor", K::SkipDestination},
    {"atnid", K::SkipDestination},
    {"author", K::SkipDestination},
    {"b", K::B},
    {"bin", K::Bin},
    {"blue", K::Blue},
    {"bullet", K::Bullet},
    {"buptim", K::SkipDestination},
    {"cell", K::Cell},
    {"cf", K::Cf},
    {"colorschememapping", K::SkipDestination},
    {"colortbl", K::ColorTable},
    {"comment", K::SkipDestination},
    {"cpg", K::Cpg},
    {"creatim", K::SkipDestination},
    {"datastore", K::SkipDestination},
    {"deff", K::Deff},
    {"dibitmap", K::OtherBlip},
    {"doccomm", K::SkipDestination},
    {"docvar", K::SkipDestination},
    {"emdash", K::EmDash},
    {"emfblip", K::OtherBlip},
    {"emspace", K::EmSpace},
    {"endash", K::EnDash},
    {"enspace", K::EnSpace},
    {"f", K::F},
    {"fcharset", K::FCharset},
    {"filetbl", K::SkipDestination},
    {"fldinst", K::SkipDestination},
    {"fonttbl", K::FontTable},
    {"footer", K::SkipDestination},
    {"footerf", K::SkipDestination},
    {"footerl", K::SkipDestination},
    {"footerr", K::SkipDestination},
    {"footnote", K::SkipDestination},
    {"fs", K::Fs},
    {"ftncn", K::SkipDestination},
    {"ftnsep", K::SkipDestination},
    {"ftnsepc", K::SkipDestination},
    {"generator", K::SkipDestination},
    {"green", K::Green},
    {"header", K::SkipDestination},
    {"headerf", K::SkipDestination},
    {"headerl", K::SkipDestination},
    {"headerr", K::SkipDestination},
    {"i", K::I},
    {"info", K::SkipDestination},
    {"jpegblip", K::JpegBlip},
    {"keywords", K::SkipDestination},
    {"latentstyles", K::SkipDestination},
    {"ldblquote", K::LDblQuote},
    {"line", K::Line},
    {"listoverridetable", K::SkipDestination},
    {"listtable", K::SkipDestination},
    {"lquote", K::LQuote},
    {"ltrmark", K::LtrMark},
    {"mac", K::Mac},
    {"macpict", K::OtherBlip},
    {"nestcell", K::Cell},
    {"nonshppict", K::SkipDestination},
    {"objdata", K::SkipDestination},
    {"object", K::SkipDestination},
    {"operator", K::SkipDestination},
    {"par", K::Par},
    {"pard", K::Pard},
    {"pc", K::Pc},
    {"pca", K::Pca},
    {"pgdsctbl", K::SkipDestination},
    {"pich", K::PicH},
    {"pichgoal", K::PicHGoal},
    {"picscalex", K::PicScaleX},
    {"picscaley", K::PicScaleY},
    {"pict", K::Pict},
    {"picw", K::PicW},
    {"picwgoal", K::PicWGoal},
    {"plain", K::Plain},
    {"pmmetafile", K::OtherBlip},
    {"pngblip", K::PngBlip},
    {"printim", K::SkipDestination},
    {"private", K::SkipDestination},
    {"qc", K::Qc},
    {"qj", K::Qj},
    {"ql", K::Ql},
    {"qmspace", K::QmSpace},
    {"qr", K::Qr},
    {"rdblquote", K::RDblQuote},
    {"red", K::Red},
    {"revtbl", K::SkipDestination},
    {"revtim", K::SkipDestination},
    {"row", K::Par},
    {"rquote", K::RQuote},
    {"rsidtbl", K::SkipDestination},
    {"rtlmark", K::RtlMark},
    {"sect", K::Par},
    {"shppict", K::ShpPict},
    {"stylesheet", K::SkipDestination},
    {"subject", K::SkipDestination},
    {"tab", K::Tab},
    {"tc", K::SkipDestination},
    {"template", K::SkipDestination},
    {"themedata", K::SkipDestination},
    {"title", K::SkipDestination},
    {"txe", K::SkipDestination},
    {"u", K::U},
    {"uc", K::Uc},
    {"ud", K::Ud},
    {"ul", K::Ul},
    {"uld", K::Ul},
    {"uldash", K::Ul},
    {"uldashd", K::Ul},
    {"uldashdd", K::Ul},
    {"uldb", K::Ul},
    {"ulhwave", K::Ul},
    {"ulldash", K::Ul},
    {"ulnone", K::UlNone},
    {"ulth", K::Ul},
    {"ulthd", K::Ul},
    {"ulthdash", K::Ul},
    {"ulthdashd", K::Ul},
    {"ulthdashdd", K::Ul},
    {"ulthldash", K::Ul},
    {"ululdbwave", K::Ul},
    {"ulw", K::Ul},
    {"ulwave", K::Ul},
    {"userprops", K::SkipDestination},
    {"wbitmap", K::OtherBlip},
    {"wmetafile", K::OtherBlip},
    {"xe", K::SkipDestination},
    {"xmlnstbl", K::SkipDestination},
    {"zwbo", K::Zwbo},
    {"zwj", K::Zwj},
    {"zwnj", K::Zwnj},
};

// Compares a control word (ASCII letters only) with a table name, bytewise.
int compare(QStringView word, const char *name)
{
    const qsizetype n = word.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = name[i];
        // The name ended first, so the longer word sorts after it: "uld" against "ul" gives 1.
        if (c == 0)
            return 1;
        const char16_t w = word[i].unicode();
        if (w != char16_t(c))
            return w < char16_t(c) ? -1 : 1;
    }
    // All letters of the word matched. If the name goes on, the word is a mere prefix and sorts
    // before it: "ul" against "uld" gives -1.
    return name[n] == 0 ? 0 : -1;
}

RtfKeyword searchByName(QStringView name)
{
    const Entry *first = std::begin(kEntries);
    const Entry *last = std::end(kEntries);
    // The range is half open: last is never examined, and an empty range means the word is not
    // listed.
    while (first < last) {
        const Entry *mid = first + (last - first) / 2;
        const int c = compare(name, mid->name);
        if (c == 0)
            return mid->keyword;
        if (c < 0)
            last = mid;
        else
            first = mid + 1;
    }
    return RtfKeyword::Unknown;
}

// Words of up to eight letters (nearly every word of a document) are looked up by their
// letters packed into one number, in a table made when the program is built: a styled text
// holds a control word every few characters, and the search by name was most of its reading.
constexpr int kPackedLetters = kShortKeywordLetters;
constexpr int kSlots = 512; // a power of two, over twice the words, so probes stay short

// Packs the first letter highest, exactly as the parser does while reading: "ul" becomes 0x75 << 8
// | 0x6C = 0x756C. The two must agree or no short word would be found. A ninth letter would push
// the first one out of the 64 bits, so callers check the length beforehand.
constexpr quint64 pack(const char *name)
{
    quint64 key = 0;
    for (int i = 0; name[i]; ++i)
        key = key << 8 | quint8(name[i]);
    return key;
}

constexpr int slotOf(quint64 key)
{
    // The shift keeps the top 64 - 55 = 9 bits of the product, which is 0 to 511 and so matches
    // kSlots. A change of kSlots needs a change of the shift: with 1024 slots and the same shift,
    // no word would start in the upper half.
    return int((key * 0x9E3779B97F4A7C15ull) >> 55) & (kSlots - 1);
}

// Counts by hand because the table is built in a constant expression, where std::strlen cannot be
// relied on.
constexpr std::size_t length(const char *name)
{
    std::size_t n = 0;
    while (name[n])
        ++n;
    return n;
}

struct Slot
{
    // Zero can mark an empty slot because a name of at least one ASCII letter never packs to 0.
    quint64 key = 0; // 0: empty
    RtfKeyword keyword = RtfKeyword::Unknown;
};

constexpr std::array<Slot, kSlots> packedTable()
{
    std::array<Slot, kSlots> table{};
    for (const Entry &e : kEntries) {
        if (length(e.name) > kPackedLetters)
            continue;
        const quint64 key = pack(e.name);
        int slot = slotOf(key);
        // On a collision the entry moves to the next free slot, wrapping from 511 to 0. This ends
        // only while the table has a free slot.
        while (table[slot].key != 0)
            slot = (slot + 1) & (kSlots - 1);
        table[slot] = {key, e.keyword};
    }
    return table;
}

constexpr std::array<Slot, kSlots> kPacked = packedTable();

constexpr RtfKeyword findPacked(quint64 key)
{
    // Follows the same steps as packedTable(). Entries are never removed, so reaching an empty
    // slot proves that the word is absent; the empty slots also end the loop for an unknown word.
    for (int slot = slotOf(key);; slot = (slot + 1) & (kSlots - 1)) {
        if (kPacked[slot].key == key)
            return kPacked[slot].keyword;
        if (kPacked[slot].key == 0)
            return RtfKeyword::Unknown;
    }
}

// Looks up every short name in the finished table while compiling. It also stops the build when a
// short name is listed twice with different keywords, as the look-up returns the first one
// entered.
constexpr bool everyShortWordFound()
{
    for (const Entry &e : kEntries)
        if (length(e.name) <= kPackedLetters && findPacked(pack(e.name)) != e.keyword)
            return false;
    return true;
}
static_assert(everyShortWordFound());

} // namespace

// Case matters: the listed names are all lower case and the letters are compared exactly, so "PAR"
// is Unknown.
RtfKeyword rtfKeyword(QStringView name)
{
    const qsizetype n = name.size();
    // Longer words do not fit the packed key. An empty name sorts before every entry, so the
    // search returns Unknown for it.
    if (n == 0 || n > kPackedLetters)
        return searchByName(name);
    quint64 key = 0;
    for (const QChar c : name) {
        // A leading zero would vanish from the key, making "\0b" equal to "b", and a code above
        // 0xFF would spill into the byte of the letter before it.
        if (c.unicode() == 0 || c.unicode() > 0x7F)
            return RtfKeyword::Unknown; // no word has such a letter, and it would not pack apart
        key = key << 8 | c.unicode();
    }
    return findPacked(key);
}

RtfKeyword rtfShortKeyword(quint64 packed)
{
    // Zero means no letters were packed; it is answered here because it is also the mark of an
    // empty slot.
    return packed == 0 ? RtfKeyword::Unknown : findPacked(packed);
}
