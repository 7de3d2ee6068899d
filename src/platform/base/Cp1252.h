#pragma once
// Windows-1252, the 8-bit text of tables, index keys and "ANSI" files.
//
// Rule for the five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D): they decode to the C1 control of the same value
// (U+0081 …), so every byte string survives a decode/encode round trip.
// A character outside the table cannot be stored: canEncode() says so, and
// encode() writes '?' for it and clears *ok.
#include <QByteArray>
#include <QString>

namespace talvex::Cp1252 {

QChar toUnicode(unsigned char byte);
// Returns -1 when the character has no Windows-1252 byte.
int fromUnicode(QChar ch);

QString decode(const char* data, qsizetype size);
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text, bool* ok = nullptr);
bool canEncode(const QString& text);
// First character of text that has no Windows-1252 byte, or -1.
qsizetype firstUnencodable(const QString& text);

} // namespace talvex::Cp1252
