#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Arrays of millions of entries, filled once (a table read whole). Reserved
// with this, the system backs them with large pages: they then fault in two
// megabytes at a time instead of four kilobytes, which on a fresh process is
// a tenth of the work of filling them.
namespace LargeArrays {

// Asks for large pages over the whole pages between data and data + bytes.
void preferLargePages(void *data, size_t bytes);

template <class T> void reserve(std::vector<T> &v, size_t count)
{
    v.reserve(count);
    preferLargePages(v.data(), v.capacity() * sizeof(T));
}

inline void reserve(std::string &s, size_t count)
{
    s.reserve(count);
    preferLargePages(s.data(), s.capacity());
}

} // namespace LargeArrays
