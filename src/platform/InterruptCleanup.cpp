#include "platform/InterruptCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unistd.h>

// The handler runs in the middle of anything, on any thread, so it only
// touches slots through lock-free state changes and calls unlink and _exit.
// A slot's path is written only while the slot is Claimed, and read by the
// handler only after it moved the slot from Ready to Removing; the owner
// releases a slot only by moving it from Ready to Free. So the handler never
// reads a path that is being written, and the owner never reuses one that is
// being removed.
//
// Other threads go on while the handler runs. One of them may be making a
// registered name exist (creating or linking the file) as the handler looks
// at the slots, and would leave the file behind; another may be renaming its
// name into place as the handler removes it, and fail over a name that is
// gone. So a thread marks the calls that make or move a name
// (RegisteredNameCall), and the handler first says the process is ending and
// then waits for the marked calls to end: one that starts after it sees the
// ending and is never made. The store of
// the one and the load of the other are sequentially consistent, so at
// least one side sees the other.

namespace {

enum SlotState : int { Free, Claimed, Ready, Removing };

// Named temporaries alive at once: one per file being saved, and the tool
// saves one file at a time.
constexpr int kSlots = 16;

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot registry[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> ending{false};
// Calls that make or move a registered name, on every thread.
std::atomic<int> callsGoingOn{0};
static_assert(std::atomic<bool>::is_always_lock_free);
// Whether this thread is inside such a call, counted in callsGoingOn: the
// handler may have interrupted it there and must not wait for itself.
thread_local volatile sig_atomic_t inCallHere = 0;

// How long the handler waits for other threads' calls. A call that takes
// longer (a hung network file system) is given up on, as it must be for the
// process to end.
constexpr long kWaitMilliseconds = 2000;

void WaitForCallsGoingOn()
{
    const int own = inCallHere ? 1 : 0;
    for (long waited = 0; callsGoingOn.load() > own && waited < kWaitMilliseconds; ++waited) {
        const timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    }
}

void RemoveTemporaries()
{
    ending.store(true);
    WaitForCallsGoingOn();
    for (Slot &slot : registry) {
        int ready = Ready;
        if (slot.state.compare_exchange_strong(ready, Removing))
            ::unlink(slot.path);
    }
}

extern "C" void RemoveTemporariesAndExit(int signal)
{
    RemoveTemporaries();
    ::_exit(128 + signal);
}

} // namespace

void ExitRemovingTemporaries(int status)
{
    RemoveTemporaries();
    ::_exit(status);
}

void InstallInterruptCleanup()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndExit;
        sigemptyset(&action.sa_mask);
        for (const int signal : kSignals)
            sigaddset(&action.sa_mask, signal);
        for (const int signal : kSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL
                && !(current.sa_flags & SA_SIGINFO))
                ::sigaction(signal, &action, nullptr);
        }
    });
}

RegisteredNameCall::RegisteredNameCall()
{
    callsGoingOn.fetch_add(1);
    inCallHere = 1;
    if (ending.load()) {
        // The process is ending and the handler may have looked already:
        // the call must not be made. Wait for the end.
        inCallHere = 0;
        callsGoingOn.fetch_sub(1);
        for (;;)
            ::pause();
    }
}

RegisteredNameCall::~RegisteredNameCall()
{
    inCallHere = 0;
    callsGoingOn.fetch_sub(1);
}

RemovedOnInterrupt::RemovedOnInterrupt(const QByteArray &path)
{
    if (path.isEmpty() || path.size() >= PATH_MAX || path.contains('\0'))
        return;
    InstallInterruptCleanup();
    for (int i = 0; i < kSlots; ++i) {
        int free = Free;
        if (!registry[i].state.compare_exchange_strong(free, Claimed))
            continue;
        std::memcpy(registry[i].path, path.constData(), std::size_t(path.size()));
        registry[i].path[path.size()] = '\0';
        registry[i].state.store(Ready);
        m_slot = i;
        return;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    if (m_slot < 0)
        return;
    int ready = Ready;
    if (registry[m_slot].state.compare_exchange_strong(ready, Free))
        return;
    // The handler is removing the file and ends the process: this thread
    // must not go on as if the file were still there.
    for (;;)
        ::pause();
}
