#pragma once
// Little-endian integers in the byte buffers of the table, memo and index
// files (any alignment).
#include <QtEndian>

namespace xbase {

inline quint16 le16(const void* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 le32(const void* p) { return qFromLittleEndian<quint32>(p); }
inline void put16(void* p, quint16 v) { qToLittleEndian(v, p); }
inline void put32(void* p, quint32 v) { qToLittleEndian(v, p); }

} // namespace xbase
