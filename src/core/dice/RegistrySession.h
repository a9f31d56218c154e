#pragma once

#include "core/dice/CustomDiceManager.h"

// The registry as the program has it between start and exit: the singleton
// manager is made on construction (with the built-in dice when asked for),
// and every singleton and cleanup task is gone on destruction. The program,
// the command line, the benchmarks and the tests each hold one for as long
// as they roll dice.
class RegistrySession
{
public:
    enum class Dice
    {
        None,
        BuiltIn,
    };

    explicit RegistrySession(Dice dice = Dice::None);
    ~RegistrySession();
    RegistrySession(const RegistrySession&) = delete;
    RegistrySession& operator=(const RegistrySession&) = delete;

    // Ends this registry and starts an empty one, as a second run of the
    // program would.
    void Restart();

    CustomDiceManager& Registry() const { return CustomDiceManager::Get(); }
};
