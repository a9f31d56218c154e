/*
 * Makes the singleton manager on construction, adding the built-in dice only when asked, and runs
 * every cleanup task on destruction and on Restart.
 */
#include "core/dice/RegistrySession.h"

#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

RegistrySession::RegistrySession(Dice dice)
{
    CommonSingletonManager::Create();
    if (dice == Dice::BuiltIn)
        CustomDiceManager::Get().CreateDefaults();
}

RegistrySession::~RegistrySession()
{
    VantorCleanup::RunCleanup();
}

void RegistrySession::Restart()
{
    VantorCleanup::RunCleanup();
    CommonSingletonManager::Create();
}
