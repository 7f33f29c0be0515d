#pragma once

#include <QString>

#include <curl/curl.h>

// The parts of libcurl the mail layer calls, loaded when the first mail is sent.
// Linking libcurl would load it, and the two dozen libraries it brings (TLS,
// Kerberos, LDAP, SSH and more), at every start of the program; and a damaged
// copy on the system can end the process inside the loader, which must not
// happen before the user's work is stored.
struct CurlLibrary
{
    // The library's system name, as the loader searches for it.
    static constexpr const char *kFileName = "libcurl.so.4";

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;

    // The library, loaded and initialised once (thread-safe); nullptr when it
    // cannot be, with the reason in *why (for a file that will not load, the
    // loader's own words).
    static const CurlLibrary *get(QString *why = nullptr);
};
