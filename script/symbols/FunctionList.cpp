/*
 * Keeps function records in declaration order, owned by one vector, with two maps of raw pointers
 * into it: one by upper-case name, one by call code.
 */
#include "script/symbols/FunctionList.h"

#include "script/symbols/Names.h"

namespace Corv {

FunctionRecord& FunctionList::AddPartialFunc(std::string_view name, int code) {
    auto record = std::make_unique<FunctionRecord>();
    record->name = name;
    record->upperName = UpperName(name);
    record->code = code;
    // Count() is read before the record is appended, so the first gets 0 and `order` equals its
    // index for At().
    record->order = Count();
    byName[record->upperName].push_back(record.get());
    records.push_back(std::move(record));
    return *records.back();
}

FunctionRecord* FunctionList::Find(std::string_view name) const {
    auto it = byName.find(UpperName(name));
    return it != byName.end() && !it->second.empty() ? it->second.front() : nullptr;
}

void FunctionList::SetBuiltinCode(FunctionRecord& record, int code) {
    record.code = code;
    byCode.emplace(code, &record);  // keeps the first of a code
}

const FunctionRecord* FunctionList::FindBuiltin(int code) const {
    auto it = byCode.find(code);
    return it != byCode.end() ? it->second : nullptr;
}

const std::vector<FunctionRecord*>& FunctionList::Overloads(const std::string& upperName) const {
    // One shared empty list, so a miss can still return a reference that outlives the call.
    static const std::vector<FunctionRecord*> kNone;
    auto it = byName.find(upperName);
    return it != byName.end() ? it->second : kNone;
}

}  // namespace Corv
