// CfPointf: a point of two floats. Integer points are plain POINTs (pairs of ints).
#pragma once

namespace Corv {

struct CfPointf {
    float x = 0;
    float y = 0;
};

}  // namespace Corv
