/*
 * Turns a DistributionRows source into tab-separated, CSV or JSON text. AppendDistribution writes
 * the heading line or the JSON opening, then pulls rows one at a time through Next and formats
 * each with AppendSeparated or AppendJsonRow. Whenever the string passes kDrainSize, and once at
 * the end, it hands the string to the optional drain callback. WriteDistribution's drain writes
 * each part to a stream and clears it, so a table of any length is written with about a megabyte
 * held.
 */
#include "core/probability/DistributionFormats.h"

#include <cstdio>

namespace
{
// Text gathered before it is handed on.
constexpr size_t kDrainSize = size_t(1) << 20;

// Indexed by column; only the first heading differs between numeric and text tables.
const char* const kNumericHeadings[] = {"total", "count", "probability", "at least", "at most"};
const char* const kTextHeadings[] = {"result", "count", "probability", "at least", "at most"};
constexpr int kColumns = 5;

// Tab text has no quoting, so a tab or line break inside a cell would split a cell or a line:
// "a<tab>b" is written as "a b".
void AppendTabCell(std::string& text, const std::string& cell)
{
    for (char c : cell)
        text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
}

// A cell holding a comma, quote or line break is wrapped in quotes with each quote doubled, so a"b
// becomes "a""b"; any other cell is copied unchanged.
void AppendCsvCell(std::string& text, const std::string& cell)
{
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
    {
        text += cell;
        return;
    }
    text += '"';
    for (char c : cell)
    {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

void AppendJsonString(std::string& text, const std::string& value)
{
    text += '"';
    for (char c : value)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            text += '\\';
            text += c;
        }
        else if (byte < 0x20 || byte == 0x7f)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text += escape;
        }
        else
        {
            text += c;
        }
    }
    text += '"';
}

// With a null row, writes the heading line through `append`. Otherwise it writes the row's five
// cells in column order, escaping them only for result rows. No-result and beyond rows are also
// copied plain.
void AppendSeparated(std::string& text, const char* const* headings, const DistributionRow* row, char separator,
                     const char* lineEnd, void (*append)(std::string&, const std::string&))
{
    // Left null for the heading line, where the cells are never read.
    const std::string* cells[kColumns] = {};
    if (row)
    {
        cells[0] = &row->total;
        cells[1] = &row->count;
        cells[2] = &row->probability;
        cells[3] = &row->atLeast;
        cells[4] = &row->atMost;
    }
    // Only a result's text may hold what the format must change; the other
    // cells are digits and signs, copied as they are.
    const bool plain = row && row->kind != DistributionRow::Kind::Result;
    for (int column = 0; column < kColumns; ++column)
    {
        if (column > 0)
            text += separator;
        if (plain)
            text += *cells[column];
        else if (row)
            append(text, *cells[column]);
        else
            append(text, headings[column]);
    }
    text += lineEnd;
}

// Writes one row object. The comma goes before every row but the first, because the number of rows
// is only known once Next returns false. A beyond row replaces the first key with "beyond": true.
// Only total rows carry the cumulative keys.
void AppendJsonRow(std::string& text, const char* const* headings, const DistributionRow& row, bool first)
{
    text += first ? "\n  {" : ",\n  {";
    const auto key = [&text](const char* name) {
        AppendJsonString(text, name);
        text += ": ";
    };
    switch (row.kind)
    {
    case DistributionRow::Kind::Beyond:
        text += "\"beyond\": true";
        break;
    case DistributionRow::Kind::NoResult:
        key(headings[0]);
        text += "null";
        break;
    case DistributionRow::Kind::Result:
        key(headings[0]);
        AppendJsonString(text, row.total);
        break;
    case DistributionRow::Kind::Total:
        key(headings[0]);
        text += row.total;
        break;
    }
    text += ", ";
    key(headings[1]);
    AppendJsonString(text, row.count);
    text += ", ";
    key(headings[2]);
    text += row.probability;
    if (row.kind == DistributionRow::Kind::Total)
    {
        text += ", ";
        key(headings[3]);
        text += row.atLeast;
        text += ", ";
        key(headings[4]);
        text += row.atMost;
    }
    text += '}';
}
} // namespace

bool ReadDistributionFormat(const std::string& name, DistributionFormat& format)
{
    if (name == "tsv")
        format = DistributionFormat::TabSeparated;
    else if (name == "csv")
        format = DistributionFormat::Csv;
    else if (name == "json")
        format = DistributionFormat::Json;
    else
        return false;
    return true;
}

void AppendDistribution(std::string& text, DistributionRows& rows, DistributionFormat format, const char* lineEnd,
                        const DistributionFigures& figures, const std::function<void(std::string& text)>& drain)
{
    // The source decides whether the first column is headed "result" or "total", whatever the
    // format.
    const char* const* headings = rows.IsText() ? kTextHeadings : kNumericHeadings;
    if (format == DistributionFormat::Json)
    {
        // The JSON opening, with the figures, goes before any row. An empty table still closes to
        // a valid empty "rows" array.
        text += "{\n\"roll\": ";
        AppendJsonString(text, figures.roll);
        text += ",\n\"outcomes\": ";
        AppendJsonString(text, figures.outcomes);
        text += ",\n\"summary\": ";
        AppendJsonString(text, figures.summary);
        text += ",\n\"rows\": [";
    }
    else if (format == DistributionFormat::Csv)
        AppendSeparated(text, headings, nullptr, ',', "\r\n", AppendCsvCell);
    else
        AppendSeparated(text, headings, nullptr, '\t', lineEnd, AppendTabCell);

    DistributionRow row;
    bool first = true;
    while (rows.Next(row))
    {
        if (format == DistributionFormat::Json)
            AppendJsonRow(text, headings, row, first);
        else if (format == DistributionFormat::Csv)
            AppendSeparated(text, headings, &row, ',', "\r\n", AppendCsvCell);
        else
            AppendSeparated(text, headings, &row, '\t', lineEnd, AppendTabCell);
        first = false;
        // Draining only after a whole row keeps every part handed on made of complete lines.
        if (drain && text.size() >= kDrainSize)
            drain(text);
    }
    if (format == DistributionFormat::Json)
        text += "\n]\n}\n";
    // The last drain carries the rows after the final threshold and the JSON closing.
    if (drain)
        drain(text);
}

void WriteDistribution(std::ostream& out, DistributionRows& rows, DistributionFormat format,
                       const DistributionFigures& figures)
{
    std::string text;
    // Clearing after the write makes the next kDrainSize check count only newly appended text.
    AppendDistribution(text, rows, format, "\n", figures, [&out](std::string& part) {
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
        part.clear();
    });
}
