// DataCallback: a plain function and the data it is called back with, held as one value so that the
// two are set, cleared and called together.
//
// Records are plain copyable values (a creation template is copied byte for byte), so a record keeps
// this pair in place of a std::function. The data's type is the caller's: the function is declared
// with it, so a caller that binds a typed function gets its data back typed.
#pragma once

namespace Corv {

template <typename Data, typename... Args>
struct DataCallback {
    void (*function)(Data* data, Args... args);
    Data* data;

    explicit operator bool() const { return function != nullptr; }
    // Calls the function with the data; nothing without a function.
    void operator()(Args... args) const {
        if (function != nullptr) function(data, args...);
    }
    void Clear() {
        function = nullptr;
        data = nullptr;
    }
};

}  // namespace Corv
