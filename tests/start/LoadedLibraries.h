#pragma once

#include <QString>
#include <QStringList>

#include <link.h>

// The shared objects of this process whose file names hold one of names.
inline QStringList loadedLibraries(const QStringList &names)
{
    struct Search
    {
        const QStringList &names;
        QStringList found;
    } search{names, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            const QString file = QString::fromLocal8Bit(info->dlpi_name);
            for (const QString &name : s->names)
                if (file.contains(name))
                    s->found << file;
            return 0;
        },
        &search);
    return search.found;
}
