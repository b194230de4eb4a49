#include "app/model/SourceDrawer.h"

#include "icons/IconExtractor.h"

SourceDrawer::SourceDrawer(std::function<void()> wake) : m_wake(std::move(wake)) {}

SourceDrawer::~SourceDrawer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_asked.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SourceDrawer::Ask(IconId id, const IconSource &source, int pixels)
{
    if (!source.known() || pixels <= 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_known.insert({id, pixels}).second)
            return;
        m_waiting.push_front({id, source, pixels});
        if (m_waiting.size() > kMostWaiting) {
            const Ask_ &oldest = m_waiting.back();
            m_known.erase({oldest.id, oldest.pixels});
            m_waiting.pop_back();
        }
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
    }
    m_asked.notify_one();
}

std::vector<SourceDrawer::Drawn> SourceDrawer::Take()
{
    std::lock_guard lock(m_mutex);
    std::vector<Drawn> drawn = std::exchange(m_drawn, {});
    for (const Drawn &one : drawn)
        m_known.erase({one.id, one.pixels});
    m_wakeSent = false;
    return drawn;
}

void SourceDrawer::work()
{
    // One engine for every drawing: a file is parsed once for all its icons.
    IconExtractor extractor;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_stop)
            return;
        const Ask_ ask = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        Drawn drawn{ask.id, ask.pixels, {}};
        if (ask.source.unchanged()) {
            const ExtractResult result = extractor.Draw(ask.source.path, ask.source.index, ask.pixels);
            if (result.hasIcon())
                drawn.image = result.icon;
        }
        lock.lock();
        m_drawn.push_back(std::move(drawn));
        if (!m_wakeSent && !m_stop) {
            m_wakeSent = true;
            m_wake();
        }
    }
}
