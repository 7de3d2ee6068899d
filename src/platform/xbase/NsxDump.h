#pragma once
// The index sections of a table dump: "nsx" (root header and tag headers)
// and "tags" (each tag's definition, record order and keys), in the form of
// the reference dumps.
namespace xbase {

struct DumpOptions;

// Adds both sections to options; a table without an index file dumps null.
void addNsxDumpSections(DumpOptions& options, bool withKeys = true);

} // namespace xbase
