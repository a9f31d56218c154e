#include "core/dice/CustomDiceManager.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/RollBudget.h"
#include "core/dice/RollDepthGuard.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <stdexcept>

namespace
{
unsigned registrySlotId = 0;
} // namespace

CustomDiceManager::CustomDiceManager() : nextId(0) {}

CustomDiceManager::~CustomDiceManager() noexcept(false) = default;

Singleton* CustomDiceManager::Create()
{
    CustomDiceManager* registry = new CustomDiceManager;
    VantorCleanup::AddCleanupTask(new VantorCleanup::PtrDeletorCleanupTask<CustomDiceManager>(registry), 50);
    return registry;
}

CustomDiceManager& CustomDiceManager::Get()
{
    if (!theSingletonManager)
        throw std::logic_error("CustomDiceManager::Get called without a singleton manager");
    return *static_cast<CustomDiceManager*>(theSingletonManager->GetSingleton(registrySlotId, &Create));
}

void CustomDiceManager::AddStandard(int sides)
{
    Add(RefPtr<CustomDice>(new CustomDice(wxString::Format("%d", sides), static_cast<unsigned>(sides))));
}

namespace
{
// The dice a fresh registry holds, in its order: the standard sizes, then
// the two built-in custom dice.
std::vector<RefPtr<CustomDice>> StandardDice()
{
    std::vector<RefPtr<CustomDice>> dice;
    for (int sides : {4, 6, 8, 10, 12, 20, 100})
        dice.emplace_back(new CustomDice(wxString::Format("%d", sides), static_cast<unsigned>(sides)));

    RefPtr<CustomDice> shadowrun(new CustomDice("Shadowrun", 0));
    for (long value = 1; value <= 5; ++value)
        shadowrun->AddSlot(1, value, RefPtr<CustomDice>());
    shadowrun->AddSlot(1, 6, shadowrun); // a six rolls again and adds
    dice.push_back(shadowrun);

    RefPtr<CustomDice> fudge(new CustomDice("Fudge", 0));
    fudge->SetName("F");
    for (long value = -1; value <= 1; ++value)
        fudge->AddSlot(1, value, RefPtr<CustomDice>());
    dice.push_back(fudge);
    return dice;
}
} // namespace

void CustomDiceManager::CreateDefaults()
{
    for (const RefPtr<CustomDice>& die : StandardDice())
        Add(die);
}

wxArrayString CustomDiceManager::RestoreStandardDice()
{
    wxArrayString restored;
    const std::vector<RefPtr<CustomDice>> standard = StandardDice();
    for (size_t place = 0; place < standard.size(); ++place)
    {
        const RefPtr<CustomDice>& die = standard[place];
        // A die that has either name stands for it, whatever it became: a
        // second die of that short name could never be rolled by it.
        if (FindByLongName(die->GetLongName()) || FindByName(die->GetName()))
            continue;
        // Back in its place in the list when the id it has in a fresh
        // registry was freed by a deletion; otherwise at the end.
        const int32_t id = static_cast<int32_t>(place);
        if (id < nextId && id < static_cast<int32_t>(dice.size()) && !dice[id])
            die->id = id;
        Add(die);
        restored.Add(die->GetLongName());
    }
    return restored;
}

void CustomDiceManager::Add(RefPtr<CustomDice> die)
{
    if (!die)
        return;
    if (die->id >= 0)
    {
        // Re-adding the die already registered there would unregister it;
        // it is simply kept.
        if (die->id < static_cast<int32_t>(dice.size()) && dice[die->id] == die)
            return;
        Remove(die->id);
    }
    else
    {
        die->id = nextId++;
    }
    if (dice.size() < static_cast<size_t>(die->id) + 1)
        dice.resize(static_cast<size_t>(die->id) + 1);
    dice[die->id] = die;
    index.valid = false;
}

