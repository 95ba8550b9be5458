// The families of entries that make the module's method table. Each family keeps its rows beside
// its entry functions and hands them to module start, which joins them into the one table. A
// family whose toolkit parts do not exist yet has no rows (nothing is stubbed).
#pragma once

#include "python/module/PythonApi.h"

#include <span>

namespace Corv {

// module/: debug levels and Canceled (ModuleFunctions.cpp).
std::span<const PyMethodDef> ModuleFunctionRows();
// module/: new windows, bitmaps, colours, the defaults file and the update timer
// (WindowFunctions.cpp).
std::span<const PyMethodDef> WindowFunctionRows();
// methods/: window text, update and close methods.
std::span<const PyMethodDef> WindowTextRows();
// methods/: anti-aliased shape drawing on windows: closed shapes (WindowShapes.cpp); lines,
// curves, arcs, pixels, vectors and grids (WindowLines.cpp).
std::span<const PyMethodDef> WindowShapeRows();
std::span<const PyMethodDef> WindowLineRows();
// methods/: controls and widgets created on windows (WindowControls.cpp, WindowWidgets.cpp),
// buttons and button groups, sliders.
std::span<const PyMethodDef> WindowControlRows();
std::span<const PyMethodDef> WindowWidgetRows();
std::span<const PyMethodDef> ButtonRows();
std::span<const PyMethodDef> SliderRows();
// module/: event waits and vertical refresh (EventFunctions.cpp); the event callback and the
// submitted objects (CallbackFunctions.cpp). methods/: window mouse state and capture.
std::span<const PyMethodDef> EventFunctionRows();
std::span<const PyMethodDef> CallbackFunctionRows();
std::span<const PyMethodDef> WindowMouseRows();
// module/: console and debug window; message dialogs; the please-wait window; entry and file dialogs.
std::span<const PyMethodDef> ConsoleFunctionRows();
std::span<const PyMethodDef> DialogFunctionRows();
std::span<const PyMethodDef> PleaseWaitRows();
std::span<const PyMethodDef> EntryDialogRows();

// methods/pictures/: bitmaps and arrays (BitmapMethods.cpp), bitmap display (BitmapDisplay.cpp),
// point arrays and polygons (PolygonMethods.cpp), fast drawing (FastDrawing.cpp).
std::span<const PyMethodDef> BitmapMethodRows();
std::span<const PyMethodDef> BitmapDisplayRows();
std::span<const PyMethodDef> PolygonRows();
std::span<const PyMethodDef> FastDrawingRows();

// module/: the quick form, the colour selector and the image-view help window (ToolFunctions.cpp).
std::span<const PyMethodDef> ToolFunctionRows();

// methods/settings/: the drawing state (DrawingState.cpp), text placement, refresh waits, the exit
// button and number input (WindowSettings.cpp), size, centre and number prompts (WindowSize.cpp).
std::span<const PyMethodDef> DrawingStateRows();
std::span<const PyMethodDef> WindowSettingRows();
std::span<const PyMethodDef> WindowSizeRows();
// methods/controls/: input boxes, list and combo boxes, menus, the colour selector and wheel.
std::span<const PyMethodDef> InputBoxRows();
std::span<const PyMethodDef> ListBoxRows();
std::span<const PyMethodDef> MenuRows();
std::span<const PyMethodDef> ColorToolRows();
// methods/tools/: bitmap windows, image views and before/after views (ImageViews.cpp), their
// waits, queries and closing (ImageViewWaits.cpp), new and copied bitmaps (BitmapCreation.cpp).
std::span<const PyMethodDef> ImageViewRows();
std::span<const PyMethodDef> ImageViewWaitRows();
std::span<const PyMethodDef> BitmapCreationRows();
// methods/tools/: turtles on windows (TurtleMethods.cpp).
std::span<const PyMethodDef> TurtleRows();
// methods/regions/: mouse regions: the region, its options and drawing (MouseRegions.cpp), its
// entries (RegionEntries.cpp), its mouse state (RegionEvents.cpp).
std::span<const PyMethodDef> MouseRegionRows();
std::span<const PyMethodDef> MouseRegionEntryRows();
std::span<const PyMethodDef> MouseRegionEventRows();

// methods/devcontrols/: the toolkit's own dev-controls panel: its controls and further panels
// (DevWindowControls.cpp), its settings (DevWindowSettings.cpp); the functions on a panel object
// (DevControlMethods.cpp).
std::span<const PyMethodDef> DevWindowControlRows();
std::span<const PyMethodDef> DevWindowSettingRows();
std::span<const PyMethodDef> DevControlMethodRows();

// The joined table, terminated by an empty row; built on first use and kept for the process.
PyMethodDef* ModuleMethodTable();

}  // namespace Corv
