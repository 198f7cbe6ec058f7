#pragma once
// The CUPS client library, loaded into the process at the first print or
// printer query: with the TLS, Kerberos and service-discovery libraries it
// brings it is half the shared objects a program linking the engine would
// otherwise load and initialise at start, for a dialog most sessions never
// open.
#include <cups/cups.h>
#include <cups/pwg.h>

#include <expected>
#include <string>

namespace ts::winprint {

#define TS_CUPS_FUNCTIONS(X)   \
    X(cupsAddOption)           \
    X(cupsCancelDestJob)       \
    X(cupsCopyDestConflicts)   \
    X(cupsCopyDestInfo)        \
    X(cupsCreateDestJob)       \
    X(cupsFindDestSupported)   \
    X(cupsFinishDestDocument)  \
    X(cupsFreeDestInfo)        \
    X(cupsFreeDests)           \
    X(cupsFreeJobs)            \
    X(cupsFreeOptions)         \
    X(cupsGetDestMediaByIndex) \
    X(cupsGetDestMediaCount)   \
    X(cupsGetDests2)           \
    X(cupsGetJobs2)            \
    X(cupsGetNamedDest)        \
    X(cupsGetOption)           \
    X(cupsLastError)           \
    X(cupsLastErrorString)     \
    X(cupsLocalizeDestMedia)   \
    X(cupsStartDestDocument)   \
    X(cupsWriteRequestData)    \
    X(ippGetCount)             \
    X(ippGetString)            \
    X(pwgMediaForPWG)

// The library's functions used here, by their own names.
struct CupsRuntime {
#define TS_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    TS_CUPS_FUNCTIONS(TS_CUPS_MEMBER)
#undef TS_CUPS_MEMBER
};

// The library, loaded at the first call and kept for the process's life;
// the loader's text when it or one of its functions is missing. Any thread
// may call it.
std::expected<const CupsRuntime*, std::string> cups_runtime();

}  // namespace ts::winprint
