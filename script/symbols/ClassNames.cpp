/*
 * Appends class names without a duplicate check and scans from the oldest, so a repeated name
 * finds its first record; heap records keep returned pointers stable.
 */
#include "script/symbols/ClassNames.h"

#include "script/symbols/Names.h"

namespace Corv {

void ClassNameList::AddClassName(std::string_view name) {
    auto record = std::make_unique<ClassNameRecord>();
    record->name = UpperName(name);
    record->displayName = name;
    names.push_back(std::move(record));
}

ClassNameRecord* ClassNameList::FindSymbol(std::string_view name) const {
    for (const auto& record : names) {
        if (SameName(record->name, name)) return record.get();
    }
    return nullptr;
}

}  // namespace Corv
