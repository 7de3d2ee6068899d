#pragma once
// Targets that lay out text or use fonts need a QGuiApplication: the replay
// test has one; a libFuzzer program makes its own, on the offscreen platform.
#include "FuzzTarget.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace talvex_fuzz {

inline void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace talvex_fuzz
