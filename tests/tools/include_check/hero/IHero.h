/*
 * An empty IHero that declares no virtual functions or members.
 */
#pragma once
struct IHero {};
