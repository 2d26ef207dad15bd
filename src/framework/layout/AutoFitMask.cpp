// The mask's fit.
#include "framework/layout/AutoFitMask.h"

void AutoFitMask::Start() { Transform().SetLocalScale(Transform().Size()); }
