#include "CoreTestSupport.h"

#include "core/text/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

std::set<std::string> EntriesOf(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string LinkOf(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// Runs `write` as a user without special rights and returns its result. Root
// may create files in a directory without write permission and write files
// without it, so when the tests run as root the write is made from a child
// process that has become "nobody".
bool AsOrdinaryUser(const std::function<bool()>& write)
{
    if (geteuid() != 0)
        return write();
    const pid_t child = fork();
    if (child == 0)
    {
        const bool changed = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(changed ? (write() ? 0 : 1) : 2);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
    {
        ADD_FAILURE() << "could not write as an ordinary user";
        return true;
    }
    return WEXITSTATUS(status) == 0;
}

class SafeFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.IsOk()); }

    // Whatever a case does, the temporary file must be gone afterwards.
    void ExpectEntries(const std::set<std::string>& names) { EXPECT_EQ(dir.Entries(), names); }

    ScopedTempDir dir;
};
} // namespace

TEST_F(SafeFileTest, WritesNewFilesAndReplacesOldOnes)
{
    StderrCapture stderrText;
    const mode_t mask = umask(027);
    EXPECT_TRUE(WriteFileSafely("new", "first\n"));
    umask(mask);
    EXPECT_EQ(ReadFile("new"), "first\n");
    EXPECT_EQ(ModeOf("new") & 0777, 0640u); // 0666 less the umask

    ASSERT_EQ(chmod("new", 0604), 0);
    EXPECT_TRUE(WriteFileSafely("new", std::string("second\0line", 11)));
    EXPECT_EQ(ReadFile("new"), std::string("second\0line", 11));
    EXPECT_EQ(ModeOf("new") & 0777, 0604u);

    // The check sees the complete new contents under another name.
    std::string seen;
    EXPECT_TRUE(WriteFileSafely("new", "third", [&](const wxString& written) {
        seen = ReadFile(std::string(written.fn_str()));
        return written != "new";
    }));
    EXPECT_EQ(seen, "third");
    EXPECT_TRUE(WriteFileSafely("empty", ""));
    EXPECT_EQ(ReadFile("empty"), "");
    ExpectEntries({"new", "empty"});
    EXPECT_EQ(stderrText.Text(), "");
}

TEST_F(SafeFileTest, ReplacesTheTargetOfASymbolicLink)
{
    ASSERT_EQ(mkdir("real", 0700), 0);
    WriteFile("real/rolls", "old\n");
    ASSERT_EQ(chmod("real/rolls", 0640), 0);
    // A chain of two links, the first relative to its own folder.
    ASSERT_EQ(symlink("real/rolls", "middle"), 0);
    ASSERT_EQ(symlink("middle", "rolls"), 0);
    ASSERT_EQ(symlink("real/missing", "dangling"), 0);
    ASSERT_EQ(symlink("loop", "loop"), 0);

    StderrCapture stderrText;
    EXPECT_TRUE(WriteFileSafely("rolls", "new\n"));
    EXPECT_TRUE(S_ISLNK(ModeOf("rolls")));
    EXPECT_EQ(LinkOf("rolls"), "middle");
    EXPECT_EQ(ReadFile("real/rolls"), "new\n");
    EXPECT_EQ(ModeOf("real/rolls") & 0777, 0640u);

    EXPECT_TRUE(WriteFileSafely("dangling", "made\n"));
    EXPECT_TRUE(S_ISLNK(ModeOf("dangling")));
    EXPECT_EQ(ReadFile("real/missing"), "made\n");

    EXPECT_FALSE(WriteFileSafely("loop", "x"));
    EXPECT_EQ(stderrText.Text(), "");
    ExpectEntries({"real", "middle", "rolls", "dangling", "loop"});
    EXPECT_EQ(EntriesOf("real"), (std::set<std::string>{"rolls", "missing"}));
}

// Every way a write can fail leaves the old file as it was, says nothing, and
// leaves no temporary file behind.
TEST_F(SafeFileTest, FailuresLeaveTheOldFileAlone)
{
    WriteFile("readonly", "mine\n");
    ASSERT_EQ(chmod("readonly", 0444), 0); // made read-only: stays so, even for root
    ASSERT_EQ(mkdir("folder", 0700), 0);
    WriteFile("checked", "old\n");
    ASSERT_EQ(symlink("readonly", "link-to-readonly"), 0);

    StderrCapture stderrText;
    EXPECT_FALSE(WriteFileSafely("readonly", "overwritten\n"));
    EXPECT_FALSE(WriteFileSafely("link-to-readonly", "overwritten\n"));
    EXPECT_FALSE(WriteFileSafely("folder", "a folder is no file\n"));
    EXPECT_FALSE(WriteFileSafely("missing-folder/rolls", "x"));
    EXPECT_FALSE(WriteFileSafely("", "x"));
    EXPECT_FALSE(WriteFileSafely("checked", "new\n", [](const wxString&) { return false; }));
    EXPECT_EQ(stderrText.Text(), "");

    EXPECT_EQ(ReadFile("readonly"), "mine\n");
    EXPECT_EQ(ModeOf("readonly") & 0777, 0444u);
    EXPECT_EQ(ReadFile("checked"), "old\n");
    EXPECT_TRUE(S_ISDIR(ModeOf("folder")));
    ExpectEntries({"readonly", "link-to-readonly", "folder", "checked"});
}

// Permissions that forbid the write to this user: a folder that takes no new
// files, and a file with write bits that are not this user's.
TEST_F(SafeFileTest, WhatTheUserMayNotWriteIsLeftAlone)
{
    ASSERT_EQ(mkdir("closed", 0700), 0);
    WriteFile("closed/rolls", "in a closed folder\n");
    ASSERT_EQ(chmod("closed/rolls", 0666), 0);
    ASSERT_EQ(chmod("closed", 0555), 0);
    WriteFile("theirs", "not mine to write\n");
    // Owned by us (or by root, when the write is made as "nobody"), writable
    // by its group alone.
    ASSERT_EQ(chmod("theirs", geteuid() == 0 ? 0664 : 0464), 0);
    // "nobody" may add files here, so only the file's own mode stops the write.
    ASSERT_EQ(chmod(".", 0777), 0);

    StderrCapture stderrText;
    EXPECT_FALSE(AsOrdinaryUser([] { return WriteFileSafely("closed/rolls", "new\n"); }));
    EXPECT_FALSE(AsOrdinaryUser([] { return WriteFileSafely("theirs", "new\n"); }));
    EXPECT_EQ(stderrText.Text(), "");

    ASSERT_EQ(chmod("closed", 0700), 0);
    EXPECT_EQ(ReadFile("closed/rolls"), "in a closed folder\n");
    EXPECT_EQ(ReadFile("theirs"), "not mine to write\n");
    EXPECT_EQ(EntriesOf("closed"), std::set<std::string>{"rolls"});
    ExpectEntries({"closed", "theirs"});
}
