// Everything a screen built from widgets needs, in one include.
#pragma once

#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/full_screen_button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_hint.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_draw_list.hpp"
#include "platform/ui/ui_system.hpp"
