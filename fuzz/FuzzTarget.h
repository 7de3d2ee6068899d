#pragma once
// One fuzz target per file:  TALVEX_FUZZ_TARGET(name) { ... data, size ... }
//
// Built by scripts/fuzz.sh (clang, libFuzzer, sanitizers) the body is the
// libFuzzer entry point; in the normal build it is registered for the replay
// test, which runs it over every file of tests/fixtures/fuzz/<name>/.
// A body returns 0; refusing bad input with the program's own exceptions is
// the expected outcome, anything else (a crash, another exception, a hang)
// is a fault.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace talvex_fuzz {

using Body = int (*)(const uint8_t* data, size_t size);
bool registerTarget(const char* name, Body body);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process for the files a target writes.
QString scratchDir();

} // namespace talvex_fuzz

#ifdef TALVEX_LIBFUZZER
#define TALVEX_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define TALVEX_FUZZ_TARGET(name)                                                                        \
    static int fuzz_##name(const uint8_t* data, size_t size);                                          \
    [[maybe_unused]] static const bool registered_##name = talvex_fuzz::registerTarget(#name, fuzz_##name); \
    static int fuzz_##name(const uint8_t* data, size_t size)
#endif
