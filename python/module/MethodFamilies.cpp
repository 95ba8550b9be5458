/*
 * Copies the method rows of the separate families, in the order listed, into one contiguous array
 * of the form that Python's module creation expects.
 */
#include "python/module/MethodFamilies.h"

#include <vector>

namespace Corv {

PyMethodDef* ModuleMethodTable() {
    // The initialiser of a local static runs once, even when threads arrive together, so later
    // calls reuse the same rows.
    static std::vector<PyMethodDef> table = [] {
        std::vector<PyMethodDef> rows;
        for (std::span<const PyMethodDef> family :
             {ModuleFunctionRows(),   WindowFunctionRows(),   WindowTextRows(),
              WindowShapeRows(),      WindowLineRows(),       WindowControlRows(),
              WindowWidgetRows(),     ButtonRows(),           SliderRows(),
              ConsoleFunctionRows(),  DialogFunctionRows(),   PleaseWaitRows(),
              EntryDialogRows(),      ToolFunctionRows(),     EventFunctionRows(),
              CallbackFunctionRows(), WindowMouseRows(),      BitmapMethodRows(),
              BitmapDisplayRows(),    PolygonRows(),          FastDrawingRows(),
              DrawingStateRows(),     WindowSettingRows(),    WindowSizeRows(),
              InputBoxRows(),         ListBoxRows(),          MenuRows(),
              ColorToolRows(),        ImageViewRows(),        ImageViewWaitRows(),
              BitmapCreationRows(),   TurtleRows(),           MouseRegionRows(),
              MouseRegionEntryRows(), MouseRegionEventRows(), DevWindowControlRows(),
              DevWindowSettingRows(), DevControlMethodRows()})
            rows.insert(rows.end(), family.begin(), family.end());
        // Python reads the table until it meets a null name, so this row must come last, after the
        // families.
        rows.push_back({nullptr, nullptr, 0, nullptr});
        return rows;
    }();
    // The pointer stays good because nothing adds to the vector after it is built.
    return table.data();
}

}  // namespace Corv
