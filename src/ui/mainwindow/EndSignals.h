#pragma once

// SIGTERM (a logout, `kill`), SIGHUP (the terminal went away) and SIGINT
// (Ctrl+C in the terminal) end the program as Quit does, so that it saves.
// The handler only notes the signal; the program looks at the note from its
// event loop (EndRequested), since saving is no work for a signal handler.
void CatchEndSignals();
// Takes the signals back when a library set them to something else while
// the program started (SIGHUP was seen reset to its default some seconds
// after start-up); called from the event loop.
void KeepCatchingEndSignals();
// Gives the three signals back their earlier handling.
void ReleaseEndSignals();
// True once one of the signals arrived since the last call.
bool EndRequested();
