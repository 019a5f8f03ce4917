// Small containers of the SDK dialect: FbxString, FbxArray and the raw allocation calls
// (FbxMalloc, FbxFree) whose storage callers may release themselves.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

// Wraps the C allocator and puts a byte string and an array of plain values beside it. FbxArray
// gets its storage from FbxRealloc through Reserve and gives it back in Clear, and its insertions
// all pass through InsertAt. Both allocation calls raise a size of 0 to 1, so a null result means
// failure and nothing else.
inline void* FbxMalloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}
// A null ptr makes this a plain allocation, which is how an empty FbxArray gets its first block.
// On failure the old block stays valid and still belongs to the caller.
inline void* FbxRealloc(void* ptr, size_t size) {
    return std::realloc(ptr, size == 0 ? 1 : size);
}
inline void FbxFree(void* ptr) {
    std::free(ptr);
}

// A byte string. Find gives the position of a substring, or -1 when it is absent.
class FbxString {
  public:
    FbxString() = default;
    // Null becomes an empty string, since std::string must not be built from a null pointer.
    FbxString(const char* text) : text_(text ? text : "") {}
    FbxString(const std::string& text) : text_(text) {}

    const char* Buffer() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
    size_t Size() const { return text_.size(); }
    size_t GetLen() const { return text_.size(); }
    bool IsEmpty() const { return text_.empty(); }
    int Find(const char* needle, size_t start = 0) const {
        // A null needle counts as empty and is found at start itself, as long as start is not past
        // the end.
        size_t at = text_.find(needle ? needle : "", start);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    FbxString& operator+=(const FbxString& other) {
        text_ += other.text_;
        return *this;
    }
    bool operator==(const FbxString& other) const { return text_ == other.text_; }
    bool operator==(const char* other) const { return text_ == (other ? other : ""); }
    bool operator!=(const FbxString& other) const { return text_ != other.text_; }
    bool operator<(const FbxString& other) const { return text_ < other.text_; }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

inline FbxString operator+(const FbxString& a, const FbxString& b) {
    FbxString out = a;
    out += b;
    return out;
}

// A growable array of plain values (pointers, numbers) in storage from FbxMalloc.
// Clear releases the storage with FbxFree, and so does the destructor: release it through
// Clear, never by calling FbxFree on GetArray().
template <class T> class FbxArray {
    // Elements are moved by memcpy, memmove and realloc, and no destructor is run for them;
    // objects behind stored pointers are not released by the array.
    static_assert(std::is_trivially_copyable_v<T>, "FbxArray holds plain values");

  public:
    FbxArray() = default;
    FbxArray(const FbxArray& other) { *this = other; }
    FbxArray& operator=(const FbxArray& other) {
        // Without this test, self-assignment would free the elements in Clear before copying them.
        if (this != &other) {
            Clear();
            Reserve(other.count_);
            if (other.count_ > 0) std::memcpy(data_, other.data_, sizeof(T) * other.count_);
            count_ = other.count_;
        }
        return *this;
    }
    ~FbxArray() { Clear(); }

    int GetCount() const { return count_; }
    int Size() const { return count_; }
    T* GetArray() const { return data_; }
    // Indices are not checked here or in GetAt, SetAt and RemoveAt; they must lie in 0..count-1.
    // GetFirst, GetLast and RemoveLast need a non-empty array.
    T& operator[](int index) { return data_[index]; }
    const T& operator[](int index) const { return data_[index]; }
    T GetAt(int index) const { return data_[index]; }
    void SetAt(int index, T value) { data_[index] = value; }
    T GetFirst() const { return data_[0]; }
    T GetLast() const { return data_[count_ - 1]; }

    // Inserts before `index` (clamped to 0..count); returns the position, -1 when out of memory.
    int InsertAt(int index, const T& value) {
        if (index < 0) index = 0;
        if (index > count_) index = count_;
        // Room for one more element must exist before the tail shifts up: inserting at 1 into
        // three elements moves two of them to slots 2 and 3.
        if (!Reserve(count_ + 1)) return -1;
        if (index < count_) std::memmove(data_ + index + 1, data_ + index, sizeof(T) * (count_ - index));
        data_[index] = value;
        ++count_;
        return index;
    }
    int Add(const T& value) { return InsertAt(count_, value); }
    int AddUnique(const T& value) {
        int at = Find(value);
        return at >= 0 ? at : Add(value);
    }
    int Find(const T& value, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < count_; ++i)
            if (data_[i] == value) return i;
        return -1;
    }
    T RemoveAt(int index) {
        T value = data_[index];
        // Closes the gap and keeps the order: removing index 1 of 5 moves three elements down. The
        // capacity stays.
        std::memmove(data_ + index, data_ + index + 1, sizeof(T) * (count_ - index - 1));
        --count_;
        return value;
    }
    T RemoveLast() { return RemoveAt(count_ - 1); }
    bool Reserve(int capacity) {
        if (capacity <= capacity_) return true;
        // Capacity starts at 4 and doubles, so repeated Add calls rarely reallocate. A larger
        // request wins: from 4, a request for 20 gives 20, not 8.
        int grown = capacity_ < 4 ? 4 : capacity_ * 2;
        if (grown < capacity) grown = capacity;
        // Kept apart from data_ until it is known to be non-null, so a failed call leaves the
        // array and its elements intact.
        void* moved = FbxRealloc(data_, sizeof(T) * static_cast<size_t>(grown));
        if (!moved) return false;
        data_ = static_cast<T*>(moved);
        capacity_ = grown;
        return true;
    }
    void Clear() {
        FbxFree(data_);
        data_ = nullptr;
        // Resetting all three members lets the array be filled again, and makes a second Clear
        // harmless.
        count_ = capacity_ = 0;
    }

  private:
    T* data_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};
