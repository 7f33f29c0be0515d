#pragma once

#include <QtGlobal>

// The kinds of byte count that stand before a string of bytes in the program's
// binary files: its width and whether it is read as signed.
enum class ByteCount { U8, U16, S16, S32 };

// The largest number of bytes a count of the given kind can give.
constexpr qint64 largestCount(ByteCount count)
{
    switch (count) {
    case ByteCount::U8:
        return 0xFF;
    case ByteCount::U16:
        return 0xFFFF;
    case ByteCount::S16:
        return 0x7FFF;
    case ByteCount::S32:
        break;
    }
    return 0x7FFFFFFF;
}