void CustomDiceManager::TakeIdsBelow(int32_t id)
{
    if (nextId < id)
        nextId = id;
}

void CustomDiceManager::Remove(int id)
{
    if (id < 0 || id >= static_cast<int>(dice.size()))
        return;
    RefPtr<CustomDice> removed = dice[id];
    dice[id].Reset();
    if (removed)
        removed->id = -1;
    index.valid = false;
}

const CustomDiceManager::NameIndex& CustomDiceManager::Index() const
{
    if (index.valid && index.nameChanges == CustomDice::NameChanges())
        return index;
    index.longNames.clear();
    index.names.clear();
    // Lower() folds case letter by letter exactly as the case-blind
    // comparison does; in id order, the first die of a name keeps it.
    for (size_t id = 0; id < dice.size(); ++id)
    {
        if (!dice[id])
            continue;
        index.longNames.emplace(dice[id]->GetLongName().Lower(), static_cast<int32_t>(id));
        index.names.emplace(dice[id]->GetName().Lower(), static_cast<int32_t>(id));
    }
    index.nameChanges = CustomDice::NameChanges();
    index.valid = true;
    return index;
}

RefPtr<CustomDice> CustomDiceManager::Find(const NameMap& names, const wxString& text) const
{
    const auto found = names.find(text.Lower());
    return found == names.end() ? RefPtr<CustomDice>() : dice[found->second];
}

RefPtr<CustomDice> CustomDiceManager::FindByLongName(const wxString& text) const
{
    return Find(Index().longNames, text);
}

RefPtr<CustomDice> CustomDiceManager::FindByName(const wxString& text) const
{
    return Find(Index().names, text);
}

RefPtr<CustomDice> CustomDiceManager::FindById(int32_t id) const
{
    if (id < 0 || id >= static_cast<int32_t>(dice.size()))
        return RefPtr<CustomDice>();
    return dice[id];
}

void CustomDiceManager::GetLongNames(wxArrayString& out, bool includeTextTables) const
{
    for (const RefPtr<CustomDice>& die : dice)
        if (die && (includeTextTables || !die->textTable))
            out.Add(die->GetLongName());
}

void CustomDiceManager::GetNames(wxArrayString& out, bool includeTextTables) const
{
    for (const RefPtr<CustomDice>& die : dice)
        if (die && (includeTextTables || !die->textTable))
            out.Add(die->GetName());
}

wxString CustomDiceManager::ExpandText(const wxString& text) const
{
    RollBudget::Scope budget;
    RollDepthGuard guard;
    if (guard.Exhausted())
        return wxString();
    const RollDepthGuard::TextPieces pieces;

    // One pass from left to right: each search starts where the last one
    // ended, so a text with many embedded rolls costs no more than its length.
    // Every character written pays the budget first (embedded table results
    // paid as they were made), so tables that embed tables cannot grow a
    // result past what one command may make.
    wxString result;
    const size_t length = text.length();
    size_t at = 0;
    while (at < length)
    {
        const size_t open = text.find("[[", at);
        if (open == wxString::npos)
        {
            RollBudget::SpendCharacters(length - at);
            result.append(text, at, wxString::npos);
            break;
        }
        RollBudget::SpendCharacters(open - at);
        result.append(text, at, open - at);
        at = open + 2;

        const size_t close = text.find("]]", at);
        const size_t innerEnd = close == wxString::npos ? length : close;
        const wxString inner = text.substr(at, innerEnd - at);
        at = close == wxString::npos ? length : close + 2;

        DiceRoll roll;
        if (!roll.Parse(inner))
            continue;
        if (roll.sides < 0 && roll.customDie && roll.customDie->textTable)
            result += roll.customDie->RollText();
        else
        {
            const wxString total = wxString::Format("%lld", static_cast<long long>(roll.Roll()));
            RollBudget::SpendCharacters(total.length());
            result += total;
        }
        pieces.PieceDone();
    }
    return result;
}
