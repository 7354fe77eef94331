/*
 * Fills the configuration records from JSON objects and checks their values, with one ReadFields
 * overload per record type, found by overload resolution on the struct passed in. Inside an
 * overload the fields are read first, and the range, easing and non-empty checks then look at the
 * values stored in the struct. Nothing is thrown or returned here: problems go into the
 * RecordReader through Fail, so one pass can collect several of them. Records that hold other
 * records, such as UpgradesConfig, UpgradeConfig and UpgradeData, have an overload at each level.
 * Checks that need more than one record have no place in these functions, since each sees a single
 * struct.
 */
#include "core/config/config_fields.h"

#include "core/config/config_ranges.h"
#include "engine/tween/Ease.h"

#include <set>
#include <string>

// The member's own name becomes the JSON key: F(Price) expands to r.Field("Price", c.Price).
// Renaming a struct member therefore renames its key in the data file. The macro relies on the
// parameters being called r and c, and is undefined at the end of the file.
#define F(name) r.Field(#name, c.name)

namespace game {

namespace {

// Stands in for F on easing fields: it reads the string and then checks that the tween library
// knows the name. The key is typed by hand here, so it has to match the member passed as value.
void Ease(engine::RecordReader& r, const char* name, EaseName& value) {
    r.Field(name, value);
    // Without the Has test, a field that was not read would get a second, misleading error about
    // its leftover value.
    if (r.Has(name) && !IsKnownEase(value))
        r.Fail(name, "'" + value + "' is not a known easing (for example Linear, OutQuad, OutBack)");
}

// Checks a string that has already been read, so it must come after the matching F line. An absent
// field is skipped, because its default empty string would otherwise be reported as well.
void NotEmpty(engine::RecordReader& r, const char* name, const std::string& value) {
    if (r.Has(name) && value.empty()) r.Fail(name, "must not be empty");
}

}  // namespace

// The tween library's own lookup decides, so an easing added there is accepted in the data without
// a change here. It sits outside the unnamed namespace so that other files can call it.
bool IsKnownEase(const std::string& name) {
    return engine::tween::EaseFromName(name).has_value();
}

// Reads the hero's movement, rotation and backpack settings. The order of the F lines has no
// bearing on the checks, as long as they all come before CheckRanges.
void ReadFields(engine::RecordReader& r, HeroConfig& c) {
    F(PivotPosition);
    F(Acceleration);
    F(Deceleration);
    F(Friction);
    F(StickmanSpeed);
    F(RotationSmoothTimeSlow);
    F(RotationSmoothTimeFast);
    F(TransitionTime);
    F(MotionSpeedToAnimationSpeed);
    F(MowerBackpackCapacity);
    F(FarmerBackpackSize);
    F(FarmerBackpackGoodsOrder);
    F(FarmerGoodsVolume);
    F(FarmerCompactBackpackSize);
    F(FarmerBackpackUnitSize);

    // Each entry pairs a key with a pointer to the member it checks. Unlike F, the string is
    // written by hand: a wrong one would still compile, but the error would name the wrong field.
    // Acceleration and StickmanSpeed must be above zero, while Deceleration and Friction may be
    // zero. The backpack holds at least 1.
    CheckRanges(r, c,
                {
                    Positive("Acceleration", &HeroConfig::Acceleration),
                    NotNegative("Deceleration", &HeroConfig::Deceleration),
                    NotNegative("Friction", &HeroConfig::Friction),
                    Positive("StickmanSpeed", &HeroConfig::StickmanSpeed),
                    NotNegative("RotationSmoothTimeSlow", &HeroConfig::RotationSmoothTimeSlow),
                    NotNegative("RotationSmoothTimeFast", &HeroConfig::RotationSmoothTimeFast),
                    NotNegative("TransitionTime", &HeroConfig::TransitionTime),
                    Between("MowerBackpackCapacity", &HeroConfig::MowerBackpackCapacity, 1, 1000000),
                });
}

// One grass type's colours, prefab and material. The values are taken as read, with no range check
// at this level.
void ReadFields(engine::RecordReader& r, GrassTypeData& c) {
    F(GroundLightLine);
    F(HayColor);
    F(GrassParticleTop);
    F(GrassParticleBottom);
    F(Prefab);
    F(Material);
}

// Settings shared by the grass types, plus the types themselves in Types, whose entries are
// GrassTypeData records with their own overload above.
void ReadFields(engine::RecordReader& r, GrassTypesConfig& c) {
    F(MinSpeedDebuff);
    F(StruggleRatio);
    F(EraseCountToDebuff);
    F(DelayBetweenErase);
    F(Types);
    // StruggleRatio is a fraction: 0.25 passes and 1.5 is reported. The count and the delay may be
    // zero.
    CheckRanges(r, c,
                {
                    Between("StruggleRatio", &GrassTypesConfig::StruggleRatio, 0, 1),
                    NotNegative("EraseCountToDebuff", &GrassTypesConfig::EraseCountToDebuff),
                    NotNegative("DelayBetweenErase", &GrassTypesConfig::DelayBetweenErase),
                });
}

// Covers how much cut grass makes a hay, and how the hay appears, jumps and is collected. The two
// easing names go through Ease instead of F, so a misspelt easing is caught at load time.
void ReadFields(engine::RecordReader& r, HayConfig& c) {
    F(GrassCellsIn1hay);
    F(CollectBanTime);
    F(Prefab);
    F(ScaleTweenFrom);
    F(ScaleTweenTo);
    F(ScaleTweenDuration);
    // Reads the field as well as checking it; adding an F line for the same member would read it
    // twice.
    Ease(r, "ScaleTweenToEase", c.ScaleTweenToEase);
    F(JumpHeight);
    F(JumpTime);
    F(JumpHeroBackwardDistance);
    F(CollectTweenDuration);
    F(CollectTweenHeight);
    F(CollectTweenDeltaYMul);
    Ease(r, "CollectTweenEase", c.CollectTweenEase);
    F(MaxJumpDuration);
    // Gravity is derived from the jump's height and time; zero or negative would make it
    // infinite or upside down. A hay needs some cut area, or it would spawn without end.
    CheckRanges(r, c,
                {
                    Positive("GrassCellsIn1hay", &HayConfig::GrassCellsIn1hay),
                    NotNegative("CollectBanTime", &HayConfig::CollectBanTime),
                    NotNegative("ScaleTweenDuration", &HayConfig::ScaleTweenDuration),
                    Positive("JumpHeight", &HayConfig::JumpHeight),
                    Positive("JumpTime", &HayConfig::JumpTime),
                    NotNegative("CollectTweenDuration", &HayConfig::CollectTweenDuration),
                    NotNegative("MaxJumpDuration", &HayConfig::MaxJumpDuration),
                });
}

// Level rewards, gem offers and building unlocks. Rates, amounts and the timeout may be zero but
// not negative.
void ReadFields(engine::RecordReader& r, GameplayConfig& c) {
    F(FirstRewardRate);
    F(SecondRewardRate);
    F(ThirdRewardRate);
    F(UnlockBuildingByLevel);
    F(GemsByLevelAmount);
    F(GemsByLevelOfferTimeout);
    F(GemsByLevelMultiplier);
    F(BuildingNames);
    CheckRanges(r, c,
                {
                    NotNegative("FirstRewardRate", &GameplayConfig::FirstRewardRate),
                    NotNegative("SecondRewardRate", &GameplayConfig::SecondRewardRate),
                    NotNegative("ThirdRewardRate", &GameplayConfig::ThirdRewardRate),
                    NotNegative("GemsByLevelAmount", &GameplayConfig::GemsByLevelAmount),
                    NotNegative("GemsByLevelOfferTimeout", &GameplayConfig::GemsByLevelOfferTimeout),
                    NotNegative("GemsByLevelMultiplier", &GameplayConfig::GemsByLevelMultiplier),
                });
}

// The order of Coins in the file carries meaning, because an amount is looked up by the island's
// number within its world.
void ReadFields(engine::RecordReader& r, SecondStarReward& c) {
    F(Coins);
}

// One entry of UpgradeConfig's Levels. The meaning of Value depends on the upgrade that owns it,
// so a common range cannot be set here.
void ReadFields(engine::RecordReader& r, UpgradeData& c) {
    F(Price);
    F(Value);
}

// One upgrade's table. TotalPrice is read although no game code uses it, because strict loading
// treats a key that is not read as an unknown field.
void ReadFields(engine::RecordReader& r, UpgradeConfig& c) {
    F(LevelsInCycle);
    F(NextStageVisualOffset);
    F(IsHardCcyPrice);
    F(Levels);
    F(TotalPrice);
    // Entry 0 is the start level every reader looks at.
    if (r.Has("Levels") && c.Levels.empty()) r.Fail("Levels", "must hold at least the start level");
    // Zero has to pass, since it marks an upgrade without cycles; -1 is reported.
    if (r.Has("LevelsInCycle") && c.LevelsInCycle < 0) r.Fail("LevelsInCycle", "must not be negative");
}

// The saw and trimmer looks together with the table of upgrades by type. The entries of Upgrades
// are checked by the UpgradeConfig overload, so only the record's own speeds are checked below.
void ReadFields(engine::RecordReader& r, UpgradesConfig& c) {
    F(SawRotationSpeedMin_hz);
    F(SawRotationSpeedMax_hz);
    F(TrimmerRotationSpeedMin_hz);
    F(TrimmerRotationSpeedMax_hz);
    F(Blades);
    F(TrimmerBlades);
    F(SawCycleColors);
    F(Upgrades);
    // The speeds are in turns per second, and zero is accepted, which leaves a blade standing
    // still.
    CheckRanges(r, c,
                {
                    NotNegative("SawRotationSpeedMin_hz", &UpgradesConfig::SawRotationSpeedMin_hz),
                    NotNegative("SawRotationSpeedMax_hz", &UpgradesConfig::SawRotationSpeedMax_hz),
                    NotNegative("TrimmerRotationSpeedMin_hz", &UpgradesConfig::TrimmerRotationSpeedMin_hz),
                    NotNegative("TrimmerRotationSpeedMax_hz", &UpgradesConfig::TrimmerRotationSpeedMax_hz),
                });
}

// Hint priorities, the level and amount thresholds that bring hints up, and the timing of pointer,
// finger and button animations.
void ReadFields(engine::RecordReader& r, TutorialConfig& c) {
    F(Priorities);
    F(ArrowPrefab);
    F(BlinkPeriod);
    F(ToMapShowWithLevel);
    F(HandDownDuration);
    F(PauseAfterDownDuration);
    F(FadeElementDuration);
    // The data file spells this key exactly as the member is spelled. Changing the spelling means
    // changing the struct, this line, the range entry below and the JSON together.
    F(PauseBeforRepeatDuration);
    F(CameraHintShowDelay);
    F(CameraHintShowDuration);
    F(CameraHintTransition);
    F(ToUploadCounts);
    F(ToUpgradeCurrencyAmount);
    F(ToMapPointerShowWithLevel);
    F(MapScreenBlockWithLevel);
    F(HintPointerOffset);
    F(PointerAnimationDuration);
    F(PointerAnimationScale);
    F(PointerAnimationOffset);
    F(FingerAnimationDuration);
    F(FingerAnimationScale);
    F(ButtonAnimationDuration);
    F(ButtonAnimationScale);
    F(MetaStartFromLevel);
    // Durations and the two amount thresholds may be zero but not negative. The hint maps are not
    // listed, because these entries are for members of the record itself and not for values inside
    // a map.
    CheckRanges(r, c,
                {
                    NotNegative("BlinkPeriod", &TutorialConfig::BlinkPeriod),
                    NotNegative("HandDownDuration", &TutorialConfig::HandDownDuration),
                    NotNegative("PauseAfterDownDuration", &TutorialConfig::PauseAfterDownDuration),
                    NotNegative("FadeElementDuration", &TutorialConfig::FadeElementDuration),
                    NotNegative("PauseBeforRepeatDuration", &TutorialConfig::PauseBeforRepeatDuration),
                    NotNegative("ToUploadCounts", &TutorialConfig::ToUploadCounts),
                    NotNegative("ToUpgradeCurrencyAmount", &TutorialConfig::ToUpgradeCurrencyAmount),
                    NotNegative("PointerAnimationDuration", &TutorialConfig::PointerAnimationDuration),
                    NotNegative("FingerAnimationDuration", &TutorialConfig::FingerAnimationDuration),
                    NotNegative("ButtonAnimationDuration", &TutorialConfig::ButtonAnimationDuration),
                });
}

// One booster's type, name and icons, as held by BoostsConfig; there is no numeric value to check.
void ReadFields(engine::RecordReader& r, BoostData& c) {
    F(Type);
    F(Name);
    F(Icon);
    F(AdsIcon);
    F(InteractIcon);
}

// Spawn timing, price, radius, saw scaling, camera moves and the sell boost, all in one flat
// record. The boosters themselves are in Boosters.
void ReadFields(engine::RecordReader& r, BoostsConfig& c) {
    F(BoosterSpawnRate);
    F(StartSpawnMinMaxDelay);
    F(SpawnMinMaxDelay);
    F(SceneLifeDuration);
    F(BoostDuration);
    F(AlwaysShowAfterLevel);
    F(Boosters);
    F(BoosterActivateDelay);
    F(BoosterBuyPrice);
    // Another key whose spelling is shared by the struct, the range list and the data file; the
    // three have to change together.
    F(SpawnDitanceFromForbiddenCollider);
    F(BoosterPrefab);
    F(HudItemPrefab);
    F(DefaultRadius);
    F(BoostRadius);
    F(SawScaleHorizontalMultiplier);
    F(SawScaleVerticalMultiplier);
    F(SawScaleAnimationDuration);
    F(SawScaleMaxDamageMultiplier);
    F(SawScaleMaxDamageAnimationDuration);
    F(CameraInDuration);
    F(CameraInDistanceMultiplier);
    F(CameraOutDuration);
    F(CameraOutDistanceMultiplier);
    F(SellBoostTime);
    F(SellBoostRate);
    // Everything listed here accepts zero, so a delay or an animation can be switched off in the
    // data. The camera distance multipliers and the saw scale multipliers are read without a
    // range.
    CheckRanges(
        r, c,
        {
            NotNegative("StartSpawnMinMaxDelay", &BoostsConfig::StartSpawnMinMaxDelay),
            NotNegative("SpawnMinMaxDelay", &BoostsConfig::SpawnMinMaxDelay),
            NotNegative("SceneLifeDuration", &BoostsConfig::SceneLifeDuration),
            NotNegative("BoostDuration", &BoostsConfig::BoostDuration),
            NotNegative("AlwaysShowAfterLevel", &BoostsConfig::AlwaysShowAfterLevel),
            NotNegative("BoosterActivateDelay", &BoostsConfig::BoosterActivateDelay),
            NotNegative("BoosterBuyPrice", &BoostsConfig::BoosterBuyPrice),
            NotNegative("SpawnDitanceFromForbiddenCollider", &BoostsConfig::SpawnDitanceFromForbiddenCollider),
            NotNegative("DefaultRadius", &BoostsConfig::DefaultRadius),
            NotNegative("BoostRadius", &BoostsConfig::BoostRadius),
            NotNegative("SawScaleAnimationDuration", &BoostsConfig::SawScaleAnimationDuration),
            NotNegative("SawScaleMaxDamageAnimationDuration", &BoostsConfig::SawScaleMaxDamageAnimationDuration),
            NotNegative("CameraInDuration", &BoostsConfig::CameraInDuration),
            NotNegative("CameraOutDuration", &BoostsConfig::CameraOutDuration),
            NotNegative("SellBoostTime", &BoostsConfig::SellBoostTime),
            NotNegative("SellBoostRate", &BoostsConfig::SellBoostRate),
        });
}

// The trolley's price, unlock levels and trip. DefaultSpeed, DefaultCapacity and SplineStartOffset
// are not used by the game, yet they must be present and within range for the file to load.
void ReadFields(engine::RecordReader& r, TrolleyConfig& c) {
    F(Price);
    F(DefaultSpeed);
    F(DefaultCapacity);
    F(PaidLevelFrom);
    F(SplineEndOffset);
    F(SplineStartOffset);
    F(ReturnAnimationDuration);
    F(SplineSpeedMultiplier);
    F(UpgradeUnlockOnLevel);
    // The offsets are fractions of the path, so 0.95 passes and 1.2 is reported.
    // SplineSpeedMultiplier must be above zero, whereas a return animation of zero length is
    // allowed.
    CheckRanges(r, c,
                {
                    NotNegative("Price", &TrolleyConfig::Price),
                    Positive("DefaultSpeed", &TrolleyConfig::DefaultSpeed),
                    Positive("DefaultCapacity", &TrolleyConfig::DefaultCapacity),
                    Between("SplineEndOffset", &TrolleyConfig::SplineEndOffset, 0, 1),
                    Between("SplineStartOffset", &TrolleyConfig::SplineStartOffset, 0, 1),
                    NotNegative("ReturnAnimationDuration", &TrolleyConfig::ReturnAnimationDuration),
                    Positive("SplineSpeedMultiplier", &TrolleyConfig::SplineSpeedMultiplier),
                });
}

// One entry of SkinsConfig's SkinConfigs map.
void ReadFields(engine::RecordReader& r, SkinConfig& c) {
    F(Price);
    F(Icon);
    F(Prefab);
    F(Skin);
    F(DriverOffset);
    F(Order);
    // Read only so that the key is known to the strict loader; nothing uses the value.
    F(Duration);
}

// Reads the fallback skin and the table of skins. Whether Default has an entry in SkinConfigs is
// not looked at here.
void ReadFields(engine::RecordReader& r, SkinsConfig& c) {
    F(Default);
    F(SkinConfigs);
}

// One farm building: its price, what it takes in and gives out, and the upgrades that raise its
// speed and capacity.
void ReadFields(engine::RecordReader& r, FarmBuildingConfig& c) {
    F(Price);
    F(CrudeType);
    F(ProductType);
    F(SpeedUpgradeType);
    F(CapacityUpgradeType);
    F(AmountPerAnimalProduce);
    F(ProductAnimationDelay);
    // A price of zero is valid and makes the building free, but a building has to produce more
    // than zero per animal.
    CheckRanges(r, c,
                {
                    NotNegative("Price", &FarmBuildingConfig::Price),
                    Positive("AmountPerAnimalProduce", &FarmBuildingConfig::AmountPerAnimalProduce),
                    NotNegative("ProductAnimationDelay", &FarmBuildingConfig::ProductAnimationDelay),
                });
}

// The largest record: building purchase, buyers and their queue, animals, the farmer's backpack,
// and the tweens for goods and money.
void ReadFields(engine::RecordReader& r, FarmConfig& c) {
    F(GoodsPrefab);
    F(GoodsPrefabHeight);
    F(StartBuyDelay);
    F(BuildingBuyDuration);
    F(HayUnloadDelay);
    F(HayPrefab);
    F(BuildingConfigs);
    F(MoneyPrefab);
    F(BuyerFacade);
    F(DemandPrefab);
    F(MaxGoodsDemand);
    F(SellDelay);
    F(MoneyInPack);
    F(MarketUnloadDelay);
    F(BuyerTimeToMaxSpeed);
    F(BuyerMoveAnimationSpeed);
    F(BuyerSpawnDelay);
    F(BuyerQueuePositionOffset);
    F(BuyerMaxQueueLength);
    F(BuyerEmojiRate);
    F(BuyerColors);
    F(AnimalSpeed);
    F(AnimalAcceleration);
    F(AnimalIdleDuration);
    F(AnimalAnimationTransitionTime);
    F(MotionSpeedToAnimationSpeed);
    // HeroConfig has keys of the same name for this, FarmerCompactBackpackSize,
    // FarmerBackpackUnitSize and MotionSpeedToAnimationSpeed. They are separate members read from
    // separate records, so editing one does not change the other.
    F(FarmerGoodsVolume);
    F(FarmerCompactBackpackSize);
    F(FarmerBackpackUnitSize);
    F(FarmerBackpackGoodsScale);
    F(SearchDemandDelay);
    F(EmployeePriority);
    F(SpawnOffset);
    F(BackpackTweenHeight);
    F(BackpackTweenDuration);
    F(BackpackTweenMaxSpeed);
    F(GoodsUnloadDelay);
    // The backpack and money tweens each have their own easing, checked by name on the spot. The
    // related heights and durations stay plain F reads.
    Ease(r, "BackpackTweenEase", c.BackpackTweenEase);
    F(MoneyTweenHeight);
    F(MoneyTweenDuration);
    F(MoneyTweenMaxSpeed);
    F(MoneyUnloadDelay);
    Ease(r, "MoneyTweenEase", c.MoneyTweenEase);
    F(BuyableTweenHeight);
    F(BuyableTweenDuration);
    // Delays may be zero, but demand, pack size, queue length and animal speed must be above it.
    // BuyerEmojiRate is limited to 0 to 1, so 0.3 passes and 30, written as a percentage, is
    // reported.
    CheckRanges(r, c,
                {
                    NotNegative("StartBuyDelay", &FarmConfig::StartBuyDelay),
                    NotNegative("BuildingBuyDuration", &FarmConfig::BuildingBuyDuration),
                    NotNegative("HayUnloadDelay", &FarmConfig::HayUnloadDelay),
                    Positive("MaxGoodsDemand", &FarmConfig::MaxGoodsDemand),
                    NotNegative("SellDelay", &FarmConfig::SellDelay),
                    Positive("MoneyInPack", &FarmConfig::MoneyInPack),
                    NotNegative("MarketUnloadDelay", &FarmConfig::MarketUnloadDelay),
                    NotNegative("BuyerSpawnDelay", &FarmConfig::BuyerSpawnDelay),
                    Positive("BuyerMaxQueueLength", &FarmConfig::BuyerMaxQueueLength),
                    Between("BuyerEmojiRate", &FarmConfig::BuyerEmojiRate, 0, 1),
                    Positive("AnimalSpeed", &FarmConfig::AnimalSpeed),
                    NotNegative("AnimalIdleDuration", &FarmConfig::AnimalIdleDuration),
                    NotNegative("SearchDemandDelay", &FarmConfig::SearchDemandDelay),
                    NotNegative("GoodsUnloadDelay", &FarmConfig::GoodsUnloadDelay),
                    NotNegative("MoneyUnloadDelay", &FarmConfig::MoneyUnloadDelay),
                });
}

// One kind of goods, held in GoodsConfig's Goods. A price of zero is accepted.
void ReadFields(engine::RecordReader& r, GoodsData& c) {
    F(Name);
    F(Icon);
    F(Price);
    CheckRanges(r, c, {NotNegative("Price", &GoodsData::Price)});
}

void ReadFields(engine::RecordReader& r, GoodsConfig& c) {
    F(Goods);
}

void ReadFields(engine::RecordReader& r, EmployeeConfig& c) {
    F(Prefab);
}

// How the sell building consumes hay, pays coins and animates. HayConsumptionRate and
// HayConsumptionRateHeight are two-component vectors, yet they go through the same range helpers
// as the plain numbers.
void ReadFields(engine::RecordReader& r, UnloadBuildingConfig& c) {
    F(FarmHayProduceDuration);
    F(HayCountInFarmHay);
    F(ConveyorAnimationDuration);
    F(HayConveyorAnimationDuration);
    F(CoinsAmounts);
    F(HayConsumptionRate);
    F(HayConsumptionRateHeight);
    F(JumpTweenHeight);
    F(JumpFromMaxHeight);
    F(JumpTweenDuration);
    F(MaxHayAnimationInSecond);
    F(ShowBillboardDelay);
    // The consumption rates divide the time a hay takes; 0 would stop the building paying.
    CheckRanges(r, c,
                {
                    Positive("FarmHayProduceDuration", &UnloadBuildingConfig::FarmHayProduceDuration),
                    Positive("HayCountInFarmHay", &UnloadBuildingConfig::HayCountInFarmHay),
                    NotNegative("ConveyorAnimationDuration", &UnloadBuildingConfig::ConveyorAnimationDuration),
                    NotNegative("HayConveyorAnimationDuration", &UnloadBuildingConfig::HayConveyorAnimationDuration),
                    Positive("HayConsumptionRate", &UnloadBuildingConfig::HayConsumptionRate),
                    NotNegative("HayConsumptionRateHeight", &UnloadBuildingConfig::HayConsumptionRateHeight),
                    NotNegative("JumpTweenDuration", &UnloadBuildingConfig::JumpTweenDuration),
                    Positive("MaxHayAnimationInSecond", &UnloadBuildingConfig::MaxHayAnimationInSecond),
                    NotNegative("ShowBillboardDelay", &UnloadBuildingConfig::ShowBillboardDelay),
                });
}

// One level of grass detail. Density counts texels along a cell's side, so 8 gives 64 texels per
// cell and the upper limit of 64 gives 4096. Raising that limit raises mask memory by the square.
void ReadFields(engine::RecordReader& r, GrassLOD& c) {
    F(Density);
    F(Width);
    // Texels per cell side: the cut mask grows with its square.
    CheckRanges(r, c,
                {
                    Between("Density", &GrassLOD::Density, 1, 64),
                    Positive("Width", &GrassLOD::Width),
                });
}

// Grass shape, noise and bending, with the detail levels in LODs. Their order matters, because the
// first one also fixes the cut mask's resolution.
void ReadFields(engine::RecordReader& r, GrassConfig& c) {
    F(LODs);
    F(Height);
    F(RotationYAngle);
    F(RotationAxis);
    F(RotationAxisAngle);
    F(NoiseTextureSize);
    F(BendRadiusAddon);
    F(BendForce);
    F(UnbendSpeed);
    // Memory grows with the square of NoiseTextureSize: 2048 x 2048 floats of 4 bytes take 16 MB,
    // a quarter of what the upper limit takes. The rotation angles and BendForce are left out of
    // the list, so they may be negative.
    CheckRanges(r, c,
                {
                    NotNegative("Height", &GrassConfig::Height),
                    // A square texture of floats: 4096 is 64 MB already.
                    Between("NoiseTextureSize", &GrassConfig::NoiseTextureSize, 1, 4096),
                    NotNegative("BendRadiusAddon", &GrassConfig::BendRadiusAddon),
                    NotNegative("UnbendSpeed", &GrassConfig::UnbendSpeed),
                });
    // LOD 0 sets the resolution of the cut mask.
    if (r.Has("LODs") && c.LODs.empty()) r.Fail("LODs", "must hold at least one level of detail");
}

// Impulses that throw the pieces of a broken object, and how long the pieces stay before they
// vanish.
void ReadFields(engine::RecordReader& r, DestructiblesConfig& c) {
    F(TorqueImpulseMax);
    F(VelocityImpulseRange);
    F(VelocityUpAddon);
    F(JumpVelocityImpulseRange);
    F(JumpMaxAngle);
    F(DisappearDelay);
    F(DisappearDuration);
    // JumpMaxAngle is limited to 0 to 180. With both disappear times at zero the record is still
    // valid.
    CheckRanges(r, c,
                {
                    NotNegative("TorqueImpulseMax", &DestructiblesConfig::TorqueImpulseMax),
                    Between("JumpMaxAngle", &DestructiblesConfig::JumpMaxAngle, 0, 180),
                    NotNegative("DisappearDelay", &DestructiblesConfig::DisappearDelay),
                    NotNegative("DisappearDuration", &DestructiblesConfig::DisappearDuration),
                });
}

// Limits on how often haptic pulses fire. Zero is accepted for the rates, and IsDefaultEnabled is
// a plain flag.
void ReadFields(engine::RecordReader& r, TapticConfig& c) {
    F(GrassEraseMaxTapticInSecond);
    F(ShorterTapticDelayRatio);
    F(SellBlockMaxTapticInSecond);
    F(IsDefaultEnabled);
    CheckRanges(r, c,
                {
                    NotNegative("GrassEraseMaxTapticInSecond", &TapticConfig::GrassEraseMaxTapticInSecond),
                    NotNegative("ShorterTapticDelayRatio", &TapticConfig::ShorterTapticDelayRatio),
                    NotNegative("SellBlockMaxTapticInSecond", &TapticConfig::SellBlockMaxTapticInSecond),
                });
}

// Besides reading the scenes, this compares names across fields, which the range helpers cannot
// do, so the checks are written out by hand. They rely on the reads above them having filled the
// struct.
void ReadFields(engine::RecordReader& r, ScenesConfig& c) {
    F(SplashScreenTime);
    F(Splash);
    F(Main);
    F(Platform);
    F(Islands);
    NotEmpty(r, "Splash", c.Splash);
    NotEmpty(r, "Main", c.Main);
    NotEmpty(r, "Platform", c.Platform);
    // The island count divides the level number: an empty list would leave no island to load.
    if (r.Has("Islands") && c.Islands.empty()) r.Fail("Islands", "must list at least one island scene");
    // Scenes are registered by name, so every name must be distinct.
    std::set<std::string> names = {c.Splash, c.Main, c.Platform};
    // The set starts with the three fixed scenes, so an island may repeat neither those nor an
    // earlier island. With Platform "Farm" and Islands "A", "Farm", "A", the errors name
    // Islands[1] and Islands[2]. The empty test comes first, so a blank entry is reported as empty
    // and not as a duplicate.
    for (size_t i = 0; i < c.Islands.size(); ++i) {
        // The index counts from zero, matching the position in the JSON array.
        const std::string field = "Islands[" + std::to_string(i) + "]";
        if (c.Islands[i].empty())
            r.Fail(field, "must not be empty");
        else if (!names.insert(c.Islands[i]).second)
            r.Fail(field, "'" + c.Islands[i] + "' names another scene of this list");
    }
    // Zero is allowed and means no splash time.
    if (r.Has("SplashScreenTime") && c.SplashScreenTime < 0) r.Fail("SplashScreenTime", "must not be negative");
}

void ReadFields(engine::RecordReader& r, MaterialsConfig& c) {
    F(LockedBuilding);
}

void ReadFields(engine::RecordReader& r, PreInitConfig& c) {
    F(Particles);
}

// Frame rate and grass mesh switches, taken as read.
void ReadFields(engine::RecordReader& r, EditorConfig& c) {
    F(CapFPS);
    F(TargetFPS);
    F(UpdateGrassCellMesh);
}

// Network check intervals, the wait for the remote configuration and interface delays.
// PingTryCountToDisconnect is a count but is stored as a float, so the data may hold a fraction.
void ReadFields(engine::RecordReader& r, TimingsConfig& c) {
    F(CheckNetReachabilityDelay);
    F(PingInterval);
    F(DisconnectedPingInterval);
    F(PingTryCountToDisconnect);
    F(NoInternetAutoReconnectDelay);
    F(MaxWaitLoadingRemoteConfig);
    F(LoadingScreenRotationDuration);
    F(NoAdOfferButtonShowingTime);
    F(NextLevelButtonShowDelay);
    F(ProfileSaveDelay);
    // The ping intervals and the try count must be above zero, while one-off waits such as
    // ProfileSaveDelay may be zero.
    CheckRanges(r, c,
                {
                    NotNegative("CheckNetReachabilityDelay", &TimingsConfig::CheckNetReachabilityDelay),
                    Positive("PingInterval", &TimingsConfig::PingInterval),
                    Positive("DisconnectedPingInterval", &TimingsConfig::DisconnectedPingInterval),
                    Positive("PingTryCountToDisconnect", &TimingsConfig::PingTryCountToDisconnect),
                    NotNegative("MaxWaitLoadingRemoteConfig", &TimingsConfig::MaxWaitLoadingRemoteConfig),
                    NotNegative("ProfileSaveDelay", &TimingsConfig::ProfileSaveDelay),
                });
}

// Advertising blockers, intervals, placements and the identifiers for the ad library. The
// identifiers are not tested for being empty, so a blank one still loads.
void ReadFields(engine::RecordReader& r, AdsConfig& c) {
    F(BlockersInter);
    F(BlockersBanner);
    F(InterstitialInterval);
    F(DefaultPlacements);
    F(SecondsToShowAdsTimer);
    F(ApplovinAppKey);
    F(ApplovinInterstitialId);
    F(ApplovinRewardedId);
    F(ApplovinBannerId);
    F(Placements);
    CheckRanges(r, c,
                {
                    NotNegative("InterstitialInterval", &AdsConfig::InterstitialInterval),
                    NotNegative("SecondsToShowAdsTimer", &AdsConfig::SecondsToShowAdsTimer),
                });
}

// Switches that turn whole game systems on or off. Being strict about missing keys means a new
// flag has to be added to the data file along with the struct.
void ReadFields(engine::RecordReader& r, FeatureFlagsConfig& c) {
    F(LoadBalanceAtStart);
    F(WithIAP);
    F(WithDevHud);
    F(WithHeroDelaySpeedDebaf);
    // An enum among the flags, and the one value here that is checked. The key keeps this spelling
    // in the data file and in the error text, so all of them change together.
    F(SettingsVerstion);
    F(WithFarmerSystem);
    F(WithBoosterSystem);
    F(WithBoosterTrolleyForbiddenZone);
    F(WithMowerStart);
    F(WithArrowsTutorial);
    F(NoAdsOffer);
    F(WithAmbientOcclusion);
    F(WithTrolleyReturn);
    F(WithNewSkinSystem);
    F(WithPingNetworkCheck);
    // The HUD's gear and the settings controller need a panel.
    if (c.SettingsVerstion == ESettingsVersion::None)
        r.Fail("SettingsVerstion", "must name a settings panel (Simple or WithIap)");
}

// One currency offer: the product bought and the reward paid, with IsSoft telling which currency
// it is.
void ReadFields(engine::RecordReader& r, CurrencyOfferConfig& c) {
    F(Product);
    F(Reward);
    F(Icon);
    F(IsSoft);
}

void ReadFields(engine::RecordReader& r, IapCcyRewardData& c) {
    F(SoftAmount);
    F(HardAmount);
}

// Says at which level a popup offer appears and, when IsCycled is set, goes with LevelInterval for
// repeats.
void ReadFields(engine::RecordReader& r, PopupOfferCallData& c) {
    F(LevelNumber);
    F(ProductType);
    F(IsCycled);
    F(LevelInterval);
}

// The shop offers, popup rules and contents of the offer pack. Nested records are checked by their
// own overloads, which leaves the popup delay as the one number to check here.
void ReadFields(engine::RecordReader& r, OffersConfig& c) {
    F(Offers);
    F(CyberPackOfferProducts);
    F(PopupOpenDelay);
    F(PopupProductByLevel);
    F(PopupOfferFullPrice);
    F(OfferPackCcyReward);
    F(OfferPackSkinReward);
    F(OfferBoostProduct);
    CheckRanges(r, c, {NotNegative("PopupOpenDelay", &OffersConfig::PopupOpenDelay)});
}

// One store product. Bundle identifies it, so a blank value is refused, while Price is taken as
// read.
void ReadFields(engine::RecordReader& r, IapData& c) {
    F(Bundle);
    F(Price);
    NotEmpty(r, "Bundle", c.Bundle);
}

// isNewPrices is run-time state chosen by the price variant, not data.
void ReadFields(engine::RecordReader& r, IapConfig& c) {
    // Both product tables are read on every load, because the choice between them is made later,
    // at run time.
    F(Products);
    F(ProductsNew);
}

void ReadFields(engine::RecordReader& r, RecordConfig& c) {
    F(EraseCountToUpgrade);
    F(CarColors);
}

void ReadFields(engine::RecordReader& r, PrefabConfig& c) {
    F(RewardBillboardPrefab);
    F(JointLayerPrefab);
}

// Sets when the map is saved, by the amount erased and by elapsed time.
void ReadFields(engine::RecordReader& r, MapSaverConfig& c) {
    F(ErasedCountToSave);
    F(SavingPeriod);
    // The count may be zero, but the period must be above zero.
    CheckRanges(r, c,
                {
                    NotNegative("ErasedCountToSave", &MapSaverConfig::ErasedCountToSave),
                    Positive("SavingPeriod", &MapSaverConfig::SavingPeriod),
                });
}

// The struct has defaults, such as a show delay of 45 and a hide delay of 6, but the values from
// the data file replace them.
void ReadFields(engine::RecordReader& r, UiConfig& c) {
    F(BonusForUpgradeShowDelay);
    F(BonusForUpgradeHideDelay);
    F(BonusForUpgradeProgressOffset);
    F(BonusForUpgradeAnimationDuration);
    F(BonusForUpgradeAnimationDefaultSize);
    F(BonusForUpgradeAnimationIncreaseSize);
    // The two button sizes must be above zero, or the button would vanish or flip; the defaults
    // 0.8 and 0.9 both pass. Delays and the animation length may be zero.
    CheckRanges(r, c,
                {
                    NotNegative("BonusForUpgradeShowDelay", &UiConfig::BonusForUpgradeShowDelay),
                    NotNegative("BonusForUpgradeHideDelay", &UiConfig::BonusForUpgradeHideDelay),
                    NotNegative("BonusForUpgradeAnimationDuration", &UiConfig::BonusForUpgradeAnimationDuration),
                    Positive("BonusForUpgradeAnimationDefaultSize", &UiConfig::BonusForUpgradeAnimationDefaultSize),
                    Positive("BonusForUpgradeAnimationIncreaseSize", &UiConfig::BonusForUpgradeAnimationIncreaseSize),
                });
}

// The privacy page and a support page for each platform, stored as plain strings without a check
// of their form.
void ReadFields(engine::RecordReader& r, LinksConfig& c) {
    F(PrivacyUrl);
    F(SupportUrlAndroid);
    F(SupportUrlIos);
}

}  // namespace game

#undef F
