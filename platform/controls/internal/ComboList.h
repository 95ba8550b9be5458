// The private protocol between a combo box and its drop-down list (a "ComboLBox" window created
// with LBS_COMBOBOX, lpCreateParams the combo box). While the list is open it holds the capture and
// tells the combo box what the user did. Message numbers from the range the system
// keeps for itself, so no program message collides with them. Both windows belong to one thread.
#pragma once

// list -> combo: the user chose item wParam (a click on it).
#define CBLM_CHOOSE 0x03E1u
// list -> combo: close without a choice (a press outside the list, or the capture taken away).
#define CBLM_CANCEL 0x03E2u
