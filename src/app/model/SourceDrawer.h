#pragma once
// Extracted icons drawn again at any number of pixels, by the engine, from
// the image of the icon's file nearest that size: what a screen with two
// device pixels to a point needs to show them sharp. The drawing happens on
// a thread of its own, so the window never reads a file while it paints.
//
//   SourceDrawer drawer([&] { post a call of take() to the window's thread });
//   drawer.Ask(id, store.SourceOf(id), 64);
//   ...
//   for (SourceDrawer::Drawn &drawn : drawer.Take()) keep(drawn);  // on the window's thread
//
// Asks wait newest first, and only the newest few: icons scrolled past long
// ago are not drawn before the ones in view. An icon whose file changed
// since it was read, or that no longer draws, comes back with a null image.

#include "app/model/IconStore.h"
#include "icons/IconImage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class SourceDrawer {
public:
    // `wake` is called from the drawing thread when drawings wait to be
    // taken and no earlier call is still unanswered by a Take; it must only
    // post work to the owner's thread.
    explicit SourceDrawer(std::function<void()> wake);
    ~SourceDrawer();
    SourceDrawer(const SourceDrawer &) = delete;
    SourceDrawer &operator=(const SourceDrawer &) = delete;

    // Asks for icon `id`, read from `source`, at `pixels` x `pixels`. An ask
    // already waiting or drawn but not yet taken is not asked again.
    void Ask(IconId id, const IconSource &source, int pixels);

    struct Drawn {
        IconId id = NoIcon;
        int pixels = 0;
        IconImage image; // null: the icon cannot be drawn from its file now
    };
    std::vector<Drawn> Take();

    // Asks kept waiting at most; older ones are dropped.
    static constexpr std::size_t kMostWaiting = 512;

private:
    struct Ask_ {
        IconId id;
        IconSource source;
        int pixels;
    };
    void work();

    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::deque<Ask_> m_waiting;                // newest at the front
    std::set<std::pair<IconId, int>> m_known;  // waiting, drawing or drawn, not yet taken
    std::vector<Drawn> m_drawn;
    bool m_wakeSent = false;
    bool m_stop = false;
    std::thread m_thread; // started by the first ask
};
