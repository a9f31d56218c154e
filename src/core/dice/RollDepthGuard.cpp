#include "core/dice/RollDepthGuard.h"

namespace
{
// Rolling happens on the GUI thread only; thread_local keeps a stray worker
// from disturbing the count all the same.
thread_local int depth = 0;
thread_local bool tripped = false;
} // namespace

RollDepthGuard::RollDepthGuard()
{
    if (++depth > kMaxRollDepth)
        tripped = true;
    exhausted = tripped;
}

RollDepthGuard::~RollDepthGuard()
{
    if (--depth == 0)
        tripped = false;
}

int RollDepthGuard::LevelsLeft()
{
    return tripped || depth >= kMaxRollDepth ? 0 : kMaxRollDepth - depth;
}
