#include "core/text/SafeFile.h"

#include <wx/filename.h>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Beyond this many links in a row the path is taken to be a loop.
constexpr int kMaxLinks = 40;

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links until a path that is no link (or does not exist).
bool FinalTarget(std::string path, std::string& target)
{
    for (int links = 0; links <= kMaxLinks; ++links)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
        {
            if (errno != ENOENT)
                return false;
            target = path; // a new file, or the missing target of a dangling link
            return true;
        }
        if (!S_ISLNK(info.st_mode))
        {
            target = path;
            return true;
        }
        std::string linked(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), &linked[0], linked.size());
        if (length <= 0 || static_cast<size_t>(length) >= linked.size())
            return false;
        linked.resize(static_cast<size_t>(length));
        path = linked[0] == '/' ? linked : DirectoryOf(path) + "/" + linked;
    }
    return false;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Creates a new, uniquely named hidden file beside `target`. A replacement
// starts private and gets the old file's mode once created; a new file is
// created with 0666, so that the kernel applies the umask (and any default
// ACL of the directory) just as for a file opened the ordinary way.
int CreateTemporary(const std::string& target, bool replacing, std::string& temporary)
{
    const size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "." + target
                                                          : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    std::random_device entropy;
    std::mt19937_64 random((static_cast<uint64_t>(entropy()) << 32) ^ entropy() ^ static_cast<uint64_t>(getpid()));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = prefix + ".tmp-";
        for (int i = 0; i < 8; ++i)
            temporary += letters[random() % (sizeof letters - 1)];
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Flushes the directory entry of a rename; a failure here cannot undo it.
void SyncDirectory(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
} // namespace

bool WriteFileSafely(const wxString& path, const std::string& bytes, const WrittenFileCheck& check)
{
    const wxCharBuffer encoded = path.fn_str();
    if (!encoded.data() || !*encoded.data())
        return false;
    std::string target;
    if (!FinalTarget(encoded.data(), target))
        return false;

    struct stat old;
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing)
    {
        if (!S_ISREG(old.st_mode))
            return false;
        // Root may write anything, so a file nobody may write counts as made
        // read-only by the user, for root too.
        if ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
            return false;
    }
    else if (errno != ENOENT)
    {
        return false;
    }

    std::string temporary;
    const int fd = CreateTemporary(target, replacing, temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    if (replacing)
    {
        // Keep the owner and group where we may (root rewriting a user's
        // file); a failure only means the new file is ours, as usual.
        if (fchown(fd, old.st_uid, old.st_gid) != 0)
            errno = 0;
        ok = fchmod(fd, old.st_mode & 0777) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && (!check || check(wxString(temporary.c_str(), *wxConvFileName)));
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(target));
    return true;
}

wxString UnreadableFileName(const wxString& path)
{
    return AsideName(path, ".unreadable");
}

wxString AsideName(const wxString& path, const wxString& suffix)
{
    wxString candidate = path + suffix;
    for (int n = 2; wxFileName::Exists(candidate); ++n)
        candidate = wxString::Format("%s%s-%d", path, suffix, n);
    return candidate;
}
