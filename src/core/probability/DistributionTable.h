#pragma once

#include "core/probability/DistributionFormats.h"
#include "core/probability/DistributionRows.h"
#include "core/probability/RollDistribution.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A roll's distribution as a table of lines: one per total that some outcome
// gives, lowest first (for a text roll, one per result), then a "beyond"
// line when some outcomes reach the depth bound. Its columns are the total,
// the exact count of outcomes, the probability and, for totals, the
// probability of at least and of at most that total; the probabilities are
// exact ratios printed with four significant digits. The "beyond" outcomes
// are in neither cumulative column: their totals are unknown.
//
// Cells are made when asked for, so a list can show the rows in view of a
// table with 50,000 lines of thousands of digits each.
class DistributionTable
{
public:
    enum Column
    {
        TotalColumn,
        CountColumn,
        ProbabilityColumn,
        AtLeastColumn,
        AtMostColumn,
        ColumnCount
    };

    explicit DistributionTable(std::shared_ptr<const RollDistribution> distribution);

    const RollDistribution& Distribution() const { return *distribution; }
    bool IsText() const { return distribution->text; }

    // "total" ("result" for a text roll), "count", "probability", "at least", "at most".
    std::string Heading(Column column) const;

    size_t LineCount() const { return lineCount; }
    bool IsBeyondLine(size_t line) const { return hasBeyond && line + 1 == lineCount; }
    // The cell's text, UTF-8; the cumulative cells of results and of the
    // "beyond" line are empty.
    std::string Cell(size_t line, Column column) const;
    // The line's probability as a double, for drawing (0 where it is too
    // small for one).
    double Share(size_t line) const;
    // The total of a line of a numeric roll, "beyond" aside.
    int64_t TotalOf(size_t line) const { return distribution->lowest + static_cast<int64_t>(positions[line]); }
    // The first line whose total is `total` or more ("beyond" aside), or
    // LineCount() when there is none.
    size_t LineAtOrAfter(int64_t total) const;
    // The line that holds a total, or LineCount() when no outcome gives it.
    size_t LineOfTotal(int64_t total) const;

    // "Mean 12.2446, standard deviation 2.8468, minimum 3, maximum 18, most
    // likely 13 (0.1327)": the mean and deviation exact to the digits shown,
    // of the outcomes that stay within the depth bound; for a text roll only
    // the most likely result. Where some outcomes reach the bound, their
    // probability follows.
    std::string Summary() const;

    // Every line, a line of headings first, the cells separated by tabs and
    // each line followed by `lineEnd`. Tabs and line breaks within a result
    // text become spaces.
    void AppendTabSeparated(std::string& text, const char* lineEnd) const;
    // The same as comma-separated values: cells holding a comma, a quote or
    // a line break are quoted, and lines end in "\r\n".
    void AppendCsv(std::string& text) const;
    // The same two, for long work: `each` is handed the text after every
    // line with the number of table lines done (the heading line aside). It
    // may empty the text (to write it out), and returns false to stop there;
    // these then return false, the text ending with a whole line.
    using EachLine = std::function<bool(std::string& text, size_t linesDone)>;
    bool AppendTabSeparated(std::string& text, const char* lineEnd, const EachLine& each) const;
    bool AppendCsv(std::string& text, const EachLine& each) const;
    // The tab-separated lines ending in "\n", written as they are made: the
    // table of a large roll is hundreds of megabytes of text.
    void WriteTabSeparated(std::ostream& out) const;

    // The lines one at a time, for any of the formats (DistributionFormats).
    std::unique_ptr<DistributionRows> Rows() const;
    // What a JSON text of the table says besides its rows.
    DistributionFigures Figures(const std::string& rollText) const;

private:
    // The count of line i (the beyond line's is the beyond count).
    const mpz_class& CountOf(size_t line) const;
    // The outcomes of lines 0 to `line`, beyond line excluded.
    mpz_class AtMost(size_t line) const;
    class TableRows;

    std::shared_ptr<const RollDistribution> distribution;
    // Numeric: the index in counts of every line's total.
    std::vector<size_t> positions;
    bool hasBeyond;
    size_t lineCount;
    mpz_class finished; // outcomes less beyond
    // The outcomes of the lines before every 64th line, so that a cumulative
    // cell adds at most 63 counts.
    std::vector<mpz_class> checkpoints;
};
