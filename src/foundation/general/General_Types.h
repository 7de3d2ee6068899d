#pragma once
// Enumerations, records and value types shared by many modules.
#include <QList>
#include <QString>
#include <QStringList>

namespace General {

enum TTableEditMode { tem_Show, tem_SelectMultiple, tem_SelectOne, tem_Edit };
enum TRecordEditMode { rem_Show, rem_Edit, rem_Add };
enum TRecordEditDeleteMode { redm_Show, redm_Edit, redm_Add, redm_Delete };
enum TFileCharFormat { fcf_Ansi8, fcf_UTF8, fcf_UTF16BE, fcf_UTF16LE, fcf_UTF32BE, fcf_UTF32LE };
enum TFileTextFormat {
    ftf_Ansi8,
    ftf_UTF8,
    ftf_UTF16BE,
    ftf_UTF16LE,
    ftf_UTF32BE,
    ftf_UTF32LE,
    ftf_UTF8BOM,
    ftf_UTF16BEBOM,
    ftf_UTF16LEBOM,
    ftf_UTF32BEBOM,
    ftf_UTF32LEBOM
};

// Ordinals are stored in files and records.
static_assert(tem_Edit == 3 && rem_Add == 2 && redm_Delete == 3);
static_assert(fcf_UTF32LE == 5 && ftf_UTF8BOM == 6 && ftf_UTF32LEBOM == 10);

struct TPointDouble {
    double x = 0;
    double y = 0;
};
using PPointDouble = TPointDouble*;

struct TExtents {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

inline TPointDouble PointDouble_Make(double x, double y) { return TPointDouble{x, y}; }

// Days since 30 December 1899, the time of day as fraction; 0 means "no date".
using TDateTime = double;

// Dynamic 0-based arrays.
using TStringArray = QStringList;
using TIntArray = QList<int>;
using TBoolArray = QList<bool>;

// File attribute bits (see docs/paths.md for their meaning on Linux).
constexpr int faReadOnly = 1;
constexpr int faHidden = 2;
constexpr int faSysFile = 4;
constexpr int faDirectory = 16;

} // namespace General
