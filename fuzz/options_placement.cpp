// Placement names: normalisation and both look-ups on arbitrary names and codes. Input: four bytes
// of placement code, then the name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "options/Keyword.h"
#include "options/KeywordIds.h"
#include "options/Placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input shorter than four bytes keeps code 0 and goes into the name whole.
    int32_t code = 0;
    if (size >= 4) {
        std::memcpy(&code, data, 4);
        data += 4;
        size -= 4;
    }
    const std::string name(reinterpret_cast<const char*>(data), size);
    const char* text = name.c_str();

    const std::string normalised = Corv::NormalisePlacementName(text);
    // Normalising may shorten a name but must not lengthen it.
    if (normalised.size() > name.size()) __builtin_trap();
    const int32_t zero = 0;
    const int32_t fromName = Corv::Placement::FromKeywords(&text, &zero, 0, false);
    if (fromName < 0 || fromName > 11) __builtin_trap();
    // A non-zero code wins over the name: code 5 must give 5 whatever the text says, while code 0
    // must give the same answer as the call above.
    if (Corv::Placement::FromKeywords(&text, &code, 0, false) != (code != 0 ? code : fromName))
        __builtin_trap();

    Corv::ckw nameNode, codeNode;
    Corv::ckw::Init(nameNode, static_cast<int>(Corv::kwId::SetCenterText),
                    [&](Corv::ckw& n) { n.Store(text); });
    Corv::ckw::Init(codeNode, static_cast<int>(Corv::kwId::SetCenter), [&](Corv::ckw& n) { n.Store(code); });
    Corv::kwTable table;
    // Joining the two nodes forms one chain, which Fill flattens into the table.
    Corv::kwTable::Fill(nameNode + codeNode, table);
    const int32_t set = table.PlacementFromName(3, false);
    // The result is range-checked only when the code is 0. The bound is 0 to 9 here, narrower than
    // the 0 to 11 above.
    if (code == 0 && (set < 0 || set > 9)) __builtin_trap();
    return 0;
}
