// Bullet allocates from its pool once installed, gives blocks of its own allocator back to malloc,
// and pairs that come and go in a world stop taking new blocks once they have been seen.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Bytes.h"
#include "tests/support/FramePump.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using engine::testing::Address;
using engine::testing::AllZero;

TEST(BulletAllocatorTest, ABlockOfBulletsOwnLayoutGoesBackToMalloc) {
    // What Bullet's own allocator makes: its malloc pointer sits right before the block.
    char* real = static_cast<char*>(std::malloc(64 + sizeof(void*) + 15));
    ASSERT_NE(real, nullptr);
    char* block = reinterpret_cast<char*>((Address(real) + sizeof(void*) + 15) & ~std::uintptr_t{15});
    std::memcpy(block - sizeof(void*), &real, sizeof(void*));
    InstallBulletAllocator();
    const BlockPool::Counts before = SharedBulletPool().GetCounts();
    btAlignedFree(block);  // a leak checker would name real if it stayed
    EXPECT_EQ(SharedBulletPool().GetCounts().held, before.held);
}

TEST(BulletAllocatorTest, BulletAllocatesFromTheSharedPoolOnceInstalled) {
    InstallBulletAllocator();
    InstallBulletAllocator();  // a second install changes nothing
    const std::size_t before = SharedBulletPool().GetCounts().live;
    void* p = btAlignedAlloc(200, 16);
    EXPECT_EQ(Address(p) % 16, 0u);
    EXPECT_EQ(SharedBulletPool().GetCounts().live, before + 1);
    btAlignedFree(p);
    EXPECT_EQ(SharedBulletPool().GetCounts().live, before);
}

// A world whose pair forms and ends over and over: after the first time, Bullet's algorithms and
// pair caches for it come from blocks the pool already holds.
TEST(BulletAllocatorTest, BulletsBlocksComeZeroedAsItsOwnAllocatorsDo) {
    InstallBulletAllocator();
    auto* p = static_cast<unsigned char*>(btAlignedAlloc(300, 16));
    std::memset(p, 0xAB, 300);
    btAlignedFree(p);
    auto* again = static_cast<unsigned char*>(btAlignedAlloc(300, 16));
    EXPECT_TRUE(AllZero(again, 300));
    btAlignedFree(again);
}

TEST(BulletAllocatorTest, APairFormingAndEndingAgainTakesNoNewBlock) {
    Physics::SetGravity({0, 0, 0});
    {
        engine::testing::FramePump pump;
        PhysicsWorld world{pump.App()};
        Scene& scene = pump.TestScene();
        GameObject& zoneObject = scene.CreateGameObject("Zone");
        auto& zone = zoneObject.AddComponent<SphereCollider>(1.0f);
        zone.SetIsTrigger(true);
        int enters = 0;
        rx::Disposable heard = zone.OnTriggerEnter.Subscribe([&enters](Collider*) { ++enters; });
        GameObject& box = scene.CreateGameObject("Box");
        box.AddComponent<BoxCollider>(glm::vec3(0.2f));
        auto cycle = [&] {
            box.GetTransform().SetPosition({0.5f, 0, 0});
            pump.Pump(2, 0.02);
            box.GetTransform().SetPosition({10.0f, 0, 0});
            pump.Pump(2, 0.02);
        };
        cycle();
        cycle();
        // The pair's algorithm lives in the pool while the two overlap.
        box.GetTransform().SetPosition({0.5f, 0, 0});
        pump.Pump(2, 0.02);
        const std::size_t liveTogether = SharedBulletPool().GetCounts().live;
        box.GetTransform().SetPosition({10.0f, 0, 0});
        pump.Pump(2, 0.02);
        EXPECT_LT(SharedBulletPool().GetCounts().live, liveTogether);
        const std::size_t made = SharedBulletPool().GetCounts().made;
        for (int i = 0; i < 5; ++i) cycle();
        EXPECT_EQ(enters, 8);
        EXPECT_EQ(SharedBulletPool().GetCounts().made, made);
    }
    Physics::SetGravity({0, -9.81f, 0});
}

}  // namespace
