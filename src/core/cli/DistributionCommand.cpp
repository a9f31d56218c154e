#include "core/cli/DistributionCommand.h"

#include "core/dice/DiceRoll.h"
#include "core/probability/DistributionTable.h"
#include "core/probability/RollDistribution.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace
{
const char kOption[] = "--distribution";

// A text fit for one line of a message: line breaks and other control
// characters become spaces.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}
} // namespace

bool IsDistributionCommand(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], kOption) == 0;
}

std::string DistributionTooLargeMessage(const std::string& rollText)
{
    return "The distribution of " + rollText +
           " is too large to compute exactly: it would take more than a gigabyte of memory or about "
           "ten seconds of work.";
}

int PrintDistribution(const wxString& rollText, std::ostream& out, std::ostream& err)
{
    DiceRoll roll;
    if (!roll.Parse(rollText))
    {
        err << "tessaro: not a roll: \"" << OneLine(std::string(rollText.utf8_str())) << "\"\n";
        return 2;
    }
    const std::string shown = OneLine(std::string(roll.Format().utf8_str()));
    try
    {
        std::unique_ptr<RollDistribution> distribution;
        switch (RollDistribution::Compute(roll, distribution))
        {
        case RollDistribution::Status::Ok:
            break;
        case RollDistribution::Status::TooLarge:
            err << "tessaro: " << DistributionTooLargeMessage(shown) << "\n";
            return 1;
        default:
            err << "tessaro: there is not enough memory for the distribution of " << shown << ".\n";
            return 1;
        }
        DistributionTable(std::move(distribution)).WriteTabSeparated(out);
        out.flush();
    }
    catch (const std::bad_alloc&)
    {
        err << "tessaro: there is not enough memory for the distribution of " << shown << ".\n";
        return 1;
    }
    catch (const std::runtime_error& error)
    {
        err << "tessaro: " << shown << ": " << OneLine(error.what()) << "\n";
        return 1;
    }
    if (!out)
    {
        err << "tessaro: the distribution could not be written.\n";
        return 1;
    }
    return 0;
}

int RunDistributionCommand(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    if (!IsDistributionCommand(argc, argv) || argc < 3)
    {
        err << "usage: tessaro --distribution \"ROLL\"  (for example \"4d6 drop low 1\")\n";
        return 2;
    }
    std::string text = argv[2];
    for (int i = 3; i < argc; ++i)
        text += std::string(" ") + argv[i];

    int status = 2;
    {
        RegistrySession session;
        CustomDiceManager& registry = session.Registry();
        if (!registry.Load("CustomDice.xml"))
            registry.CreateDefaults();
        // Arguments are UTF-8 here; other bytes are taken one character each.
        wxString rollText = wxString::FromUTF8(text.c_str());
        if (rollText.empty() && !text.empty())
            rollText = wxString::From8BitData(text.c_str());
        status = PrintDistribution(rollText, out, err);
    }
    return status;
}
