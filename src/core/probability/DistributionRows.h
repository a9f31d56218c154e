#pragma once

#include <string>

// One line of a distribution's table with its cells as text, as every
// output of the table writes them (DistributionTable says what they hold).
struct DistributionRow
{
    enum class Kind
    {
        Total,    // a numeric roll's total
        Result,   // a text roll's result
        NoResult, // a text roll's empty result
        Beyond,   // the outcomes that reach the depth bound
    };
    Kind kind = Kind::Total;
    // The total's digits, the result's text (UTF-8), "no result" or "beyond".
    std::string total;
    std::string count;
    std::string probability;
    // Empty where the line has no cumulative figures (results, "beyond").
    std::string atLeast;
    std::string atMost;
};

// A table's lines, lowest total first, made one at a time as they are asked
// for: the whole text of a large roll's table is hundreds of megabytes.
class DistributionRows
{
public:
    virtual ~DistributionRows() = default;
    // Whether the lines are results of a text roll rather than totals.
    virtual bool IsText() const = 0;
    // Fills `row` with the next line; false after the last one.
    virtual bool Next(DistributionRow& row) = 0;
};
