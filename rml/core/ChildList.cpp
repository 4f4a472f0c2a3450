/*
 * Keeps one child in the inline slot and moves to a heap array when a second arrives. Children
 * shift by moving their owning pointers, so the elements themselves stay at their addresses. The
 * heap array is kept until the list ends, even when erasing leaves one child.
 */
#include "rml/core/ChildList.h"

#include <utility>

#include "rml/core/Element.h"

namespace Rml {

ChildList::~ChildList() {
    clear();
    delete[] heap_;
}

void ChildList::grow() {
    // Capacity runs 1, 4, 8, 16.
    const std::uint32_t capacity = capacity_ < 4 ? 4 : capacity_ * 2;
    ElementPtr* next = new ElementPtr[capacity];
    ElementPtr* from = data();
    for (std::uint32_t i = 0; i < size_; ++i) next[i] = std::move(from[i]);
    delete[] heap_;
    heap_ = next;
    capacity_ = capacity;
}

ChildList::iterator ChildList::insert(const_iterator at, ElementPtr&& child) {
    // Taken before grow, which invalidates the iterator.
    const auto index = static_cast<std::uint32_t>(at - begin());
    if (size_ == capacity_) grow();
    ElementPtr* d = data();
    for (std::uint32_t i = size_; i > index; --i) d[i] = std::move(d[i - 1]);
    d[index] = std::move(child);
    ++size_;
    return d + index;
}

ChildList::iterator ChildList::erase(const_iterator at) {
    const auto index = static_cast<std::uint32_t>(at - begin());
    ElementPtr* d = data();
    for (std::uint32_t i = index; i + 1 < size_; ++i) d[i] = std::move(d[i + 1]);
    d[size_ - 1].reset();
    --size_;
    return d + index;
}

void ChildList::clear() {
    // First to last, as a vector's elements end; the count drops after.
    ElementPtr* d = data();
    for (std::uint32_t i = 0; i < size_; ++i) d[i].reset();
    size_ = 0;
}

} // namespace Rml
