#pragma once

// Custom dice may roll one another: through nested slots, base rolls and the
// embedded rolls of table texts. A die that nests itself on every face, or a
// cycle of dice, would otherwise roll forever or run out of stack. Every such
// roll holds a guard for as long as it runs; once the chain is deeper than
// kMaxRollDepth the whole outermost roll is cut short: every guarded roll
// inside it yields nothing (0, or an empty text) until the outermost one
// returns. An ordinary exploding die needs 64 explosions in a row to get
// there, which does not happen in play.
//
// The one exception is a text with embedded rolls ("[[1dA]] then [[1d6]]"):
// each embedded roll of the outermost text being rolled is cut short on its
// own, so that one roll that ran away leaves the others of the text whole.
// Deeper texts stay inside the cut of their roll, which keeps a tree of dice
// that nest one another twice on every face from growing once per branch.
class RollDepthGuard
{
public:
    static constexpr int kMaxRollDepth = 64;

    RollDepthGuard();
    ~RollDepthGuard();
    RollDepthGuard(const RollDepthGuard&) = delete;
    RollDepthGuard& operator=(const RollDepthGuard&) = delete;

    // True when this roll must yield nothing.
    bool Exhausted() const { return exhausted; }

    // How many more guarded rolls may nest inside the current one before
    // rolls yield nothing; 0 once the outermost roll has been cut short.
    static int LevelsLeft();

    // Held while a text's embedded rolls are rolled; PieceDone after each.
    class TextPieces
    {
    public:
        TextPieces();
        ~TextPieces();
        TextPieces(const TextPieces&) = delete;
        TextPieces& operator=(const TextPieces&) = delete;
        // Ends the cut of the embedded roll that has just returned, when
        // this is the outermost text.
        void PieceDone() const;

    private:
        bool outermost;
    };

private:
    bool exhausted;
};
