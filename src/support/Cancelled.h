#pragma once

#include <exception>

// The user cancelled a long command (Cancel in its progress dialog, which the
// command learns through its Progress callback). Every long command of the
// program throws this one exception, whatever it was doing; the caller ends
// the command quietly, since the user asked for it.
class Cancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "The command was cancelled."; }
};
