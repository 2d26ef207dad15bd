// Moved to tests/support/game so the rules, items and other game tests share one compiled fixture.
#pragma once
#include "support/game/RulesFixture.h"
