/*
 * Builds the printable table of a RollDistribution: one line per nonzero total, or per result of a
 * text roll, plus a final beyond line when some outcomes reach the depth bound. The constructor
 * indexes the shown lines and keeps a running count every kCheckpointEvery lines, so Cell finds a
 * cumulative count by adding at most that many counts. TableRows instead carries one running sum
 * for sequential output, and the Append and Write methods feed it to AppendDistribution. Summary
 * computes the mean, standard deviation and likeliest lines exactly with big integers.
 */
#include "core/probability/DistributionTable.h"

#include "core/probability/ProbabilityDistribution.h"

#include <algorithm>
#include <cmath>

namespace
{
// Checkpoints bound AtMost's work to 64 additions per cell, for one stored sum per 64 lines.
constexpr size_t kCheckpointEvery = 64;
// Decimals of the mean and the standard deviation.
constexpr unsigned kDecimals = 4;

// numerator / denominator (denominator > 0) rounded to `decimals` places,
// halves away from zero, without trailing zeros: "12.2446", "4.2", "-3".
std::string FormatDecimal(const mpz_class& numerator, const mpz_class& denominator, unsigned decimals)
{
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, decimals);
    mpz_class scaled = abs(numerator) * scale * 2 + denominator;
    mpz_class rounded;
    mpz_fdiv_q(rounded.get_mpz_t(), scaled.get_mpz_t(), mpz_class(denominator * 2).get_mpz_t());
    std::string digits = rounded.get_str();
    // Pads so that at least one integer digit remains: a rounded 5 at 4 places becomes "00005",
    // giving "0.0005".
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    // The sign is added only when something nonzero is left, so -0.00001 prints "0" rather than
    // "-0".
    if (numerator < 0 && rounded != 0)
        text.insert(0, "-");
    return text;
}

// "a", "a and b", or "any of n totals".
std::string Choices(const std::vector<std::string>& names, const char* kind)
{
    if (names.size() == 1)
        return names[0];
    if (names.size() == 2)
        return names[0] + " and " + names[1];
    return "any of " + std::to_string(names.size()) + " " + kind;
}

} // namespace

// Keeps the distribution shared, so the table's data lives as long as the table.
DistributionTable::DistributionTable(std::shared_ptr<const RollDistribution> shown)
    : distribution(std::move(shown)), hasBeyond(distribution->beyond != 0)
{
    // positions lists the indices of nonzero counts in ascending order. Line k shows
    // counts[positions[k]], the total lowest + positions[k], as LineAtOrAfter's arithmetic
    // assumes.
    if (!distribution->text)
        for (size_t i = 0; i < distribution->counts.size(); ++i)
            if (distribution->counts[i] != 0)
                positions.push_back(i);
    const size_t shownLines = distribution->text ? distribution->results.size() : positions.size();
    lineCount = shownLines + (hasBeyond ? 1 : 0);
    // The outcomes of the shown lines. The cumulative columns and the summary's moments use this,
    // leaving out those beyond the bound.
    finished = distribution->outcomes - distribution->beyond;

    mpz_class sum;
    for (size_t line = 0; line < shownLines; ++line)
    {
        if (line % kCheckpointEvery == 0)
            checkpoints.push_back(sum);
        sum += CountOf(line);
    }
}

std::string DistributionTable::Heading(Column column) const
{
    switch (column)
    {
    case TotalColumn:
        return IsText() ? "result" : "total";
    case CountColumn:
        return "count";
    case ProbabilityColumn:
        return "probability";
    case AtLeastColumn:
        return "at least";
    default:
        return "at most";
    }
}

const mpz_class& DistributionTable::CountOf(size_t line) const
{
    if (IsBeyondLine(line))
        return distribution->beyond;
    if (distribution->text)
        return distribution->results[line].count;
    return distribution->counts[positions[line]];
}

mpz_class DistributionTable::AtMost(size_t line) const
{
    const size_t first = line / kCheckpointEvery * kCheckpointEvery;
    mpz_class sum = checkpoints[line / kCheckpointEvery];
    for (size_t l = first; l <= line; ++l)
        sum += CountOf(l);
    return sum;
}

