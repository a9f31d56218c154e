#pragma once

// Helpers shared by the core tests: a fresh registry per test, and a private
// working directory for every test that touches "CustomDice.xml".

#include "core/customdicefile/CustomDiceFile.h"
#include "core/dice/DiceRoll.h"
#include "core/dice/CustomDice.h"
#include "core/dice/CustomDiceManager.h"
#include "core/dice/RegistrySession.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <pthread.h>
#include <ostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// Expects statement to throw exceptionType (or a type derived from it) whose
// what() is exactly message. Any other exception escapes and fails the test.
#define EXPECT_THROW_MSG(statement, exceptionType, message)                                                        \
    do                                                                                                              \
    {                                                                                                               \
        try                                                                                                         \
        {                                                                                                           \
            statement;                                                                                              \
            ADD_FAILURE() << "no " #exceptionType " from " #statement;                                              \
        }                                                                                                           \
        catch (const exceptionType& thrown)                                                                         \
        {                                                                                                           \
            EXPECT_STREQ(thrown.what(), message) << #statement;                                                     \
        }                                                                                                           \
    } while (false)

// Failure messages show strings as text rather than as arrays of characters.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str().data() << '"';
}

// Every test starts with no singleton manager and no cleanup tasks, builds
// the support objects the program builds at start-up, and tears them down the
// way the program does at exit. The registry is therefore empty at the start
// of each test and gone after it.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(theSingletonManager, nullptr) << "an earlier test left the singleton manager behind";
        ASSERT_EQ(VantorCleanup::theCleanupManager, nullptr) << "an earlier test left cleanup tasks behind";
        session.emplace();
    }

    void TearDown() override
    {
        session.reset();
        EXPECT_EQ(theSingletonManager, nullptr);
        EXPECT_EQ(VantorCleanup::theCleanupManager, nullptr);
    }

    static CustomDiceManager& Registry() { return CustomDiceManager::Get(); }
    // "CustomDice.xml" as this run of the program loaded it.
    CustomDiceFile& DiceFile() { return diceFile; }

    // Drops the registry and starts an empty one, as a second run of the
    // program would.
    void Restart()
    {
        session->Restart();
        diceFile = CustomDiceFile();
    }

private:
    std::optional<RegistrySession> session;
    CustomDiceFile diceFile;
};

// A registry test that starts with the built-in dice registered, as the
// program does.
class StandardDiceTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry().CreateDefaults();
    }
};

// A roll from a text the test knows to be one.
inline DiceRoll Parsed(const wxString& text)
{
    DiceRoll roll;
    EXPECT_TRUE(roll.Parse(text)) << text.utf8_str();
    return roll;
}

// Makes a fresh directory under the system's temporary directory, changes
// into it, and on destruction changes back and removes it with everything in it.
class ScopedTempDir
{
public:
    ScopedTempDir()
    {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        if (!path.empty() && chdir(path.c_str()) != 0)
            path.clear();
    }
    ~ScopedTempDir()
    {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            ADD_FAILURE() << "could not return to the previous working directory";
        if (!path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    bool IsOk() const { return !path.empty(); }

    // Names of the entries in the directory.
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string previous;
    std::string path;
};

// A registry test that runs in its own working directory.
class FileTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        ASSERT_TRUE(dir.IsOk());
    }

    ScopedTempDir dir;
};

