#pragma once
// Character codings of the binary record stream and of text files (shared
// enumerations of General), and the optional whole-buffer encoding.
#include "foundation/general/General_Types.h"

#include <QtGlobal>

namespace talvex {

using General::TFileCharFormat;
using General::fcf_Ansi8;
using General::fcf_UTF8;
using General::fcf_UTF16BE;
using General::fcf_UTF16LE;
using General::fcf_UTF32BE;
using General::fcf_UTF32LE;

using General::TFileTextFormat;
using General::ftf_Ansi8;
using General::ftf_UTF8;
using General::ftf_UTF16BE;
using General::ftf_UTF16LE;
using General::ftf_UTF32BE;
using General::ftf_UTF32LE;
using General::ftf_UTF8BOM;
using General::ftf_UTF16BEBOM;
using General::ftf_UTF16LEBOM;
using General::ftf_UTF32BEBOM;
using General::ftf_UTF32LEBOM;

using General::TDateTime;

enum TCrypt_Algorithm : quint8 { tca_None, tca_Xor };

} // namespace talvex
