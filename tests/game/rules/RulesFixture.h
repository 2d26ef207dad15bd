// The run-rule fixture lives in tests/support/game now. This old path stays for tests written against
// it, with the headers it used to bring along, so they keep compiling; new tests include the new path
// and the headers they use.
#pragma once
#include <chrono>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/manager/AttributeManager.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"
#include "support/game/RulesFixture.h"
