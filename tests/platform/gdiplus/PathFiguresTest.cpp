// Whether a path has an open figure decides how it is stroked (the pen's caps or none); the quick
// answer must agree with the figure list it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {
namespace {

struct PathCase {
    std::string name;
    std::function<void(CPathData&)> build;
    bool open;
};

const GpPointF kLine[] = {{0, 0}, {10, 0}};
const GpPointF kTriangle[] = {{0, 0}, {10, 0}, {5, 8}};

TEST(PathFigures, OpenFigureAgreesWithTheFigureList) {
    const std::vector<PathCase> cases = {
        {"empty", [](CPathData&) {}, false},
        {"one line", [](CPathData& p) { p.AddLines(kLine, 2); }, true},
        {"rectangle", [](CPathData& p) { p.AddRectangle(0, 0, 5, 5); }, false},
        {"line closed", [](CPathData& p) { p.AddLines(kTriangle, 3), p.CloseFigure(); }, false},
        {"closed then open", [](CPathData& p) { p.AddPolygon(kTriangle, 3), p.AddLines(kLine, 2); }, true},
        {"open then closed", [](CPathData& p) { p.AddLines(kLine, 2), p.AddEllipse(0, 0, 4, 4); }, true},
        {"two open", [](CPathData& p) { p.AddLines(kLine, 2), p.StartFigure(), p.AddLines(kLine, 2); }, true},
        {"two closed", [](CPathData& p) { p.AddEllipse(0, 0, 4, 4), p.AddRectangle(0, 0, 2, 2); }, false},
    };
    for (const PathCase& c : cases) {
        CPathData path;
        c.build(path);
        const std::vector<CPathData::Figure> figures = path.Figures();
        const bool listed =
            std::any_of(figures.begin(), figures.end(), [](const auto& f) { return !f.closed; });
        EXPECT_EQ(path.HasOpenFigure(), c.open) << c.name;
        EXPECT_EQ(listed, c.open) << c.name;
    }
}

}  // namespace
}  // namespace Corv::Platform
