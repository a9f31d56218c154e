#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <vector>
#include <wx/string.h>

class wxServerBase;
class wxSingleInstanceChecker;

// One program per folder: two programs in one folder would each write
// "CustomDice.xml" and "rolls" over the other's. The first program in a
// folder holds a lock and listens on a local socket, both named after the
// folder; a later start in the same folder hands its QuickRoll files to it
// over the socket and ends without reading or writing any file.
//
// The lock and the socket live in $XDG_RUNTIME_DIR (private to the user), or
// else in "/tmp/tessaro-<uid>", made with no access for anyone else and
// refused when someone else owns it or may use it. Where neither can be used
// the program runs without this guard, as it did before it had one. A lock
// left by a program that was killed does not count: the kernel drops the
// lock with its process.
class FolderInstance
{
public:
    // Called in the first program with the absolute paths a later start
    // handed over (possibly none: the user only started it again).
    using OpenFiles = std::function<void(const std::vector<wxString>& paths)>;

    FolderInstance();
    ~FolderInstance();
    FolderInstance(const FolderInstance&) = delete;
    FolderInstance& operator=(const FolderInstance&) = delete;

    // Claims the current working directory. True when this is the folder's
    // only program (or no guard can be set up); from then on `onOpen` is
    // called for every later start. False when another program holds it.
    bool Claim(const OpenFiles& onOpen);

    // In a program whose Claim failed: hands `paths` (made absolute here) to
    // the folder's program. False, with one line on `err`, when it cannot be
    // reached.
    bool HandOff(const std::vector<wxString>& paths, std::ostream& err);

    // Where the lock and the socket of the current folder are kept, or empty
    // when no safe place exists. Exposed for the tests.
    static wxString LockPath();
    static wxString SocketPath();

private:
    std::unique_ptr<wxSingleInstanceChecker> checker;
    std::unique_ptr<wxServerBase> server;
};
