#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

class ComponentType;

// The scene's created and not yet destroyed components, a dense list for each
// exact class in creation order, and for each type looked up (a class, a base
// class or an interface) which of those lists it covers. A lookup walks what
// it may return and nothing else, with no cast: the class's offset to the
// looked-up type is found once.
class ComponentsByType {
public:
    // A newly created component (its creation order is the highest yet).
    void Add(Component& component);
    // A created component being destroyed: RemoveDying drops it.
    void NoteDying(const Component& component);
    // Drops the destroyed components from the lists that had one.
    void RemoveDying();
    void Clear();

    // Each component of type T on an object active in the hierarchy, in
    // creation order, as T*. Components created during the walk are not
    // visited.
    template <class T, class Call>
    void ForEach(Call&& call) const {
        const std::vector<Match>& matches = MatchesFor(LookupSlot<T>(), &Covers<T>);
        if (matches.size() == 1) {
            const Match& match = matches.front();
            const std::vector<Component*>& items = lists_[match.list].items;
            const size_t count = items.size();
            for (size_t i = 0; i < count; ++i) {
                Component* component = items[i];
                if (Visible(*component)) {
                    call(As<T>(component, match.offset));
                }
            }
            return;
        }
        if (matches.empty()) {
            return;
        }
        // Several classes: merged by creation order.
        thread_local std::vector<Cursor> cursorsStore;
        std::vector<Cursor> cursors;
        cursors.swap(cursorsStore);  // a nested walk gets its own
        cursors.clear();
        for (const Match& match : matches) {
            const std::vector<Component*>& items = lists_[match.list].items;
            if (!items.empty()) {
                cursors.push_back({&items, 0, items.size(), match.offset});
            }
        }
        while (!cursors.empty()) {
            size_t best = 0;
            uint64_t bestOrder = OrderAt(cursors[0]);
            for (size_t c = 1; c < cursors.size(); ++c) {
                const uint64_t order = OrderAt(cursors[c]);
                if (order < bestOrder) {
                    bestOrder = order;
                    best = c;
                }
            }
            Cursor& cursor = cursors[best];
            Component* component = (*cursor.items)[cursor.next];
            const std::ptrdiff_t offset = cursor.offset;
            if (++cursor.next == cursor.end) {
                cursors.erase(cursors.begin() + static_cast<std::ptrdiff_t>(best));
            }
            if (Visible(*component)) {
                call(As<T>(component, offset));
            }
        }
        cursors.swap(cursorsStore);
    }

    // At least as many as ForEach<T> visits (for reserving).
    template <class T>
    size_t Bound() const {
        size_t total = 0;
        for (const Match& match : MatchesFor(LookupSlot<T>(), &Covers<T>)) {
            total += lists_[match.list].items.size();
        }
        return total;
    }

private:
    struct List {
        std::vector<Component*> items;
        bool hasDying = false;
    };
    struct Match {
        size_t list = 0;  // the exact class's slot
        std::ptrdiff_t offset = 0;
    };
    struct Lookup {
        uint64_t version = ~uint64_t{0};
        std::vector<Match> matches;
    };
    struct Cursor {
        const std::vector<Component*>* items;
        size_t next;
        size_t end;
        std::ptrdiff_t offset;
    };
    using CoverTest = bool (*)(Component& sample, std::ptrdiff_t& offset);

    static size_t NextLookupSlot();
    template <class T>
    static size_t LookupSlot() {
        static const size_t slot = NextLookupSlot();
        return slot;
    }
    template <class T>
    static bool Covers(Component& sample, std::ptrdiff_t& offset) {
        T* cast = dynamic_cast<T*>(&sample);
        if (!cast) {
            return false;
        }
        offset = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(&sample);
        return true;
    }
    template <class T>
    static T* As(Component* component, std::ptrdiff_t offset) {
        if constexpr (std::is_base_of_v<Component, T>) {
            (void)offset;
            return static_cast<T*>(component);
        } else {
            return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
        }
    }
    static bool Visible(const Component& component) {
        return !component.dying_ && component.object_->activeInTree();
    }
    static uint64_t OrderAt(const Cursor& cursor) {
        return (*cursor.items)[cursor.next]->creationOrder_;
    }
    const std::vector<Match>& MatchesFor(size_t lookup, CoverTest covers) const;

    std::vector<List> lists_;                  // by exact class slot
    std::vector<const ComponentType*> types_;  // likewise; null: no list yet
    uint64_t typesVersion_ = 0;                // rises with each class's first component
    mutable std::vector<Lookup> lookups_;      // by lookup slot
};

}  // namespace stackyard
