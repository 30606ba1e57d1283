// A screen's table of delayed member calls, run at the end of the frame they come due.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/sources.h"
#include "view/scene_tables.h"

namespace view {

namespace detail {
template <std::size_t>
using ExtraArgument = std::int32_t;

template <typename Target, typename Result, typename Indices>
struct DelayedMethod;

template <typename Target, typename Result, std::size_t... I>
struct DelayedMethod<Target, Result, std::index_sequence<I...>> {
    // Called with the entry's key followed by its extras.
    using type = Result (Target::*)(std::int32_t, ExtraArgument<I>...);
};
}  // namespace detail

// Variants in use: 1 extra (character-select controller, match controller), 3 (battle view),
// 5 (character-select view). Target is the class whose member the entries call; Result is
// that member's return type, which the table ignores.
template <typename Target, std::size_t ExtraCount, typename Result = bool>
class DelayedActionTable : public PolledTable {
public:
    static constexpr int kCapacity = 32;
    using Extras = std::array<std::int32_t, ExtraCount>;
    using Method =
        typename detail::DelayedMethod<Target, Result, std::make_index_sequence<ExtraCount>>::type;

    struct Entry {
        std::int32_t delay = 0;   // ms it was added with
        std::int32_t due = 0;     // ms on the table's clock; 0 marks an empty entry
        std::int32_t key = 0;     // 0 marks an empty entry
        Target* object = nullptr;
        Method method = nullptr;
        Extras extras{};
    };

    // A table outside the frame-end poll (tests, or one polled by its owner), on the program's
    // clock or on `clock`, which outlives the table.
    DelayedActionTable() = default;
    explicit DelayedActionTable(const platform::Clock& clock) : clock_(&clock) {}
    // Attached to the frame-end poll for as long as it lives.
    explicit DelayedActionTable(SceneTableSlot slot) : slot_(slot) { attach_scene_table(slot, this); }
    // Pending entries are dropped without being called.
    ~DelayedActionTable() override {
        *alive_ = false;
        if (slot_) detach_scene_table(*slot_, this);
    }
    DelayedActionTable(const DelayedActionTable&) = delete;
    DelayedActionTable& operator=(const DelayedActionTable&) = delete;

    virtual bool add_guarded(int delay, int key, Target* object, Method method, const Extras& extras) {
        if (object == nullptr) return false;
        return add(delay, key, object, method, extras);
    }

    // Runs every entry due at the clock read on entry; an entry moved into a freed position
    // waits for the next run. Actions may add entries, or even destroy this table.
    bool run_due() override {
        const int now = clock_->now_ms();
        const std::shared_ptr<bool> alive = alive_;
        for (int i = 0; i < count_; ++i) {
            const Entry& e = entries_[static_cast<std::size_t>(i)];
            if (e.due == 0 || e.due > now) continue;
            const Entry due_entry = e;
            clear_entry(i);
            --count_;
            compact();
            std::apply(
                [&](auto... extra) { (due_entry.object->*due_entry.method)(due_entry.key, extra...); },
                due_entry.extras);
            if (!*alive) return true;
        }
        compact();
        return true;
    }

    bool has_key(int key) const override { return key > 0 && find(key).has_value(); }

    virtual bool cancel(int key) {
        if (key <= 0) return false;
        const auto i = find(key);
        if (!i) return false;
        clear_entry(*i);
        --count_;
        compact();
        return true;
    }

    // Makes the entry due at once, so it runs at the next run_due.
    virtual bool expire_now(int key) {
        if (key <= 0) return false;
        const auto i = find(key);
        if (!i) return false;
        entries_[static_cast<std::size_t>(*i)].due = 1;
        return true;
    }

    // Refused for delay < 1, key 0, a missing object or method, a key already pending, or a
    // full table.
    virtual bool add(int delay, int key, Target* object, Method method, const Extras& extras) {
        if (delay < 1 || key == 0 || object == nullptr || method == nullptr) return false;
        if (find(key)) return false;
        if (count_ >= kCapacity) return false;
        Entry& e = entries_[static_cast<std::size_t>(count_)];
        e.delay = delay;
        e.due = clock_->now_ms() + delay;
        e.key = key;
        e.object = object;
        e.method = method;
        e.extras = extras;
        ++count_;
        return true;
    }

    // Closes the single gap a removal leaves, keeping the order. Entries never sit beyond
    // count_ (the one a removal just uncounted at most), so the scan stops there.
    virtual void compact() {
        const auto used = static_cast<std::size_t>(count_);
        for (std::size_t p = 0; p < used && p + 1 < entries_.size(); ++p) {
            if (entries_[p].key != 0) continue;
            entries_[p] = entries_[p + 1];
            entries_[p + 1] = Entry{};
        }
    }

    virtual void clear_entry(int i) {
        if (i < 0 || i >= kCapacity) return;
        entries_[static_cast<std::size_t>(i)] = Entry{};
    }

    int count() const { return count_; }
    // A position outside the table reads as an empty entry (key 0).
    const Entry& entry(int i) const {
        static const Entry kEmpty{};
        if (i < 0 || i >= kCapacity) return kEmpty;
        return entries_[static_cast<std::size_t>(i)];
    }

private:
    // Every entry sits below count_: add appends there and removals compact.
    std::optional<int> find(int key) const {
        for (int i = 0; i < count_; ++i) {
            if (entries_[static_cast<std::size_t>(i)].key == key) return i;
        }
        return std::nullopt;
    }

    std::array<Entry, kCapacity> entries_{};
    int count_ = 0;
    std::optional<SceneTableSlot> slot_;
    const platform::Clock* clock_ = &platform::shared_clock();
    // Lets run_due notice that an action destroyed the table under it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace view
