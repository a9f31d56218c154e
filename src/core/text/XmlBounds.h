#pragma once

#include <cstddef>
#include <string>
#include <wx/string.h>

// Limits on what is handed to the XML parser. A file the program writes
// nests elements five deep; a far deeper one is no file of ours, and would
// exhaust the stack when the parser's tree is freed, one level of recursion
// per level of nesting. The parsed tree takes about 26 bytes of memory per byte of file:
// 128 MB admits 100,000 dice of a dozen slots each (100,000 dice of six
// slots make 69 MB) and keeps the tree within a desktop's memory.
constexpr int kMaxXmlDepth = 32;
constexpr size_t kMaxXmlFileBytes = size_t(128) << 20;

// Scans the bytes of a document for nesting deeper than kMaxXmlDepth, the way
// the parser will see its elements: comments, CDATA sections and processing
// instructions hold no elements, and a quoted attribute value may hold ">".
// A document type declaration is refused outright: the program never writes
// one, and its entities could build nesting that no scan of the bytes sees.
// So are NUL bytes, which no UTF-8 XML holds: they mean another encoding, in
// which the bytes scanned here would not be the characters parsed.
bool WithinXmlBounds(const std::string& bytes);

// The whole file, if it is a regular file within kMaxXmlFileBytes.
bool ReadXmlFileBytes(const wxString& path, std::string& bytes);
