#pragma once

// The big integers of the exact distributions take their memory through the
// program: a block that cannot be had throws std::bad_alloc, which every
// command already reports ("Memory Error", or the command line's message),
// instead of the library's own handler ending the program. A block the
// library was growing stays with its number when growing fails, so nothing
// leaks that a destructor does not free. Safe to call any number of times;
// the engines call it before they start.
void RouteBigNumberMemory();
