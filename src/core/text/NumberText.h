#pragma once

#include <cstdint>
#include <wx/string.h>

// Whole-text numbers as the files store them: not empty, used up to the end;
// leading blanks and a sign are accepted. Signed values clamp to 32 bits,
// unsigned ones wrap a sign the way a 32-bit strtoul does ("-1" reads as
// 4294967295), and clamp to 4294967295 beyond it.
bool ReadWholeSigned(const wxString& text, long& value);
bool ReadWholeUnsigned(const wxString& text, uint32_t& value);
