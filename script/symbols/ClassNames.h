// The class names (Window, Bitmap, ...) that prefix dotted built-in names such as Window.Cls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corv {

struct ClassNameRecord {
    std::string name;         // upper case
    std::string displayName;  // as written
};

class ClassNameList {
public:
    // Puts a name in front of the list.
    void AddClassName(std::string_view name);
    // The record of that name (compared without case), or null.
    ClassNameRecord* FindSymbol(std::string_view name) const;

    int Count() const { return static_cast<int>(names.size()); }
    // The i-th name from the front (the newest first).
    const ClassNameRecord& At(int i) const { return *names[names.size() - 1 - i]; }

private:
    std::vector<std::unique_ptr<ClassNameRecord>> names;  // oldest first
};

}  // namespace Corv
