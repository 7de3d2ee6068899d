#pragma once
// The report engine's vocabulary: units, frames, alignment and the events.
// Layout geometry is in units of 1/96 inch, relative to the band (views) or
// to the printable area (the engine's print position); paper and margins are
// in millimetres.
#include <QColor>
#include <QtGlobal>

#include <functional>

namespace report {

class TEngine;

constexpr double kUnitsPerInch = 96.0;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
constexpr double MmToUnits(double mm) { return mm * kUnitsPerMm; }

enum TFrameSide : unsigned {
    fsNone = 0,
    fsLeft = 1,
    fsTop = 2,
    fsRight = 4,
    fsBottom = 8,
    fsAll = 15,
};

enum TLineStyle : quint8 { lsSolid, lsDot, lsDash };

struct TFrame {
    unsigned Sides = fsNone;
    double Width = 1;
    QColor Color = Qt::black;
    TLineStyle Style = lsSolid;
};

enum THAlign : quint8 { haLeft, haCenter, haRight, haJustify };
enum TVAlign : quint8 { vaTop, vaCenter, vaBottom };

// How a view moves when a stretched view above it grows.
enum TShiftMode : quint8 {
    smDontShift,
    // Moves down by the growth of the stretched views that end above it and
    // overlap it horizontally.
    smAlways,
};

// A Windows colour value $00BBGGRR (as the configuration and the report
// variables hold them) as a colour.
QColor WinColor(qint32 color);

// Report and band events.  The engine gives the state of the run: pass,
// page, free space, print position.
using TEvent = std::function<void(TEngine& engine)>;

} // namespace report
