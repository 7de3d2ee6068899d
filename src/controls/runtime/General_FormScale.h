#pragma once
// Form scaling and placement: forms are designed for one screen and scaled as
// they open to the same share of the work area, times the user's zoom.
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace General {

void Form_SetDesignSize(int width, int height);
void Form_SetScale(int numerator, int denominator);
void Form_GetScale(int& numerator, int& denominator);
QSize Form_GetDesignSize();

// The work area (desktop without task bars); tests fix it.
void Screen_SetWorkAreaOverride(const QRect& workArea);
QRect Screen_WorkArea(const QWidget* form);

struct TScaleFactor {
    long long M = 1;
    long long D = 1;
};
// By the work area's height, or by its width when the form would not fit.
TScaleFactor Form_CalcScale(int formWidth, const QRect& workArea, int designWidth, int designHeight,
                            int zoomNumerator, int zoomDenominator);
// Rectangle of a scaled form in placement mode 0..3 (invalid for other modes).
QRect Form_CalcPlacement(int mode, bool isMainForm, QSize size, const QRect& workArea);

// Modes: 0 maximised / work area, 1 full width, 2 full height, 3 centred;
// other values scale without placing.  -1 takes the module's design size.
void Form_ScaleAndPlace(QWidget* form, int mode, int designWidth = -1, int designHeight = -1);

void Form_SaveComboHeights(QWidget* control, QVector<int>& heights);
void Form_SetComboItemHeights(QWidget* control, const QVector<int>& heights, long long m, long long d);
void Form_ScaleGlyphs(QWidget* control, long long m, long long d);
void Form_ScalePanelGlyph(QWidget* panel, long long m, long long d);
void Form_KeepButtonSquare(QWidget* button);
// Scales positions, sizes, layout spacing and fonts of a control tree.
void Form_ScaleBy(QWidget* form, long long m, long long d);

} // namespace General
