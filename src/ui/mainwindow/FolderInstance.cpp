#include "ui/mainwindow/FolderInstance.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/log.h>
#include <wx/snglinst.h>

namespace
{
// The topic both sides name; a connection asking for another is refused.
const char kTopic[] = "tessaro-open-files";

// A directory only this user may enter, or false.
bool IsPrivateDirectory(const wxString& path)
{
    struct stat info;
    if (::lstat(path.fn_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

wxString RuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateDirectory(wxString::FromUTF8(runtime)))
        return wxString::FromUTF8(runtime);
    const wxString fallback = wxString::Format("/tmp/tessaro-%lu", static_cast<unsigned long>(::getuid()));
    if (::mkdir(fallback.fn_str(), 0700) != 0 && errno != EEXIST)
        return wxString();
    return IsPrivateDirectory(fallback) ? fallback : wxString();
}

// The folder's name in the lock and socket names: a hash of its real path,
// so that every way of spelling the folder (a link, "..") gives one name,
// and a name short enough for a socket address whatever the path's length.
wxString FolderKey()
{
    std::string folder;
    if (char* real = ::realpath(".", nullptr))
    {
        folder = real;
        std::free(real);
    }
    else
    {
        folder = wxGetCwd().utf8_string();
    }
    uint64_t hash = 1469598103934665603ull; // 64-bit FNV-1a
    for (unsigned char c : folder)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return wxString::Format("tessaro-%016llx", static_cast<unsigned long long>(hash));
}

class OpenConnection : public wxConnection
{
public:
    explicit OpenConnection(const FolderInstance::OpenFiles& onOpen) : onOpen(onOpen) {}

    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat) override
    {
        if (topic != kTopic)
            return false;
        // The paths as UTF-8, each ended by a NUL: no character a path may
        // hold ends one early.
        // The first is the word "open", so that a start without files sends
        // something too.
        std::vector<wxString> paths;
        const char* bytes = static_cast<const char*>(data);
        size_t start = 0;
        for (size_t i = 0; i < size; ++i)
        {
            if (bytes[i] != '\0')
                continue;
            if (start > 0 && i > start)
                paths.push_back(wxString::FromUTF8(bytes + start, i - start));
            start = i + 1;
        }
        onOpen(paths);
        return true;
    }

private:
    FolderInstance::OpenFiles onOpen;
};

class OpenServer : public wxServer
{
public:
    explicit OpenServer(const FolderInstance::OpenFiles& onOpen) : onOpen(onOpen) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kTopic ? new OpenConnection(onOpen) : nullptr;
    }

private:
    FolderInstance::OpenFiles onOpen;
};
} // namespace

FolderInstance::FolderInstance() = default;
FolderInstance::~FolderInstance() = default;

wxString FolderInstance::LockPath()
{
    const wxString directory = RuntimeDirectory();
    return directory.empty() ? wxString() : directory + "/" + FolderKey() + ".lock";
}

wxString FolderInstance::SocketPath()
{
    const wxString directory = RuntimeDirectory();
    return directory.empty() ? wxString() : directory + "/" + FolderKey() + ".socket";
}

bool FolderInstance::Claim(const OpenFiles& onOpen)
{
    wxLogNull quiet; // a guard that cannot be set up is no news to the user
    const wxString directory = RuntimeDirectory();
    if (directory.empty())
        return true;
    checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(FolderKey() + ".lock", directory))
    {
        checker.reset();
        return true;
    }
    if (checker->IsAnotherRunning())
    {
        checker.reset();
        return false;
    }
    // Holding the lock, the socket is ours: Create removes one a killed
    // program left behind.
    auto listening = std::make_unique<OpenServer>(onOpen);
    if (listening->Create(SocketPath()))
        server = std::move(listening);
    return true;
}

bool FolderInstance::HandOff(const std::vector<wxString>& paths, std::ostream& err)
{
    std::string message("open");
    message += '\0';
    for (const wxString& path : paths)
    {
        wxFileName name(path);
        name.MakeAbsolute();
        message += name.GetFullPath().utf8_string();
        message += '\0';
    }
    wxLogNull quiet;
    wxClient client;
    // The program may be starting this very moment: it holds the lock a
    // little before it listens.
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", SocketPath(), kTopic));
        if (connection)
        {
            const bool sent = connection->Execute(message.data(), message.size(), wxIPC_PRIVATE);
            connection->Disconnect();
            if (sent)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    err << "tessaro: another Tessaro runs in this folder and could not be reached; nothing was opened.\n";
    return false;
}