// Collects what is written to standard error, file descriptor and all, while
// it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved = dup(2);
        captured = std::tmpfile();
        if (captured)
            dup2(fileno(captured), 2);
    }
    ~StderrCapture()
    {
        Release();
        if (captured)
            std::fclose(captured);
    }
    std::string Text()
    {
        Release();
        std::string text;
        if (!captured)
            return text;
        std::rewind(captured);
        for (int c; (c = std::fgetc(captured)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    void Release()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }
    int saved = -1;
    std::FILE* captured = nullptr;
};

inline void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lowers the address-space limit to what the process uses now plus `headroom`
// bytes, so a larger allocation fails; restores the limit on the way out.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(size_t headroom)
    {
        getrlimit(RLIMIT_AS, &saved);
        rlimit limited = saved;
        limited.rlim_cur = CurrentSize() + headroom;
        ok = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }
    bool IsOk() const { return ok; }

private:
    static size_t CurrentSize()
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        size_t kilobytes = 0;
        while (status >> key)
            if (key == "VmSize:" && status >> kilobytes)
                break;
        return kilobytes * 1024;
    }

    rlimit saved{};
    bool ok = false;
};
// Runs `work` to its end on a thread whose stack is half a megabyte: code
// that recurses once per die overflows it within some ten thousand dice, so
// a test shows that fault without building millions of them.
inline void OnSmallStack(std::function<void()> work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, size_t(512) << 10);
    pthread_t thread;
    const auto run = [](void* job) -> void* {
        (*static_cast<std::function<void()>*>(job))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

inline RefPtr<CustomDice> NewDie(const wxString& name, unsigned baseProb = 0)
{
    return RefPtr<CustomDice>(new CustomDice(name, baseProb));
}

// Registers the text table "Table" (short name "T", one slot "x") and the
// integer die "Based" whose base roll "2dT" asks that table for a number,
// which rolling cannot give.
inline void AddTextTableAsNumber(CustomDiceManager& registry)
{
    RefPtr<CustomDice> table = NewDie("Table");
    table->SetName("T");
    table->textTable = true;
    table->AddTextSlot(1, "x", RefPtr<CustomDice>());
    registry.Add(table);
    RefPtr<CustomDice> based = NewDie("Based");
    based->AddSlot(1, 1, RefPtr<CustomDice>());
    DiceRoll baseRoll;
    baseRoll.Parse("2dT");
    based->SetBaseRoll(baseRoll);
    registry.Add(based);
}

// The built-in dice as they must be after CreateDefaults on an empty registry
// (and after they went through the file and back).
inline void ExpectDefaults(const CustomDiceManager& registry)
{
    struct Expected
    {
        const char* longName;
        const char* name;
        unsigned baseProb;
        std::vector<int> values; // one slot of chance 1 per value
    };
    const Expected expected[] = {
        {"4", "4", 4, {}},
        {"6", "6", 6, {}},
        {"8", "8", 8, {}},
        {"10", "10", 10, {}},
        {"12", "12", 12, {}},
        {"20", "20", 20, {}},
        {"100", "100", 100, {}},
        {"Shadowrun", "Shadowrun", 6, {1, 2, 3, 4, 5, 6}},
        {"Fudge", "F", 3, {-1, 0, 1}},
    };
    const auto& dice = registry.GetDice();
    ASSERT_EQ(dice.size(), std::size(expected));
    EXPECT_EQ(registry.GetNextId(), 9);
    for (size_t i = 0; i < dice.size(); ++i)
    {
        SCOPED_TRACE(expected[i].longName);
        ASSERT_TRUE(dice[i]);
        const CustomDice& die = *dice[i];
        EXPECT_EQ(die.id, int(i));
        EXPECT_EQ(die.GetLongName(), expected[i].longName);
        EXPECT_EQ(die.GetName(), expected[i].name);
        EXPECT_EQ(die.baseProb, expected[i].baseProb);
        EXPECT_EQ(die.modifier, 0);
        EXPECT_FALSE(die.textTable);
        EXPECT_EQ(die.GetBaseRoll(), nullptr);
        ASSERT_EQ(die.slots.size(), expected[i].values.size());
        for (size_t s = 0; s < die.slots.size(); ++s)
        {
            EXPECT_EQ(die.slots[s].chance, 1u);
            EXPECT_EQ(die.slots[s].value, expected[i].values[s]);
            const bool explodes = die.GetLongName() == "Shadowrun" && s == 5;
            EXPECT_EQ(die.slots[s].hasNested, explodes);
            EXPECT_EQ(die.slots[s].nested, explodes ? &die : nullptr);
            // A die holds no count on itself.
            EXPECT_FALSE(die.slots[s].nestedRef);
        }
    }
}
