#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace stackyard {

namespace detail {

// What one kind of lookup (one target type) has learnt: for each exact class
// seen, whether its components are of the target type and, when they are,
// how far the target part of such a component lies from its Component part
// (fixed for a class: a cast to an interface the class also derives from
// moves the address). A small open-addressed table keyed by the class's type
// id; nothing is ever removed.
class CastAnswers {
public:
    enum class Answer : uint8_t { Unknown, No, Yes };

    Answer Find(const std::type_info* exact, std::ptrdiff_t& offset) const {
        if (!slots_) {
            return Answer::Unknown;
        }
        for (size_t i = SlotOf(exact);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.exact == exact) {
                offset = slot.offset;
                return slot.isTarget ? Answer::Yes : Answer::No;
            }
            if (!slot.exact) {
                return Answer::Unknown;
            }
        }
    }
    void Remember(const std::type_info* exact, bool isTarget, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* exact = nullptr;
        std::ptrdiff_t offset = 0;
        bool isTarget = false;
    };
    size_t SlotOf(const std::type_info* exact) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(exact));
        return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 40) & mask_;
    }
    void Grow();

    std::unique_ptr<Slot[]> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

}  // namespace detail

// The component as a T, or nullptr. A component of exactly class T is
// recognised by comparing type ids; any other answer (T a base class of the
// component's, or no relation) is found once for each exact class with a
// dynamic_cast and then remembered, so lookups neither walk the class
// hierarchy nor compare type names again. The memory is per thread.
template <class T>
T* CastComponent(Component* component) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        const std::type_info& exact = typeid(*component);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            if (&exact == &typeid(T)) {
                return static_cast<T*>(component);
            }
        }
        thread_local detail::CastAnswers answers;
        std::ptrdiff_t offset = 0;
        switch (answers.Find(&exact, offset)) {
            case detail::CastAnswers::Answer::No:
                return nullptr;
            case detail::CastAnswers::Answer::Yes:
                if constexpr (std::is_base_of_v<Component, T>) {
                    return static_cast<T*>(component);
                } else {
                    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
                }
            case detail::CastAnswers::Answer::Unknown:
                break;
        }
        T* cast = dynamic_cast<T*>(component);
        const std::ptrdiff_t found =
            cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component)
                 : 0;
        answers.Remember(&exact, cast != nullptr, found);
        return cast;
    }
}

}  // namespace stackyard
