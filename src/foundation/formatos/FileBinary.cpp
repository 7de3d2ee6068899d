/*
 * Keeps a whole binary file in memory and reads or writes typed values in it. A loader fills FMem,
 * decoding it with the password and algorithm set beforehand through Clear; readers then advance
 * FReadPos, while writers append at the end of FMem whatever the read position is; a save encodes
 * the content again and leaves FMem as it was. Numbers are little-endian on any host, and text is
 * coded as FCharFormat says, so reading needs the format used in writing. A reader usually has two
 * overloads, one returning or setting a bool and one throwing EAbort.
 */
#include "foundation/formatos/FileBinary.h"

#include "foundation/formatos/FileBinary_Blob.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/base/WholeFile.h"

#include "platform/db/Field.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace talvex {

namespace {

// Marked noreturn, so the throwing readers need no value to return after calling it.
[[noreturn]] void abortSilent() { throw EAbort(); }

QString fullPath(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

// The prefix is a sentence opening that must end in a space, because Text joins the path directly
// to it.
[[noreturn]] void fileError(const char* prefix, const QString& fileName, const QString& systemText)
{
    throw EMessageAbort(FileBinaryErrors::Text(prefix, fileName, systemText));
}

// The whole-buffer encoding: tca_None copies, tca_Xor XORs with the SHA-256
// digest of the trimmed password. Applying it twice gives the source back.
QByteArray cryptApply(const QByteArray& source, const QString& password, TCrypt_Algorithm algorithm)
{
    // Empty input aborts instead of giving an empty result, which is why loadDecoded and encoded
    // deal with empty data before calling this.
    if (source.isEmpty())
        abortSilent();
    const QString key = password.trimmed();
    // A password of blanks counts as none: the bytes pass through unchanged even with tca_Xor.
    if (algorithm == tca_None || key.isEmpty())
        return source;
    // The digest has 32 bytes and is reused in a cycle: byte 0 and byte 32 of the source meet the
    // same digest byte. Each result byte depends only on its own position, so the first part of an
    // encoded file can be decoded alone.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    QByteArray result(source.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < source.size(); ++i)
        result[i] = char(source[i] ^ digest[i % digest.size()]);
    return result;
}

// Empties a device and leaves it positioned at 0, ready for writing.
void resetDevice(QIODevice* device)
{
    // A QBuffer is not a QFileDevice and cannot be resized through the device, so its byte array
    // is cleared directly. It is opened first if needed, and the seek returns the position to the
    // start of the now empty array.
    if (auto* buffer = qobject_cast<QBuffer*>(device)) {
        if (!buffer->isOpen())
            buffer->open(QIODevice::ReadWrite);
        buffer->buffer().clear();
        buffer->seek(0);
        return;
    }
    if (auto* file = qobject_cast<QFileDevice*>(device))
        file->resize(0);
    // A sequential device has no position to move, so it is left as it is.
    if (!device->isSequential())
        device->seek(0);
}

// 80-bit x87 extended precision, independent of the host's long double.
void extendedToBytes(long double value, unsigned char out[10])
{
    quint64 mantissa = 0;
    int exponent = 0;
    // The sign is taken apart from the magnitude, so negative zero keeps its sign although it
    // skips all the branches below.
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0) {
        int e = 0;
        const long double m = std::frexp(std::fabs(value), &e); // [0.5, 1)
        exponent = e - 1 + 16383;
        mantissa = quint64(std::ldexp(m, 64));
        if (exponent <= 0) { // subnormal
            // Below the normal range the exponent stays at 0 and the mantissa is shifted right to
            // make up for it. A shift of 64 or more is undefined for a 64-bit integer, hence the
            // test that gives 0.
            const int shift = 1 - exponent;
            mantissa = shift >= 64 ? 0 : mantissa >> shift;
            exponent = 0;
        } else if (exponent >= 0x7FFF) {
            // Too large for the format: stored as infinity, keeping the sign.
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ULL;
        }
    }
    for (int i = 0; i < 8; ++i)
        out[i] = (unsigned char)(mantissa >> (8 * i));
    const int se = exponent | (negative ? 0x8000 : 0);
    out[8] = (unsigned char)(se & 0xFF);
    out[9] = (unsigned char)(se >> 8);
}

// Inverse of extendedToBytes. The mantissa is an integer with 63 fraction bits, so 2^63 with
// exponent 16383 becomes 2^63 * 2^-63 = 1.
long double extendedFromBytes(const unsigned char in[10])
{
    quint64 mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= quint64(in[i]) << (8 * i);
    const int se = in[8] | (in[9] << 8);
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    long double v;
    // With the top exponent, shifting out the explicit leading bit leaves the fraction: zero means
    // infinity, anything else NaN. Exponent 0 is scaled as 1, matching the extra shift made when
    // writing subnormals.
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
    else
        v = std::ldexp((long double)mantissa, (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -v : v;
}

} // namespace

QString FileBinaryErrors::Text(const char* prefix, const QString& fileName, const QString& systemText)
{
    // Builds the message as prefix and absolute path on one line and the system reason on the
    // next, so a relative name is shown as it was actually resolved.
    return QString::fromUtf8(prefix) + fullPath(fileName) + QStringLiteral("\r\n") + systemText;
}

TFileBinary::TFileBinary() = default;
TFileBinary::~TFileBinary() = default;

// Drops the content and the limits but keeps the character format, the password and the algorithm.
// The loaders rely on this: they clear first and decode with those settings afterwards.
void TFileBinary::Clear()
{
    FMem = QByteArray();
    FReadPos = 0;
    FMaxLenStr = 0;
    FWriteGrowSize = 1024;
}

// Sets the coding for what follows. It has to come before a load, since it also empties the
// content.
void TFileBinary::Clear(TFileCharFormat charFormat, const QString& encodePassword,
                        TCrypt_Algorithm encodeAlgorithm)
{
    Clear();
    FCharFormat = charFormat;
    FEncodePassword = encodePassword;
    FEncodeAlgorithm = encodeAlgorithm;
}

void TFileBinary::SetPosition(qint32 value)
{
    // Anything outside 0 to Size() - 1 is ignored and the old position stays.
    if (value >= 0 && value < Size())
        FReadPos = value;
}

bool TFileBinary::Ansi8_CanHold(const QString& text) { return Ansi8_FirstUnholdable(text) < 0; }

qsizetype TFileBinary::Ansi8_FirstUnholdable(const QString& text)
{
    return Cp1252::firstUnencodable(text);
}

// Gives the message for the first character that does not fit, or an empty text when they all do.
// Calling it before writing is how a caller can avoid the '?' that encodeChar puts in Ansi8.
QString TFileBinary::Ansi8_Refusal(const QString& text)
{
    const qsizetype i = Ansi8_FirstUnholdable(text);
    if (i < 0)
        return {};
    // A character beyond U+FFFF is two code units: name it whole.
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return QStringLiteral("El texto no admite el carácter \"%1\"").arg(text.mid(i, n));
}

// ---------------------------------------------------------------- writers

void TFileBinary::append(const void* data, qint32 n)
{
    if (n <= 0)
        return;
    // Sizes and positions are 32-bit throughout the class, so the sum is made in 64 bits and
    // refused before it passes that range.
    const qint64 needed = qint64(FMem.size()) + n;
    if (needed > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    if (needed > FMem.capacity()) {
        // The missing room is rounded up to a multiple of FWriteGrowSize: with capacity 0, 10
        // bytes needed and a step of 1024, shortfall goes from 10 to 1024. With capacity 4096 and
        // one byte missing, the step gives 5120 but the growth by half gives 6144, and the larger
        // is reserved.
        qint64 shortfall = needed - FMem.capacity();
        if (FWriteGrowSize > 0)
            shortfall += (FWriteGrowSize - shortfall % FWriteGrowSize) % FWriteGrowSize;
        // Grow geometrically as well so that long records stay linear.
        FMem.reserve(qsizetype(std::max<qint64>(FMem.capacity() + shortfall, FMem.capacity() * 3 / 2)));
    }
    FMem.append(static_cast<const char*>(data), n);
}

// Copies the bits to the unsigned type first, so shifting a negative value is well defined, and
// sends the low byte first: 0x0102 is written as 02 01.
template <class T> void TFileBinary::writeLE(T value)
{
    unsigned char bytes[sizeof(T)];
    std::make_unsigned_t<T> u;
    std::memcpy(&u, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = (unsigned char)(u >> (8 * i));
    append(bytes, qint32(sizeof(T)));
}

void TFileBinary::Write_Byte(quint8 value) { append(&value, 1); }
void TFileBinary::Write_Word(quint16 value) { writeLE(value); }
void TFileBinary::Write_Longword(quint32 value) { writeLE(value); }
void TFileBinary::Write_UInt64(quint64 value) { writeLE(value); }
void TFileBinary::Write_Shortint(qint8 value) { writeLE(value); }
void TFileBinary::Write_Smallint(qint16 value) { writeLE(value); }
void TFileBinary::Write_Longint(qint32 value) { writeLE(value); }
void TFileBinary::Write_Int64(qint64 value) { writeLE(value); }

// The bit pattern travels as an integer, so floats get the same byte order as the other numbers
// and NaN payloads are not touched by a conversion.
void TFileBinary::Write_Single(float value)
{
    quint32 u;
    std::memcpy(&u, &value, 4);
    writeLE(u);
}

void TFileBinary::Write_Double(double value)
{
    quint64 u;
    std::memcpy(&u, &value, 8);
    writeLE(u);
}

// Takes 10 bytes in the data whatever the size of long double on the host.
void TFileBinary::Write_Extended(long double value)
{
    unsigned char bytes[10];
    extendedToBytes(value, bytes);
    append(bytes, 10);
}

void TFileBinary::Write_Boolean(bool value) { Write_Byte(value ? 1 : 0); }
void TFileBinary::Write_Date(double value) { Write_Double(value); }
void TFileBinary::Write_DateTime(double value) { Write_Double(value); }

void TFileBinary::Write_Buffer(const void* buffer, qint32 size)
{
    if (size > 0 && buffer)
        append(buffer, size);
}

void TFileBinary::Write_Memory(const void* value, qint32 size)
{
    // Checked before anything is written, so a refused call leaves no length without its block. A
    // null pointer is accepted with size 0 and gives just the four bytes of the count.
    if (size < 0 || (!value && size > 0))
        throw EParamError(QStringLiteral("TFileBinary.Write_Memory"),
                          QStringLiteral("Size = %1").arg(size));
    Write_Longint(size);
    Write_Buffer(value, size);
}

// Writes the same layout as Write_Memory, a 32-bit count and the bytes, which is why Read_Stream
// can read it through Read_Memory. A null device is written as an empty block.
void TFileBinary::Write_Stream(QIODevice* value)
{
    QByteArray content;
    if (value) {
        if (value->isSequential()) {
            content = value->readAll();
        } else {
            // A seekable device is written whole, from its start, and gets its position back; a
            // sequential one gives only what it still has to deliver.
            const qint64 saved = value->pos();
            value->seek(0);
            content = value->readAll();
            value->seek(saved);
        }
    }
    if (content.size() > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    Write_Longint(qint32(content.size()));
    Write_Buffer(content.constData(), qint32(content.size()));
}

// Codes one UTF-16 code unit in CharFormat into b; returns the byte count.
int TFileBinary::encodeChar(char16_t u, unsigned char b[4]) const
{
    switch (FCharFormat) {
    case fcf_Ansi8: {
        const int byte = Cp1252::fromUnicode(QChar(u));
        // A character without a place in code page 1252 becomes '?', so one unit still takes one
        // byte and the count kept by Write_String stays right.
        b[0] = (unsigned char)(byte < 0 ? '?' : byte);
        return 1;
    }
    case fcf_UTF8:
        if (u < 0x80) {
            b[0] = (unsigned char)u;
            return 1;
        }
        // Two bytes up to U+07FF: "ñ", U+00F1, gives C3 B1. Above that come three, as for U+20AC,
        // which gives E2 82 AC. Units are coded one at a time, so each half of a surrogate pair
        // takes its own three bytes.
        if (u < 0x800) {
            b[0] = (unsigned char)(0xC0 | (u >> 6));
            b[1] = (unsigned char)(0x80 | (u & 0x3F));
            return 2;
        }
        b[0] = (unsigned char)(0xE0 | (u >> 12));
        b[1] = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
        b[2] = (unsigned char)(0x80 | (u & 0x3F));
        return 3;
    case fcf_UTF16BE:
        b[0] = (unsigned char)(u >> 8);
        b[1] = (unsigned char)(u & 0xFF);
        return 2;
    case fcf_UTF16LE:
        b[0] = (unsigned char)(u & 0xFF);
        b[1] = (unsigned char)(u >> 8);
        return 2;
    case fcf_UTF32BE:
        b[0] = 0;
        b[1] = 0;
        b[2] = (unsigned char)(u >> 8);
        b[3] = (unsigned char)(u & 0xFF);
        return 4;
    case fcf_UTF32LE:
        b[0] = (unsigned char)(u & 0xFF);
        b[1] = (unsigned char)(u >> 8);
        b[2] = 0;
        b[3] = 0;
        return 4;
    }
    // Reached only with a value outside the enumeration; a count of 0 makes append do nothing.
    return 0;
}

void TFileBinary::Write_Char(QChar value)
{
    unsigned char b[4];
    append(b, encodeChar(value.unicode(), b));
}

void TFileBinary::Write_Chars(const QString& value)
{
    // One append for the whole text.
    QByteArray bytes(value.size() * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    qsizetype n = 0;
    // The buffer allows four bytes per unit, the longest that encodeChar returns, and n advances
    // by what each unit really used.
    for (QChar c : value)
        n += encodeChar(c.unicode(), out + n);
    append(bytes.constData(), qint32(n));
}

void TFileBinary::Write_CharsLine(const QString& value, bool save_EolAsLf)
{
    Write_Chars(value);
    if (!save_EolAsLf)
        Write_Char(QChar(u'\r'));
    Write_Char(QChar(u'\n'));
}

void TFileBinary::Write_String(const QString& value)
{
    // The count is a signed 16-bit number of code units, not bytes, so it ends at 32767 and the
    // rest of a longer text is not written. Read_String hands the same count to Read_Chars, which
    // works in any format.
    const qint32 count = qint32(std::min<qsizetype>(value.size(), 32767));
    Write_Smallint(qint16(count));
    Write_Chars(count == value.size() ? value : value.left(count));
}

// ---------------------------------------------------------------- readers

template <class T> bool TFileBinary::readLE(T& value)
{
    // All or nothing: when the value does not fit in the remaining data, it is set to zero and the
    // position does not move.
    if (!canRead(sizeof(T))) {
        value = T();
        return false;
    }
    std::make_unsigned_t<T> u = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(FMem.constData()) + FReadPos;
    for (size_t i = 0; i < sizeof(T); ++i)
        u |= std::make_unsigned_t<T>(p[i]) << (8 * i);
    std::memcpy(&value, &u, sizeof(T));
    FReadPos += qint32(sizeof(T));
    return true;
}

// Turns the failure of readLE into EAbort, for callers that give up on the whole load at the first
// short read.
template <class T> T TFileBinary::readLEOrAbort()
{
    T v;
    if (!readLE(v))
        abortSilent();
    return v;
}

// Defines both overloads for each integer type, so the throwing and the reporting form share the
// same decoding.
#define TALVEX_FB_INT_READER(Name, Type)                                   \
    Type TFileBinary::Read_##Name() { return readLEOrAbort<Type>(); }      \
    bool TFileBinary::Read_##Name(Type& value) { return readLE(value); }
TALVEX_FB_INT_READER(Byte, quint8)
TALVEX_FB_INT_READER(Word, quint16)
TALVEX_FB_INT_READER(Longword, quint32)
TALVEX_FB_INT_READER(UInt64, quint64)
TALVEX_FB_INT_READER(Shortint, qint8)
TALVEX_FB_INT_READER(Smallint, qint16)
TALVEX_FB_INT_READER(Longint, qint32)
TALVEX_FB_INT_READER(Int64, qint64)
#undef TALVEX_FB_INT_READER

bool TFileBinary::Read_Single(float& value)
{
    quint32 u;
    const bool ok = readLE(u);
    // Copied even after a failure: readLE has then set u to 0, so the caller gets 0.0 and not an
    // undefined value.
    std::memcpy(&value, &u, 4);
    return ok;
}

float TFileBinary::Read_Single()
{
    float v;
    if (!Read_Single(v))
        abortSilent();
    return v;
}

bool TFileBinary::Read_Double(double& value)
{
    quint64 u;
    const bool ok = readLE(u);
    std::memcpy(&value, &u, 8);
    return ok;
}

double TFileBinary::Read_Double()
{
    double v;
    if (!Read_Double(v))
        abortSilent();
    return v;
}

bool TFileBinary::Read_Extended(long double& value)
{
    // Tested for the 10 bytes of the stored form, not for sizeof(long double), which differs
    // between hosts.
    if (!canRead(10)) {
        value = 0;
        return false;
    }
    value = extendedFromBytes(reinterpret_cast<const unsigned char*>(FMem.constData()) + FReadPos);
    FReadPos += 10;
    return true;
}

long double TFileBinary::Read_Extended()
{
    long double v;
    if (!Read_Extended(v))
        abortSilent();
    return v;
}

bool TFileBinary::Read_Boolean(bool& value)
{
    quint8 b;
    const bool ok = readLE(b);
    // Any byte other than 0 counts as true, though Write_Boolean writes only 0 and 1.
    value = ok && b != 0;
    return ok;
}

bool TFileBinary::Read_Boolean() { return readLEOrAbort<quint8>() != 0; }
double TFileBinary::Read_Date() { return Read_Double(); }
bool TFileBinary::Read_Date(double& value) { return Read_Double(value); }
double TFileBinary::Read_DateTime() { return Read_Double(); }
bool TFileBinary::Read_DateTime(double& value) { return Read_Double(value); }

void TFileBinary::Read_Buffer(void* buffer, qint32 size, bool& ok)
{
    // On failure the position stays and the whole target is zeroed, so the caller does not see old
    // memory. With a negative size the target is not touched.
    ok = size >= 0 && canRead(size);
    if (!ok) {
        if (size > 0 && buffer)
            std::memset(buffer, 0, size_t(size));
        return;
    }
    if (size > 0) {
        std::memcpy(buffer, FMem.constData() + FReadPos, size_t(size));
        FReadPos += size;
    }
}

void TFileBinary::Read_Buffer(void* buffer, qint32 size)
{
    bool ok;
    Read_Buffer(buffer, size, ok);
    if (!ok)
        abortSilent();
}

void TFileBinary::Read_Memory(QByteArray& value, bool& ok)
{
    value.clear();
    qint32 n = 0;
    // The length comes from the data, so it is checked for sign and against the remaining bytes
    // before the block is taken. If only the block fails, the four bytes of the length stay
    // consumed.
    ok = Read_Longint(n) && n >= 0 && canRead(n);
    if (!ok)
        return;
    value = FMem.mid(FReadPos, n);
    FReadPos += n;
}

void TFileBinary::Read_Memory(QByteArray& value)
{
    bool ok;
    Read_Memory(value, ok);
    if (!ok)
        abortSilent();
}

void TFileBinary::Read_Stream(QIODevice* value, bool& ok)
{
    ok = false;
    if (!value)
        return;
    // Emptied before the block is read, so when the data is short the device ends up empty and
    // does not keep its former content.
    resetDevice(value);
    QByteArray block;
    Read_Memory(block, ok);
    if (ok && !block.isEmpty())
        ok = value->write(block) == block.size();
}

void TFileBinary::Read_Stream(QIODevice* value)
{
    bool ok;
    Read_Stream(value, ok);
    if (!ok)
        abortSilent();
}

// One UTF-16 code unit in CharFormat. The bytes of an incomplete character
// stay consumed, so every caller looping on it ends.
bool TFileBinary::readCharRaw(char16_t& unit)
{
    unit = 0;
    // Also ends the loops of the callers: at the end of the data it returns false with unit at 0.
    const qint32 remaining = Size() - FReadPos;
    if (remaining <= 0)
        return false;
    // Fixed before take moves FReadPos, so p[0] is still the first byte of the character
    // afterwards.
    const auto* p = reinterpret_cast<const unsigned char*>(FMem.constData()) + FReadPos;
    auto take = [&](qint32 n) {
        if (remaining < n) {
            FReadPos += remaining;
            return false;
        }
        FReadPos += n;
        return true;
    };
    switch (FCharFormat) {
    case fcf_Ansi8:
        unit = Cp1252::toUnicode(p[0]).unicode();
        ++FReadPos;
        return true;
    case fcf_UTF8: {
        const unsigned char lead = p[0];
        if (lead < 0x80) {
            unit = lead;
            ++FReadPos;
            return true;
        }
        // The lead byte tells the length: C3 has the form 110xxxxx, so two bytes are taken, and C3
        // B1 gives (3 << 6) | 0x31 = U+00F1.
        if ((lead & 0xE0) == 0xC0) {
            if (!take(2))
                return false;
            unit = char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            return true;
        }
        if ((lead & 0xF0) == 0xE0) {
            if (!take(3))
                return false;
            unit = char16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            return true;
        }
        if (!take(4))
            return false;
        const quint32 v = (quint32(lead & 0x07) << 18) | (quint32(p[1] & 0x3F) << 12) |
                          (quint32(p[2] & 0x3F) << 6) | quint32(p[3] & 0x3F);
        unit = char16_t(v & 0xFFFF);
        return true;
    }
    case fcf_UTF16BE:
        if (!take(2))
            return false;
        unit = char16_t((p[0] << 8) | p[1]);
        return true;
    case fcf_UTF16LE:
        if (!take(2))
            return false;
        unit = char16_t(p[0] | (p[1] << 8));
        return true;
    case fcf_UTF32BE:
    case fcf_UTF32LE: {
        if (!take(4))
            return false;
        const quint32 v = FCharFormat == fcf_UTF32BE
                              ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
                              : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
        // Each UTF-16 code unit is one 32-bit value; a value beyond the 16-bit
        // range cannot be one code unit and reads as the replacement character.
        unit = v > 0xFFFF ? char16_t(0xFFFD) : char16_t(v);
        return true;
    }
    }
    return false;
}

// On failure the value is the null character, since readCharRaw clears the unit first.
bool TFileBinary::Read_Char(QChar& value)
{
    char16_t u;
    const bool ok = readCharRaw(u);
    value = QChar(u);
    return ok;
}

QChar TFileBinary::Read_Char()
{
    QChar c;
    if (!Read_Char(c))
        abortSilent();
    return c;
}

// Reads up to the end of the data and does not abort; the bytes of an incomplete last character
// are consumed and left out.
QString TFileBinary::Read_Chars()
{
    QString result;
    // Each unit takes at least one byte in every format, so the bytes left are an upper bound for
    // the length.
    result.reserve(std::max(0, Size() - FReadPos));
    char16_t u;
    while (readCharRaw(u))
        result.append(QChar(u));
    return result;
}

bool TFileBinary::Read_Chars(QString& value, qint32 count)
{
    value.clear();
    if (count < 0)
        return false;
    // The smaller of the two, so a count far beyond the data does not reserve memory for text that
    // is not there.
    value.reserve(std::min(count, Size() - FReadPos));
    char16_t u;
    for (qint32 i = 0; i < count; ++i) {
        if (!readCharRaw(u)) {
            // A text is given whole or not at all; the bytes already read stay consumed.
            value.clear();
            return false;
        }
        value.append(QChar(u));
    }
    return true;
}

QString TFileBinary::Read_Chars(qint32 count)
{
    QString v;
    if (!Read_Chars(v, count))
        abortSilent();
    return v;
}

// Accepts CR, LF, CR LF and LF CR as one line end. From "a\r\nb" the first call gives "a", the
// second "b" and true although no line end follows, and the third gives false because nothing is
// left.
bool TFileBinary::Read_CharsLine(QString& value)
{
    value.clear();
    bool result = false;
    char16_t u;
    while (FReadPos < Size()) {
        if (!readCharRaw(u))
            return false; // the data ends inside a character
        result = true;
        if (u == u'\r' || u == u'\n') {
            // The next unit is swallowed only when it is the other half of the pair. In "\n\n" the
            // second LF is not the partner of the first, so the position goes back and the empty
            // line is kept.
            const char16_t partner = u == u'\r' ? u'\n' : u'\r';
            const qint32 before = FReadPos;
            char16_t next;
            if (FReadPos < Size() && !(readCharRaw(next) && next == partner))
                FReadPos = before;
            return true;
        }
        value.append(QChar(u));
        // The limit is in code units and 0 means no limit. A line that passes it is refused
        // without looking for its end.
        if (FMaxLenStr != 0 && value.size() > FMaxLenStr)
            return false;
    }
    return result;
}

QString TFileBinary::Read_CharsLine()
{
    QString v;
    if (!Read_CharsLine(v))
        abortSilent();
    return v;
}

bool TFileBinary::Read_String(QString& value)
{
    value.clear();
    qint16 count = 0;
    // Rejects a negative count or one above FMaxLenStr before any text is read; the two bytes of
    // the count are consumed by then.
    if (!Read_Smallint(count) || count < 0 || (FMaxLenStr != 0 && count > FMaxLenStr))
        return false;
    if (count == 0)
        return true;
    return Read_Chars(value, count);
}

QString TFileBinary::Read_String()
{
    QString v;
    if (!Read_String(v))
        abortSilent();
    return v;
}

// Looks at the first nine raw bytes, whatever the character format, and leaves the position at 0
// in every case, so the real reading starts from the beginning. signature9 may be null; otherwise
// it must point to at least nine bytes.
TFileBinary::THeaderKind TFileBinary::PeekHeader(const char* signature9)
{
    char head[9];
    bool ok;
    FReadPos = 0;
    Read_Buffer(head, 9, ok);
    FReadPos = 0;
    // Content shorter than nine bytes cannot be recognised.
    if (!ok)
        return hk_Unknown;
    if (std::memcmp(head, "<?xml ver", 9) == 0)
        return hk_Xml;
    if (signature9 && std::memcmp(head, signature9, 9) == 0)
        return hk_Binary;
    return hk_Unknown;
}

// ---------------------------------------------------------------- loading

void TFileBinary::loadDecoded(const char* data, qint64 size)
{
    // Clear would reset the string limit, so it is carried over: a limit set before the load still
    // applies to the strings read after it.
    const qint32 keepMaxLenStr = FMaxLenStr;
    Clear();
    FMaxLenStr = keepMaxLenStr;
    // The loaders call this with a null pointer and size 0 to empty the object before they try
    // anything that may fail.
    if (size <= 0)
        return;
    if (size > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    FMem = cryptApply(QByteArray(data, qsizetype(size)), FEncodePassword, FEncodeAlgorithm);
}

void TFileBinary::LoadFrom_File(const QString& fileName, qint32 maxSize)
{
    loadDecoded(nullptr, 0);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fileError("Imposible abrir el fichero ", fileName, FileReason(file));
    qint64 size = file.size();
    // A positive maxSize reads only the start of the file; 0 or less reads all of it.
    if (maxSize > 0 && size > maxSize)
        size = maxSize;
    if (size > std::numeric_limits<qint32>::max())
        fileError("Imposible leer del fichero ", fileName, SystemReason(EFBIG));
    const QByteArray bytes = file.read(size);
    // A short read is an error, and the object is still empty at this point.
    if (bytes.size() < size)
        fileError("Imposible leer del fichero ", fileName, FileReason(file));
    loadDecoded(bytes.constData(), bytes.size());
}

// A blank name is not an error: the object is emptied and false returned. With a name, failures
// come out as the exceptions of LoadFrom_File.
bool TFileBinary::LoadFrom_FileTrimmed(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty()) {
        loadDecoded(nullptr, 0);
        return false;
    }
    LoadFrom_File(name, 0);
    return true;
}

void TFileBinary::LoadFrom_Stream(QIODevice* stream, qint32 maxSize)
{
    loadDecoded(nullptr, 0);
    if (!stream)
        return;
    QByteArray bytes;
    if (stream->isSequential()) {
        bytes = maxSize > 0 ? stream->read(maxSize) : stream->readAll();
    } else {
        // Read from the start whatever the position was, and unlike Write_Stream the position is
        // not put back.
        stream->seek(0);
        qint64 size = stream->size();
        if (maxSize > 0 && size > maxSize)
            size = maxSize;
        if (size > std::numeric_limits<qint32>::max())
            throw std::bad_alloc();
        bytes = stream->read(size);
    }
    loadDecoded(bytes.constData(), bytes.size());
}

void TFileBinary::LoadFrom_Bytes(const QByteArray& bytes, qint32 maxSize)
{
    const qsizetype size = maxSize > 0 ? std::min<qsizetype>(bytes.size(), maxSize) : bytes.size();
    // Sharing works because QByteArray copies on write: a later append to FMem detaches it and the
    // caller's array does not change.
    if (size > 0 && size == bytes.size() && size <= std::numeric_limits<qint32>::max()) {
        // The whole array: shared with the caller rather than copied.
        loadDecoded(nullptr, 0);
        FMem = cryptApply(bytes, FEncodePassword, FEncodeAlgorithm);
        return;
    }
    loadDecoded(bytes.constData(), size);
}

void TFileBinary::LoadFrom_Pointer(const void* pointer, qint32 size)
{
    loadDecoded(nullptr, 0);
    // Unlike the stream loader, which returns quietly on null, this one throws, after having
    // emptied the object.
    if (!pointer || size <= 0)
        abortSilent();
    // The bytes are copied, so the caller keeps its block and may free it afterwards.
    loadDecoded(static_cast<const char*>(pointer), size);
}

void TFileBinary::LoadFrom_BlobField(db::TField* field, qint32 maxSize)
{
    loadDecoded(nullptr, 0);
    if (!FileBlob::IsByteBlob(field))
        return; // memos and other fields are not byte blobs: left empty
    LoadFrom_Bytes(field->AsBytes(), maxSize);
}

// ---------------------------------------------------------------- saving

QByteArray TFileBinary::encoded() const
{
    // Saving an object without content is allowed, but cryptApply would abort on it.
    if (FMem.isEmpty())
        return {};
    return cryptApply(FMem, FEncodePassword, FEncodeAlgorithm);
}

void TFileBinary::SaveTo_File(const QString& fileName) const
{
    const QByteArray bytes = encoded();
    // A failed save never leaves a half-written file in place of the old one.
    bool creado = false;
    // An empty text means success. Otherwise creado tells which step failed and chooses the
    // message.
    if (const QString text = SaveWhole(fileName, bytes, &creado); !text.isEmpty())
        fileError(creado ? "Imposible escribir en el fichero " : "Imposible crear el fichero ", fileName, text);
}

void TFileBinary::SaveTo_Stream(QIODevice* stream) const
{
    if (!stream)
        return;
    const QByteArray bytes = encoded();
    // The content is encoded before the device is emptied; with nothing to write, the device just
    // stays empty.
    resetDevice(stream);
    if (!bytes.isEmpty())
        stream->write(bytes);
}

void TFileBinary::SaveTo_BlobField(db::TField* field) const
{
    // A field that is not a byte blob is left unchanged.
    if (!FileBlob::IsByteBlob(field))
        return;
    if (FMem.isEmpty())
        field->Clear(); // null, not an empty blob
    else
        field->SetAsBytes(encoded());
}

void TFileBinary::SaveTo_Bytes(QByteArray& bytes) const { bytes = encoded(); }

void TFileBinary::SaveTo_Pointer(void*& pointer, qint32& size) const
{
    // The old block is released with std::free, so on entry pointer must be null or come from
    // malloc. The new block belongs to the caller, who releases it the same way.
    std::free(pointer);
    pointer = nullptr;
    size = 0;
    // Pointer and size are already null and 0 here, so after the exception the caller is not left
    // holding the freed block.
    if (FMem.isEmpty())
        abortSilent();
    const QByteArray bytes = encoded();
    pointer = std::malloc(size_t(bytes.size()));
    if (!pointer)
        throw std::bad_alloc();
    std::memcpy(pointer, bytes.constData(), size_t(bytes.size()));
    size = qint32(bytes.size());
}

} // namespace talvex
