/*
 * Declares the text helpers, which mostly take a constant string and return their result, so a
 * call whose value is not used changes nothing. The ones that write through a reference are
 * Str_CutToken, Str_AppendLine, Str_WrapLines and Str_Swap. The inline choice functions at the end
 * are ordinary calls, not operators, which decides when their arguments are evaluated. The
 * messages for typed boxes and the language classes build on the trimming, line and case functions
 * declared here.
 */
#pragma once
// Fixed-width fields, pieces, tokens, lines, case and character tests.
// "Blank" characters are those at or below U+0020.
#include "foundation/general/General_Types.h"
#include <QChar>
#include <QString>

namespace General {

// Trimming of characters at or below the blank (not Unicode white space).
QString Str_Trim(const QString& text);
QString Str_TrimLeft(const QString& text);
QString Str_TrimRight(const QString& text);

QString Str_PadRight(const QString& text, int count, QChar fill = QLatin1Char(' '));
QString Str_PadLeft(const QString& text, int count, QChar fill = QLatin1Char(' '));
QString Str_Spaces(int count);
QString Str_Left(const QString& text, int count);
QString Str_Right(const QString& text, int count);
bool Str_Contains(const QString& text, const QString& sub);
int Str_LastPos(const QString& text, const QString& sub);
QString Str_ReplaceAll(const QString& text, const QString& oldText, const QString& newText);
QString Str_RemoveSpaces(const QString& text);
QString Str_RemoveSpacesAndDots(const QString& text);
QString Str_RemoveSpacesAndCommas(const QString& text);
QString Str_DigitsOnly(const QString& text);
QString Str_SwapCommaAndDot(const QString& text);

// Tokens and lines.
QString Str_CutToken(QString& text, const QString& separator);
// Reads token n and leaves text as it is, the parameter being constant; Str_CutToken takes its
// text by reference and can change the caller's string.
QString Str_GetToken(const QString& text, const QString& separator, int n);
// Global::Texto calls this with n above 0 only, its lines counting from 1.
QString Str_GetLine(const QString& text, int n);
// Lines is replaced by the wrapped lines.
void Str_WrapLines(const QString& text, int width, TStringArray& lines);
void Str_AppendLine(QString& text, bool condition, const QString& line);
QString Str_LineBreaksToMarks(const QString& text);
int Str_CountLeadingBlanks(const QString& text);

// Case.
QString Str_Upper(const QString& text);
QString Str_Lower(const QString& text);
QString Str_Capitalize(const QString& text);
QString Str_NameCaseWord(const QString& word);
QString Str_NameCase(const QString& text);
QString Str_ToAscii(const QString& text, bool keepCase = false);

// Tests.
bool Str_IsBlank(const QString& text);
bool Str_IsNotBlank(const QString& text);
bool Str_IsDigits(const QString& text, int len = 0);
bool Str_IsLetters(const QString& text, int len = 0);
bool Str_IsUpperLetters(const QString& text, int len = 0);

// Choices and exchanges.
inline bool IfThen_Boolean(bool condition, bool a, bool b) { return condition ? a : b; }
// Both a and b are evaluated before the call, whichever is returned. An argument that is valid
// only when the condition holds, such as a read through a pointer that may be null, needs the ?:
// operator instead.
inline int IfThen_Integer(bool condition, int a, int b) { return condition ? a : b; }
inline QChar IfThen_Char(bool condition, QChar a, QChar b) { return condition ? a : b; }
inline QString IfThen_String(bool condition, const QString& a, const QString& b) { return condition ? a : b; }
inline double IfThen_Double(bool condition, double a, double b) { return condition ? a : b; }
inline long double IfThen_Extended(bool condition, long double a, long double b) { return condition ? a : b; }
// Exchanges the two contents without copying their characters, so it stays cheap for long texts.
inline void Str_Swap(QString& a, QString& b) { a.swap(b); }

} // namespace General