std::string DistributionTable::Cell(size_t line, Column column) const
{
    const bool beyondLine = IsBeyondLine(line);
    switch (column)
    {
    case TotalColumn:
        if (beyondLine)
            return "beyond";
        if (distribution->text)
        {
            const RollDistribution::TextResult& result = distribution->results[line];
            return result.noResult ? std::string("no result") : std::string(result.text.utf8_str());
        }
        return std::to_string(TotalOf(line));
    case CountColumn:
        return CountOf(line).get_str();
    case ProbabilityColumn:
        return FormatProbability(CountOf(line), distribution->outcomes);
    case AtLeastColumn:
    case AtMostColumn:
    {
        if (beyondLine || distribution->text)
            return std::string();
        const mpz_class atMost = AtMost(line);
        if (column == AtMostColumn)
            return FormatProbability(atMost, distribution->outcomes);
        return FormatProbability(finished - atMost + CountOf(line), distribution->outcomes);
    }
    default:
        return std::string();
    }
}

// Divides in double without converting either huge integer directly. Both mantissas lie in [0.5,
// 1), so their ratio lies in (0.5, 2), and ldexp applies the exponent difference. Below 2^-1000
// the share is returned as 0.
double DistributionTable::Share(size_t line) const
{
    const mpz_class& count = CountOf(line);
    if (count == 0)
        return 0;
    long countExponent = 0, outcomesExponent = 0;
    const double countMantissa = mpz_get_d_2exp(&countExponent, count.get_mpz_t());
    const double outcomesMantissa = mpz_get_d_2exp(&outcomesExponent, distribution->outcomes.get_mpz_t());
    const long exponent = countExponent - outcomesExponent;
    return exponent < -1000 ? 0 : std::ldexp(countMantissa / outcomesMantissa, static_cast<int>(exponent));
}

size_t DistributionTable::LineAtOrAfter(int64_t total) const
{
    if (distribution->text)
        return lineCount;
    if (total <= distribution->lowest)
        return positions.empty() ? lineCount : 0;
    // Cannot be negative: totals at or below lowest returned above.
    const size_t position = static_cast<size_t>(total - distribution->lowest);
    const auto found = std::lower_bound(positions.begin(), positions.end(), position);
    return found == positions.end() ? lineCount : static_cast<size_t>(found - positions.begin());
}

size_t DistributionTable::LineOfTotal(int64_t total) const
{
    const size_t line = LineAtOrAfter(total);
    // The bound check keeps TotalOf from being called with lineCount when no line is at or after
    // the total.
    return line < positions.size() && TotalOf(line) == total ? line : lineCount;
}

std::string DistributionTable::Summary() const
{
    const size_t shownLines = lineCount - (hasBeyond ? 1 : 0);
    if (shownLines == 0)
        return "Every roll goes beyond the depth bound";

    mpz_class most;
    std::vector<std::string> likeliest;
    for (size_t line = 0; line < shownLines; ++line)
    {
        const mpz_class& count = CountOf(line);
        // Starting from zero, the first line always ties or wins, so likeliest is never empty
        // here. A larger count discards the earlier ties.
        if (count > most)
        {
            most = count;
            likeliest.clear();
        }
        if (count == most)
            likeliest.push_back(Cell(line, TotalColumn));
    }
    const std::string mostLikely = Choices(likeliest, distribution->text ? "results" : "totals") + " (" +
                                   FormatProbability(most, distribution->outcomes) +
                                   (likeliest.size() > 1 ? " each)" : ")");

    std::string text;
    if (distribution->text)
    {
        text = "Most likely " + mostLikely;
    }
    else
    {
        // sum is the sum of count*total and squares the sum of count*total^2, both over shown
        // lines only.
        mpz_class sum, squares, term;
        for (size_t line = 0; line < shownLines; ++line)
        {
            const mpz_class total(static_cast<long>(TotalOf(line)));
            term = CountOf(line) * total;
            sum += term;
            squares += term * total;
        }
        // The variance is (F * squares - sum^2) / F^2; its root to kDecimals
        // places comes from the integer root of the numerator scaled by
        // 10^(2 * (kDecimals + guard)), the guard digits keeping the integer
        // root's rounding down out of the digits shown.
        const unsigned guard = 10;
        mpz_class spread = finished * squares - sum * sum, scale, root;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, 2 * (kDecimals + guard));
        spread *= scale;
        mpz_sqrt(root.get_mpz_t(), spread.get_mpz_t());
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, kDecimals + guard);
        text = "Mean " + FormatDecimal(sum, finished, kDecimals) + ", standard deviation " +
               FormatDecimal(root, finished * scale, kDecimals) + ", minimum " + Cell(0, TotalColumn) +
               ", maximum " + Cell(shownLines - 1, TotalColumn) + ", most likely " + mostLikely;
    }
    // Beyond outcomes are kept out of the moments and reported separately.
    if (hasBeyond)
        text += "; beyond the depth bound " + FormatProbability(distribution->beyond, distribution->outcomes);
    return text;
}

