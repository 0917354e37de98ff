#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A subscription ends when its handle is destroyed, so a handler never outlives the object that holds it.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    Subscription(Subscription&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(Subscription const&) = delete;
    Subscription& operator=(Subscription const&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }
    bool active() const { return m_cancel != nullptr; }

private:
    std::function<void()> m_cancel;
};

// Dispatch walks a snapshot of the subscribers: a handler may unsubscribe itself or others, and
// subscribers added during a dispatch hear the next one.
template<typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(Signal const&) = delete;
    Signal& operator=(Signal const&) = delete;
    ~Signal()
    {
        for (auto& slot : m_slots)
            slot->alive = false;
    }

    [[nodiscard]] Subscription subscribe(Handler handler)
    {
        auto slot = std::make_shared<Slot>(Slot { std::move(handler), true });
        m_slots.push_back(slot);
        std::weak_ptr<Slot> weak = slot;
        std::weak_ptr<Registry> registry = m_registry;
        return Subscription([this, weak, registry] {
            auto s = weak.lock();
            if (!s)
                return;
            s->alive = false;
            if (registry.expired())
                return;
            std::erase(m_slots, s);
        });
    }

    void emit(Args... args)
    {
        auto snapshot = m_slots;
        for (auto& slot : snapshot) {
            if (slot->alive)
                slot->handler(args...);
        }
    }

    bool empty() const { return m_slots.empty(); }
    size_t size() const { return m_slots.size(); }

private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    struct Registry { };
    std::vector<std::shared_ptr<Slot>> m_slots;
    // Lets a subscription outliving the signal know not to touch it.
    std::shared_ptr<Registry> m_registry = std::make_shared<Registry>();
};

}
