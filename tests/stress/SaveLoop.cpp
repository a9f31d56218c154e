// Saves one of the program's files over and over, alternating between two
// different contents, through the program's own saving code: the SIGKILL
// check (scripts/faults.sh) kills it at random moments and then looks at what
// is left on disk.
//
//   tessaro_save_loop dice|rolls|qr PATH reference A_PATH B_PATH
//       writes the two contents, as saving makes them, to A_PATH and B_PATH
//   tessaro_save_loop dice|rolls|qr PATH loop
//       saves B, A, B, A, ... to PATH until killed (it holds A before)
//   tessaro_save_loop dice|rolls|qr PATH once
//       saves B to PATH once; the exit status tells whether it was saved
//   tessaro_save_loop dice PATH startexit N
//       N times what the program does with its custom dice file at start
//       and exit: load it (the built-in dice when it cannot be read), save it
//
// The two contents differ in length by far (B holds a hundred times the
// dice or lines of A), so that a file cut short is never mistaken for one.

#include "core/quickroll/QuickRollFile.h"
#include "core/quickroll/QuickRollSet.h"
#include "core/mainwindow/SavedRollsFile.h"
#include "core/dice/CustomDice.h"
#include "core/customdicefile/CustomDiceFile.h"
#include "core/dice/CustomDiceManager.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <wx/init.h>

namespace
{
int Scale(bool large)
{
    return large ? 2000 : 20;
}

bool SaveDice(const wxString& path, bool large)
{
    VantorCleanup::RunCleanup();
    CommonSingletonManager::Create();
    CustomDiceManager& registry = CustomDiceManager::Get();
    registry.CreateDefaults();
    for (int i = 0; i < Scale(large); ++i)
    {
        RefPtr<CustomDice> die(new CustomDice(wxString::Format("Die number %d", i), 0));
        die->SetName(wxString::Format("D%d", i));
        for (int value = 1; value <= 6; ++value)
        {
            CustomDiceSlot slot;
            slot.chance = static_cast<uint32_t>(value);
            slot.value = value * i;
            die->slots.push_back(slot);
        }
        registry.Add(die);
    }
    return CustomDiceFile().Save(registry, path);
}

bool SaveRolls(const wxString& path, bool large)
{
    std::vector<wxString> entries;
    for (int i = 0; i < Scale(large) * 10; ++i)
        entries.push_back(wxString::Format("Roll %d: %d of %dd6+%d", i, i % 7 + 1, i % 20 + 1, i));
    return SavedRollsFile::Write(path, entries);
}

bool SaveQuickRolls(const wxString& path, bool large)
{
    VantorCleanup::RunCleanup();
    CommonSingletonManager::Create();
    CustomDiceManager::Get().CreateDefaults();
    QuickRollSet rolls;
    for (int i = 0; i < Scale(large) * 10; ++i)
    {
        DiceRoll roll;
        roll.Parse(wxString::Format("%dd%d+%d", i % 50 + 1, i % 100 + 2, i));
        rolls.Set(roll, i % 9 + 1, wxString::Format("Roll %d", i));
    }
    return QuickRollFile::Save(path, rolls);
}

bool Save(const std::string& kind, const wxString& path, bool large)
{
    if (kind == "dice")
        return SaveDice(path, large);
    if (kind == "rolls")
        return SaveRolls(path, large);
    return SaveQuickRolls(path, large);
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    const std::string kind = argc > 1 ? argv[1] : "";
    const std::string mode = argc > 3 ? argv[3] : "";
    if ((kind != "dice" && kind != "rolls" && kind != "qr") ||
        (mode != "reference" && mode != "loop" && mode != "once" && mode != "startexit") ||
        (mode == "reference" && argc != 6) || (mode == "startexit" && (argc != 5 || kind != "dice")) ||
        !initializer.IsOk())
    {
        std::fputs("usage: tessaro_save_loop dice|rolls|qr PATH reference A_PATH B_PATH | loop | once\n"
                   "       tessaro_save_loop dice PATH startexit N\n",
                   stderr);
        return 2;
    }
    CommonSingletonManager::Create();
    if (mode == "once")
    {
        const bool ok = Save(kind, wxString::FromUTF8(argv[2]), true);
        VantorCleanup::RunCleanup();
        return ok ? 0 : 1;
    }
    if (mode == "startexit")
    {
        const wxString path = wxString::FromUTF8(argv[2]);
        for (long run = std::strtol(argv[4], nullptr, 10); run > 0; --run)
        {
            VantorCleanup::RunCleanup();
            CommonSingletonManager::Create();
            CustomDiceManager& registry = CustomDiceManager::Get();
            CustomDiceFile file;
            if (!file.Load(registry, path))
                registry.CreateDefaults();
            if (!file.Save(registry, path))
                return 1;
        }
        VantorCleanup::RunCleanup();
        return 0;
    }
    if (mode == "reference")
    {
        const bool ok = Save(kind, wxString::FromUTF8(argv[4]), false) && Save(kind, wxString::FromUTF8(argv[5]), true);
        VantorCleanup::RunCleanup();
        return ok ? 0 : 1;
    }
    const wxString path = wxString::FromUTF8(argv[2]);
    for (unsigned long long round = 0;; ++round)
        if (!Save(kind, path, round % 2 == 0))
        {
            std::fprintf(stderr, "saving failed in round %llu\n", round);
            return 1;
        }
}