// The lines in order; cumulative counts are carried from line to line here
// rather than summed again for each.
class DistributionTable::TableRows : public DistributionRows
{
public:
    // Holds a reference: the table must outlive these rows.
    explicit TableRows(const DistributionTable& table) : table(table) {}

    bool IsText() const override { return table.IsText(); }

    // atMost holds the counts of the lines already given. Non-total lines neither show cumulative
    // cells nor add to it, and the beyond line comes last.
    bool Next(DistributionRow& row) override
    {
        if (line >= table.lineCount)
            return false;
        const RollDistribution& distribution = *table.distribution;
        const bool beyond = table.IsBeyondLine(line);
        if (beyond)
            row.kind = DistributionRow::Kind::Beyond;
        else if (!distribution.text)
            row.kind = DistributionRow::Kind::Total;
        else
            row.kind = distribution.results[line].noResult ? DistributionRow::Kind::NoResult
                                                           : DistributionRow::Kind::Result;
        const mpz_class& count = table.CountOf(line);
        row.total = table.Cell(line, TotalColumn);
        row.count = count.get_str();
        row.probability = FormatProbability(count, distribution.outcomes);
        row.atLeast.clear();
        row.atMost.clear();
        if (row.kind == DistributionRow::Kind::Total)
        {
            row.atLeast = FormatProbability(table.finished - atMost, distribution.outcomes);
            atMost += count;
            row.atMost = FormatProbability(atMost, distribution.outcomes);
        }
        ++line;
        return true;
    }

private:
    const DistributionTable& table;
    size_t line = 0;
    mpz_class atMost;
};

// The rows refer to this table, so it must outlive them.
std::unique_ptr<DistributionRows> DistributionTable::Rows() const
{
    return std::make_unique<TableRows>(*this);
}

DistributionFigures DistributionTable::Figures(const std::string& rollText) const
{
    return {rollText, distribution->outcomes.get_str(), Summary()};
}

void DistributionTable::AppendTabSeparated(std::string& text, const char* lineEnd) const
{
    TableRows rows(*this);
    // No drain is given, so the whole table gathers in `text`. The figures are empty because only
    // JSON reads them.
    AppendDistribution(text, rows, DistributionFormat::TabSeparated, lineEnd, {});
}

void DistributionTable::AppendCsv(std::string& text) const
{
    TableRows rows(*this);
    // CSV ends lines in "\r\n" on its own; the lineEnd argument is not used for it.
    AppendDistribution(text, rows, DistributionFormat::Csv, "\r\n", {});
}

namespace
{
// The rows of a table, handing every line made to `each`, which may stop the
// table there: the next line is asked for only once the last one is in the
// text.
class ReportedRows : public DistributionRows
{
public:
    // Wraps another source so the caller hears of each line once it is in `text`. `each` is also
    // kept by reference and must outlive the wrapper.
    ReportedRows(DistributionRows& rows, std::string& text, const DistributionTable::EachLine& each)
        : rows(rows), text(text), each(each)
    {
    }

    bool IsText() const override { return rows.IsText(); }

    bool Next(DistributionRow& row) override
    {
        if (stopped)
            return false;
        // The report comes before asking for the next line, so every line, including the last, is
        // reported once. Nothing is reported before the first line. Returning false ends the loop
        // with no further rows appended.
        if (done > 0 && each && !each(text, done))
        {
            stopped = true;
            return false;
        }
        if (!rows.Next(row))
            return false;
        ++done;
        return true;
    }

    bool Stopped() const { return stopped; }

private:
    DistributionRows& rows;
    std::string& text;
    const DistributionTable::EachLine& each;
    size_t done = 0;
    bool stopped = false;
};
} // namespace

// False when `each` stopped the table early; true when every line was written.
bool DistributionTable::AppendTabSeparated(std::string& text, const char* lineEnd, const EachLine& each) const
{
    TableRows rows(*this);
    ReportedRows reported(rows, text, each);
    AppendDistribution(text, reported, DistributionFormat::TabSeparated, lineEnd, {});
    return !reported.Stopped();
}

bool DistributionTable::AppendCsv(std::string& text, const EachLine& each) const
{
    TableRows rows(*this);
    ReportedRows reported(rows, text, each);
    AppendDistribution(text, reported, DistributionFormat::Csv, "\r\n", {});
    return !reported.Stopped();
}

// Streams the rows to `out` in parts of about a megabyte, ending lines in "\n".
void DistributionTable::WriteTabSeparated(std::ostream& out) const
{
    TableRows rows(*this);
    WriteDistribution(out, rows, DistributionFormat::TabSeparated, {});
}
