#pragma once
// Stand-in for General_Types.h until the common routines land on this branch.
namespace General {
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
using TDateTime = double;
} // namespace General
