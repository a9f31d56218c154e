#include "core/probability/DistributionTable.h"

#include "core/probability/ProbabilityDistribution.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr size_t kCheckpointEvery = 64;
// Decimals of the mean and the standard deviation.
constexpr unsigned kDecimals = 4;
// Text written at a time by WriteTabSeparated.
constexpr size_t kDrainSize = size_t(1) << 20;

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
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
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

void AppendTabCell(std::string& text, const std::string& cell)
{
    for (char c : cell)
        text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
}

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
} // namespace

DistributionTable::DistributionTable(std::shared_ptr<const RollDistribution> shown)
    : distribution(std::move(shown)), hasBeyond(distribution->beyond != 0)
{
    if (!distribution->text)
        for (size_t i = 0; i < distribution->counts.size(); ++i)
            if (distribution->counts[i] != 0)
                positions.push_back(i);
    const size_t shownLines = distribution->text ? distribution->results.size() : positions.size();
    lineCount = shownLines + (hasBeyond ? 1 : 0);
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
    const size_t position = static_cast<size_t>(total - distribution->lowest);
    const auto found = std::lower_bound(positions.begin(), positions.end(), position);
    return found == positions.end() ? lineCount : static_cast<size_t>(found - positions.begin());
}

size_t DistributionTable::LineOfTotal(int64_t total) const
{
    const size_t line = LineAtOrAfter(total);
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
    if (hasBeyond)
        text += "; beyond the depth bound " + FormatProbability(distribution->beyond, distribution->outcomes);
    return text;
}

bool DistributionTable::AppendLines(std::string& text, char separator, const char* lineEnd,
                                    void (*append)(std::string& text, const std::string& cell),
                                    const EachLine& each) const
{
    const auto appendRow = [&](auto cellOf) {
        for (int column = 0; column < ColumnCount; ++column)
        {
            if (column > 0)
                text += separator;
            append(text, cellOf(static_cast<Column>(column)));
        }
        text += lineEnd;
    };
    appendRow([this](Column column) { return Heading(column); });
    // Cumulative counts are carried from line to line here rather than
    // summed again for each.
    mpz_class atMost;
    for (size_t line = 0; line < lineCount; ++line)
    {
        const bool cumulative = !distribution->text && !IsBeyondLine(line);
        if (cumulative)
            atMost += CountOf(line);
        appendRow([&](Column column) {
            if (!cumulative || (column != AtLeastColumn && column != AtMostColumn))
                return Cell(line, column);
            const mpz_class value = column == AtMostColumn ? atMost : finished - atMost + CountOf(line);
            return FormatProbability(value, distribution->outcomes);
        });
        if (each && !each(text, line + 1))
            return false;
    }
    return true;
}

void DistributionTable::AppendTabSeparated(std::string& text, const char* lineEnd) const
{
    AppendLines(text, '\t', lineEnd, AppendTabCell);
}

void DistributionTable::AppendCsv(std::string& text) const
{
    AppendLines(text, ',', "\r\n", AppendCsvCell);
}

bool DistributionTable::AppendTabSeparated(std::string& text, const char* lineEnd, const EachLine& each) const
{
    return AppendLines(text, '\t', lineEnd, AppendTabCell, each);
}

bool DistributionTable::AppendCsv(std::string& text, const EachLine& each) const
{
    return AppendLines(text, ',', "\r\n", AppendCsvCell, each);
}

void DistributionTable::WriteTabSeparated(std::ostream& out) const
{
    const auto write = [&out](std::string& part) {
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
        part.clear();
    };
    std::string text;
    AppendLines(text, '\t', "\n", AppendTabCell, [&write](std::string& part, size_t) {
        if (part.size() >= kDrainSize)
            write(part);
        return true;
    });
    write(text);
}
