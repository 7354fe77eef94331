/*
 * An empty Hero whose base, IHero, must be complete here.
 */
#pragma once
#include "hero/IHero.h"
#include "world/hay/Hay.h"
#include "engine/core/Log.h"
struct Hero : IHero {};
