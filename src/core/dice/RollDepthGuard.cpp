#include "core/dice/RollDepthGuard.h"

namespace
{
// Rolling happens on the GUI thread only; thread_local keeps a stray worker
// from disturbing the count all the same.
thread_local int depth = 0;
thread_local bool tripped = false;
// The depth of the outermost text whose embedded rolls are being rolled, or
// -1 when none is.
thread_local int textDepth = -1;
} // namespace

RollDepthGuard::TextPieces::TextPieces() : outermost(textDepth < 0)
{
    if (outermost)
        textDepth = depth;
}

RollDepthGuard::TextPieces::~TextPieces()
{
    if (outermost)
        textDepth = -1;
}

void RollDepthGuard::TextPieces::PieceDone() const
{
    if (outermost && depth == textDepth)
        tripped = false;
}

RollDepthGuard::RollDepthGuard()
{
    if (++depth > kMaxRollDepth)
        tripped = true;
    exhausted = tripped;
}

RollDepthGuard::~RollDepthGuard()
{
    if (--depth == 0)
    {
        tripped = false;
        textDepth = -1;
    }
}

int RollDepthGuard::LevelsLeft()
{
    return tripped || depth >= kMaxRollDepth ? 0 : kMaxRollDepth - depth;
}
