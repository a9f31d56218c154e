/*
 * Routes SIGTERM, SIGHUP and SIGINT to a handler that only sets a flag, which EndRequested reads
 * and clears. CatchEndSignals must run first: it saves each signal's earlier action, and the other
 * functions return at once until it has. ReleaseEndSignals puts the saved actions back and drops
 * any request not yet read.
 */
#include "ui/mainwindow/EndSignals.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t endRequested = 0;

const int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// earlier[i] holds the action kEndSignals[i] had before CatchEndSignals; the two arrays must keep
// the same order.
struct sigaction earlier[3];
bool caught = false;

void NoteEnd(int)
{
    endRequested = 1;
}
} // namespace

void CatchEndSignals()
{
    if (caught)
        return;
    struct sigaction action = {};
    action.sa_handler = NoteEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(kEndSignals[i], &action, &earlier[i]);
    caught = true;
}

void KeepCatchingEndSignals()
{
    if (!caught)
        return;
    for (int signal : kEndSignals)
    {
        struct sigaction current = {};
        // A signal is set again only when its handler is no longer NoteEnd, so repeated calls
        // change nothing while the handler holds.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != NoteEnd)
        {
            struct sigaction action = {};
            action.sa_handler = NoteEnd;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(signal, &action, nullptr);
        }
    }
}

void ReleaseEndSignals()
{
    if (!caught)
        return;
    for (int i = 0; i < 3; ++i)
        sigaction(kEndSignals[i], &earlier[i], nullptr);
    caught = false;
    endRequested = 0;
}

bool EndRequested()
{
    if (!endRequested)
        return false;
    endRequested = 0;
    return true;
}
