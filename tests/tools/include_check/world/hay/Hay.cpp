#include "world/hay/Hay.h"
#include "engine/core/Log.h"
#include "hero/IHero.h"
#include <vector>
