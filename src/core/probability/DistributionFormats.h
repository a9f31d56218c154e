#pragma once

#include "core/probability/DistributionRows.h"

#include <functional>
#include <ostream>
#include <string>

// The texts a distribution's table is written as.
//
// - Tab-separated: a line of headings ("total" or "result", "count",
//   "probability", "at least", "at most"), then one line per row; tabs and
//   line breaks within a result become spaces.
// - CSV: the same cells separated by commas, a cell holding a comma, a quote
//   or a line break quoted; lines end in "\r\n".
// - JSON: one object, {"roll": ..., "outcomes": ..., "summary": ...,
//   "rows": [...]}, each row an object keyed by the headings. Counts and the
//   number of outcomes are strings of digits, so that no reader rounds
//   them; probabilities and totals are numbers; a text roll's empty result
//   is null, and the line beyond the depth bound is {"beyond": true, "count":
//   ..., "probability": ...}. Lines end in "\n".
enum class DistributionFormat
{
    TabSeparated,
    Csv,
    Json,
};

// "tsv", "csv" or "json"; false for anything else.
bool ReadDistributionFormat(const std::string& name, DistributionFormat& format);

// What a JSON text says besides the rows.
struct DistributionFigures
{
    std::string roll;     // the roll's text, UTF-8
    std::string outcomes; // all outcomes, in digits
    std::string summary;  // DistributionTable::Summary
};

// Appends the whole table, headings first, taking rows until there are no
// more. `lineEnd` ends each line of tab-separated text (the other formats
// have their own); `figures` is read for JSON only. `drain`, when given, is
// handed the text whenever a megabyte or so has gathered, and at the end,
// and empties it: how a table larger than memory is written.
void AppendDistribution(std::string& text, DistributionRows& rows, DistributionFormat format, const char* lineEnd,
                        const DistributionFigures& figures,
                        const std::function<void(std::string& text)>& drain = {});

// The same, written to `out` as the rows are made.
void WriteDistribution(std::ostream& out, DistributionRows& rows, DistributionFormat format,
                       const DistributionFigures& figures);
