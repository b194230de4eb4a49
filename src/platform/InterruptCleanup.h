#pragma once
// Named temporary files that an interruption must not leave behind. Most new
// files are written without a name until they are complete (see
// AtomicFile.h), but some need one for a while: a file system without
// unnamed files, or the moment between naming a finished file and renaming
// it over the one it replaces. While such a name is registered here, SIGINT,
// SIGTERM and SIGHUP remove it and end the process with 128 + the signal
// number, as a shell reports a program that such a signal ended.
//
// SIGKILL and a power cut cannot be caught: only unnamed files help there.

#include <QByteArray>

// Installs the handlers for the three signals, for each whose disposition is
// still the default (an ignored SIGHUP under nohup stays ignored). Done by
// the first registration too; a program may call it at its start, so that
// it ends alike whether or not a name was ever registered.
void InstallInterruptCleanup();

// Ends the process at once with `status`, removing the registered names as
// the signals do: for a run that cannot go on (its output cannot be written)
// while other threads may be saving.
[[noreturn]] void ExitRemovingTemporaries(int status);

// Registers `path` (an absolute or relative file name) for removal on those
// signals while the object lives. Removing the file stays the owner's job:
// the object only says when it no longer needs to be removed. When no slot
// is free, or the path is too long to keep, nothing is registered.
// Marks, while it lives, a call that makes a registered name exist or moves
// it away (the open that creates the file, the link that names it, the
// rename that puts it in place). A signal on another thread waits for the
// call to end before it removes the names, so that a name just made goes
// too and a rename finds its name still there; once a signal has come, the
// constructor does not return (the process is ending) and the call is never
// made.
class RegisteredNameCall {
public:
    RegisteredNameCall();
    ~RegisteredNameCall();
    RegisteredNameCall(const RegisteredNameCall &) = delete;
    RegisteredNameCall &operator=(const RegisteredNameCall &) = delete;
};

class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const QByteArray &path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt &) = delete;
    RemovedOnInterrupt &operator=(const RemovedOnInterrupt &) = delete;

    bool registered() const { return m_slot >= 0; }

private:
    int m_slot = -1;
};
