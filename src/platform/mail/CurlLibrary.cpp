#include "platform/mail/CurlLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded
{
    CurlLibrary api;
    bool ok = false;
    QString why;

    Loaded()
    {
        // Opened by its one name rather than through QLibrary, which tries several
        // names in turn and reports the last one's failure ("No such file"), hiding
        // why a libcurl that is there would not load. Never closed: libcurl keeps
        // global state for the rest of the run.
        void *library = dlopen(CurlLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *error = dlerror();
            why = error ? QString::fromLocal8Bit(error)
                        : QStringLiteral("%1 could not be loaded").arg(QLatin1String(CurlLibrary::kFileName));
            return;
        }
        bool all = true;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            all = all && function;
        };
        resolve(api.global_init, "curl_global_init");
        resolve(api.easy_init, "curl_easy_init");
        resolve(api.easy_setopt, "curl_easy_setopt");
        resolve(api.easy_cleanup, "curl_easy_cleanup");
        resolve(api.easy_strerror, "curl_easy_strerror");
        resolve(api.multi_init, "curl_multi_init");
        resolve(api.multi_add_handle, "curl_multi_add_handle");
        resolve(api.multi_remove_handle, "curl_multi_remove_handle");
        resolve(api.multi_perform, "curl_multi_perform");
        resolve(api.multi_poll, "curl_multi_poll");
        resolve(api.multi_wakeup, "curl_multi_wakeup");
        resolve(api.multi_info_read, "curl_multi_info_read");
        resolve(api.multi_cleanup, "curl_multi_cleanup");
        resolve(api.slist_append, "curl_slist_append");
        resolve(api.slist_free_all, "curl_slist_free_all");
        if (!all) {
            why = QStringLiteral("libcurl lacks a function the mail needs");
            return;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why = QStringLiteral("libcurl could not be initialised");
            return;
        }
        ok = true;
    }
};

} // namespace

const CurlLibrary *CurlLibrary::get(QString *why)
{
    static const Loaded loaded;
    if (!loaded.ok && why)
        *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}
