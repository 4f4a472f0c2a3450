#pragma once
// The children of an element: a vector of owning pointers that holds its
// first child in place. Most elements have one child or none (a label its
// text, a cell its label), and every style, layout and paint walk reads
// every child list: a lone child is then found in its parent's own cache
// line instead of in a block of its own elsewhere on the heap. Two or more
// children move to the heap, as in a vector; iterators are invalidated as
// a vector's are.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace Rml {

class Element;
using ElementPtr = std::unique_ptr<Element>;

class ChildList {
public:
    using value_type = ElementPtr;
    using iterator = ElementPtr*;
    using const_iterator = const ElementPtr*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();  // where elements are whole (Element.cpp)

    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ElementPtr& operator[](size_t i) { return data()[i]; }
    const ElementPtr& operator[](size_t i) const { return data()[i]; }
    ElementPtr& front() { return data()[0]; }
    const ElementPtr& front() const { return data()[0]; }
    ElementPtr& back() { return data()[size_ - 1]; }
    const ElementPtr& back() const { return data()[size_ - 1]; }
    ElementPtr* data() { return heap_ ? heap_ : &one_; }
    const ElementPtr* data() const { return heap_ ? heap_ : &one_; }

    // As std::vector's: the new child's place / the place after the erased one.
    iterator insert(const_iterator at, ElementPtr&& child);
    iterator erase(const_iterator at);
    void push_back(ElementPtr&& child) { insert(end(), std::move(child)); }
    void clear();

private:
    void grow();

    ElementPtr* heap_ = nullptr;  // null while the one place in here suffices
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
    ElementPtr one_;
};

} // namespace Rml
