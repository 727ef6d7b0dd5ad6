#pragma once

// Every control model, for the window models that hold many kinds.
#include "core/controls/check_box.h"
#include "core/controls/combo_box.h"
#include "core/controls/command_button.h"
#include "core/controls/frame.h"
#include "core/controls/label.h"
#include "core/controls/menu_array.h"
#include "core/controls/menu_item.h"
#include "core/controls/option_button.h"
#include "core/controls/status_bar.h"
#include "core/controls/time_picker.h"
#include "core/controls/timer.h"
