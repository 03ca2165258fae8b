#pragma once
// Fixture of the egg chilli toast's tests: the step tests' own (a step
// opened as the router opens it, a player's hand that waits for input and
// drags a node towards a rectangle in small moves).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/cooking_step.h"
#include "support/step_test.h"

class ToastTest : public StepTest {};
